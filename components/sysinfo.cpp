// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/sysinfo.h"

#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

SYSInfo::SYSInfo(QObject *parent)
    : QObject(parent)
{ }

QString SYSInfo::ComputerName() const
{
    const QString name = QSysInfo::machineHostName();
    // An empty name is replaced here, so callers can show the result without a check of their own.
    return name.isEmpty() ? u"неизвестный компьютер"_s : name;
}

} // namespace zlv
