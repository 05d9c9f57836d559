// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QFunctionPointer moduleEntry(const char *module, const char *entry, QString *error)
{
    // Asked before any application object exists; the link on the PATH
    // leads here to the real folder.
    const QString path
        = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).dir().filePath(QString::fromLatin1(module));
    QLibrary library(path);
    if (const QFunctionPointer found = library.resolve(entry))
        return found;
    *error = u"не удалось открыть часть программы «%1»: %2"_s.arg(path, library.errorString());
    return nullptr;
}

} // namespace zlv
