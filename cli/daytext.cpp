// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/daytext.h"

#include "domain/weekparity.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

// Renders one DayPlan either as text lines for people or as a JSON object for scripts. Both forms
// walk the plan's rows and skip those that are not lessons, and both take replacement wording from
// the domain code. The JSON side copies prepared objects whose keys are already null, then fills
// them in, so a value that does not apply stays present as null. Placeholder kinds and rooms
// become empty strings there.
QString textOrEmpty(const QString &text)
{
    return isPlaceholder(text) ? QString() : text.trimmed();
}

// An object with these keys, each value to be set. Qt builds a container
// for every key it inserts; setting the values of a copy of an object that
// has its keys already takes a third less time, most of a week's --json.
QJsonObject withKeys(std::initializer_list<QLatin1StringView> keys)
{
    QJsonObject object;
    // A key nobody assigns later stays null in the output; dayJson relies on this for
    // "replacement".
    for (const QLatin1StringView key : keys)
        object.insert(key, QJsonValue());
    return object;
}

} // namespace

QString dayText(const DayPlan &plan)
{
    QStringList lines {weekdayName(plan.date.dayOfWeek()) + u", "_s + plan.date.toString(u"dd.MM.yyyy"_s)
        + u", "_s + QString::fromUtf16(parityWord(plan.weekParity))};
    if (plan.replacement)
        lines << replacementLine(*plan.replacement);
    // Holidays are tested first, so a day that is both prints only the holiday line.
    if (plan.holidays)
        lines << u"Каникулы"_s;
    else if (plan.isDayOff())
        lines << u"Выходной!!!"_s;
    bool anyLesson = false;
    for (const PlannedRow &row : plan.rows) {
        if (!row.isLesson())
            continue;
        anyLesson = true;
        // All five columns are joined even when some are empty, so a column keeps its position for
        // anyone splitting at tabs.
        lines << QStringList {QString::number(row.number), row.startText.trimmed(), row.lesson.Subject,
            row.lesson.Kind, row.lesson.Room}
                     .join(u'\t');
    }
    // A day off already has its own line, so the remark about no lessons is left out there.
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
        // Without a parsed start, both start and end become null and startText alone carries the
        // time. Otherwise 08:30 plus 90 minutes gives "10:00", and 23:30 plus 90 gives "01:00"
        // with no sign of the next day.
        const auto time = [&](int minutes) -> QJsonValue {
            return row.start ? QJsonValue(row.start->addSecs(minutes * 60).toString(u"HH:mm"_s))
                             : QJsonValue();
        };
        // Built on the first lesson and then copied. Qt detaches the copy on its first write, so
        // the shared template keeps its nulls.
        static const QJsonObject lessonKeys = withKeys(
            {"number"_L1, "start"_L1, "end"_L1, "startText"_L1, "subject"_L1, "kind"_L1, "room"_L1});
        QJsonObject lesson = lessonKeys;
        lesson["number"_L1] = row.number;
        lesson["start"_L1] = time(0);
        lesson["end"_L1] = time(row.minutesLong(lessonLength));
        lesson["startText"_L1] = row.startText;
        lesson["subject"_L1] = row.lesson.Subject.trimmed();
        lesson["kind"_L1] = textOrEmpty(row.lesson.Kind);
        lesson["room"_L1] = textOrEmpty(row.lesson.Room);
        lessons.append(lesson);
    }
    static const QJsonObject dayKeys = withKeys({"date"_L1, "weekday"_L1, "parity"_L1, "parityWord"_L1,
        "dayOff"_L1, "holidays"_L1, "replacement"_L1, "lessons"_L1});
    QJsonObject day = dayKeys;
    day["date"_L1] = plan.date.toString(Qt::ISODate);
    day["weekday"_L1] = weekdayName(plan.date.dayOfWeek());
    day["parity"_L1] = plan.weekParity;
    day["parityWord"_L1] = QString::fromUtf16(parityWord(plan.weekParity));
    day["dayOff"_L1] = plan.isDayOff();
    day["holidays"_L1] = plan.holidays;
    if (plan.replacement)
        day["replacement"_L1] = replacementJson(*plan.replacement);
    day["lessons"_L1] = lessons;
    return day;
}

QJsonObject replacementJson(const Replacement &replacement)
{
    // On a day off the day and parity fields are null rather than absent, so scripts find the same
    // keys in both cases.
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
