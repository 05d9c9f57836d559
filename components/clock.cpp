// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/clock.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

namespace {

constexpr std::array<QStringView, 12> MonthNames {u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь",
    u"Июль", u"Август", u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};

constexpr std::array<QStringView, 12> MonthGenitives {u"января", u"февраля", u"марта", u"апреля", u"мая",
    u"июня", u"июля", u"августа", u"сентября", u"октября", u"ноября", u"декабря"};

// Indexed by the weekday counted from Sunday: 1 = Sunday .. 7 = Saturday.
constexpr std::array<QStringView, 7> WeekdayNames {
    u"Воскресение", u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота"};

constexpr int daysInWeek = 7;

// The weekday counted 1 = Sunday .. 7 = Saturday, as the week tables use it.
int weekdayFromSunday(const QDate &date)
{
    return date.dayOfWeek() % daysInWeek + 1; // Qt counts 1 = Monday .. 7 = Sunday
}

// A name by its 1-based number; a number outside the table gives an empty text.
template<std::size_t N> QString nameAt(const std::array<QStringView, N> &names, int number)
{
    if (number < 1 || number > int(N))
        return QString();
    return names[std::size_t(number - 1)].toString();
}

QString twoDigits(int value)
{
    return u"%1"_s.arg(value, 2, 10, QChar(u'0'));
}

} // namespace

TClock::TClock(const TimeSource &time, QObject *parent)
    : QObject(parent)
    , m_time(time)
{ }

quint16 TClock::Year() const
{
    return quint16(m_time.now().date().year());
}

quint16 TClock::Month() const
{
    return quint16(m_time.now().date().month());
}

quint16 TClock::Day() const
{
    return quint16(m_time.now().date().day());
}

quint16 TClock::Hour() const
{
    return quint16(m_time.now().time().hour());
}

quint16 TClock::Min() const
{
    return quint16(m_time.now().time().minute());
}

quint16 TClock::Sec() const
{
    return quint16(m_time.now().time().second());
}

quint16 TClock::Day_Week() const
{
    // The first day of the week gives 1 and the day before it 7.
    const int d = weekdayFromSunday(m_time.now().date());
    const int shifted = (d - 2 - int(m_firstDayWeek)) % daysInWeek;
    return quint16((shifted + daysInWeek) % daysInWeek + 1);
}

QString TClock::StrMonth() const
{
    return nameAt(MonthNames, Month());
}

QString TClock::StrDay_Week() const
{
    return nameAt(WeekdayNames, weekdayFromSunday(m_time.now().date()));
}

QString TClock::GetDTFormat(quint8 code) const
{
    // All nine parts are read, in this order, whatever the code asks for.
    const quint16 hour = Hour();
    const QString hh = twoDigits(hour);
    const QString mi = twoDigits(Min());
    const QString ss = twoDigits(Sec());
    const QString dd = twoDigits(Day());
    const QString weekday = StrDay_Week();
    const QString yy = QString::number(Year()).mid(2, 2);
    const QString yyyy = QString::number(Year());
    const QString mm = twoDigits(Month());
    const QString monthGen = nameAt(MonthGenitives, Month());

    // Noon and the hour after midnight keep their two digits and "am".
    const bool afternoon = hour >= 13;
    const QString h12 = afternoon ? QString::number(hour - 12) : hh;
    const QString suffix = afternoon ? u"pm"_s : u"am"_s;

    switch (code) {
    case 0:
        return hh % u':' % mi % u' ' % dd % u' ' % monthGen % u' ' % yyyy % u" г.";
    case 1:
        return hh % u':' % mi % u' ' % dd % u'.' % mm % u'.' % yy;
    case 2:
        return dd % u' ' % monthGen % u' ' % yyyy % u" г., " % weekday;
    case 3:
        return dd % u' ' % monthGen % u' ' % yyyy % u" г.";
    case 4:
        return dd % u'.' % mm % u'.' % yyyy;
    case 5:
        return dd % u'.' % mm % u'.' % yy;
    case 6:
        return dd % u'/' % mm % u'/' % yy;
    case 7:
        return yyyy % u'-' % mm % u'-' % dd;
    case 8:
        return dd % u'.' % mm;
    case 9:
        return mm % u'.' % yy;
    case 10:
        return hh % u" час. " % mi % u" мин. " % ss % u" сек. ";
    case 11:
        return hh % u" час. " % mi % u" мин. ";
    case 12:
        return hh % u':' % mi % u':' % ss;
    case 13:
        return hh % u':' % mi;
    case 14:
        return h12 % u':' % mi % u':' % ss % suffix;
    case 15:
        return h12 % u':' % mi % suffix;
    default:
        return QString();
    }
}

} // namespace zlv
