// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace zlv {

// What the system tells about the computer, asked afresh on every call.
class SYSInfo final : public QObject
{
    Q_OBJECT

public:
    explicit SYSInfo(QObject *parent = nullptr);

    // The host name, or a plain Russian stand-in when the system has none to give.
    QString ComputerName() const;
};

} // namespace zlv
