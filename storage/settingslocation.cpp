// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settingslocation.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QString ExecutableSettingsLocation::settingsFilePath() const
{
    const QString exe = QCoreApplication::applicationFilePath();
    // The slash is kept, so "/opt/app/prog" gives "/opt/app/zlv1.ini"; Qt writes the path with "/"
    // on every platform.
    return exe.left(exe.lastIndexOf(u'/') + 1) + u"zlv1.ini"_s;
}

} // namespace zlv
