// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace zlv {

// Where the local date and time come from; tests put a fixed clock here.
class TimeSource
{
public:
    virtual ~TimeSource() = default;
    virtual QDateTime now() const = 0;
};

class SystemTimeSource final : public TimeSource
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace zlv
