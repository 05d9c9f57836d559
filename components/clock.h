// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/timesource.h"

#include <QObject>
#include <QString>

namespace zlv {

// The weekday that begins the week of Day_Week.
enum class TDW : quint8 { dwMonday, dwTuesday, dwWednesday, dwThursday, dwFriday, dwSaturday, dwSunday };

// Today's date parts and fixed Russian date texts. It keeps no time of its
// own: every getter reads the time source afresh.
class TClock final : public QObject
{
    Q_OBJECT

public:
    explicit TClock(const TimeSource &time, QObject *parent = nullptr);

    TDW FirstDayWeek() const { return m_firstDayWeek; }
    void setFirstDayWeek(TDW first) { m_firstDayWeek = first; }

    quint16 Year() const;
    quint16 Month() const;
    quint16 Day() const;
    quint16 Hour() const;
    quint16 Min() const;
    quint16 Sec() const;
    // 1 to 7: today's place in a week that begins on FirstDayWeek.
    quint16 Day_Week() const;
    QString StrMonth() const;
    QString StrDay_Week() const;
    // One of sixteen date and time texts; codes 16 to 255 give an empty text.
    // Each part of the text is its own reading of the clock.
    QString GetDTFormat(quint8 code) const;

private:
    const TimeSource &m_time;
    TDW m_firstDayWeek = TDW::dwMonday;
};

} // namespace zlv
