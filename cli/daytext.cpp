// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/daytext.h"

#include "domain/weekparity.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

QString textOrEmpty(const QString &text)
{
    return isPlaceholder(text) ? QString() : text.trimmed();
}

} // namespace

QString dayText(const DayPlan &plan)
{
    QStringList lines {weekdayName(plan.date.dayOfWeek()) + u", "_s + plan.date.toString(u"dd.MM.yyyy"_s)
        + u", "_s + QString::fromUtf16(parityWord(plan.weekParity))};
    if (plan.replacement)
        lines << replacementLine(*plan.replacement);
    if (plan.holidays)
        lines << u"Каникулы"_s;
    else if (plan.isDayOff())
        lines << u"Выходной!!!"_s;
    bool anyLesson = false;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson())
            continue;
        anyLesson = true;
        lines << QStringList {QString::number(row.number), row.startText.trimmed(), row.lesson.Subject,
            row.lesson.Kind, row.lesson.Room}
                     .join(u'\t');
    }
    if (!plan.isDayOff() && !anyLesson)
        lines << u"Занятий нет"_s;
    return lines.join(u'\n');
}

QJsonObject dayJson(const DayPlan &plan, int lessonLength)
{
    QJsonArray lessons;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson())
            continue;
        const auto time = [&](int minutes) -> QJsonValue {
            return row.start ? QJsonValue(row.start->addSecs(minutes * 60).toString(u"HH:mm"_s))
                             : QJsonValue();
        };
        lessons.append(QJsonObject {{u"number"_s, row.number}, {u"start"_s, time(0)},
            {u"end"_s, time(row.minutesLong(lessonLength))}, {u"startText"_s, row.startText},
            {u"subject"_s, row.lesson.Subject.trimmed()}, {u"kind"_s, textOrEmpty(row.lesson.Kind)},
            {u"room"_s, textOrEmpty(row.lesson.Room)}});
    }
    return QJsonObject {{u"date"_s, plan.date.toString(Qt::ISODate)},
        {u"weekday"_s, weekdayName(plan.date.dayOfWeek())}, {u"parity"_s, plan.weekParity},
        {u"parityWord"_s, QString::fromUtf16(parityWord(plan.weekParity))}, {u"dayOff"_s, plan.isDayOff()},
        {u"holidays"_s, plan.holidays},
        {u"replacement"_s, plan.replacement ? QJsonValue(replacementJson(*plan.replacement)) : QJsonValue()},
        {u"lessons"_s, lessons}};
}

QJsonObject replacementJson(const Replacement &replacement)
{
    const bool moved = !replacement.isDayOff();
    return QJsonObject {{u"date"_s, replacement.Date.toString(Qt::ISODate)},
        {u"dayOff"_s, replacement.isDayOff()}, {u"day"_s, moved ? QJsonValue(replacement.DayCode) : QJsonValue()},
        {u"dayName"_s, moved ? QJsonValue(replacementDayName(replacement.DayCode)) : QJsonValue()},
        {u"parity"_s, moved ? QJsonValue(replacement.ParityCode) : QJsonValue()},
        {u"parityWord"_s,
            moved ? QJsonValue(QString::fromUtf16(parityWord(replacement.ParityCode))) : QJsonValue()},
        {u"text"_s, replacementText(replacement)}};
}

} // namespace zlv::cli
