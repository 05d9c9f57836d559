// SPDX-License-Identifier: GPL-3.0-or-later
// The import's summary in words, on Qt Core alone: no call into the calendar
// library.
#include "importer/calendarimport.h"

#include "domain/dayplan.h"
#include "domain/weekparity.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {
namespace {

// A conflict lists this many other lessons of its cell and this many dates of
// each; from so many conflicts on, the feed is likely not one group's.
constexpr int ListedVariants = 3;
constexpr int ListedDates = 6;
constexpr int CrowdedConflicts = 6;
// So many unreadable events are named, the rest counted.
constexpr int ListedBadEvents = 10;

// Names the first six dates and counts the rest: eight dates give six and then "и ещё 2", while
// exactly six get no tail. A shorter list is shown whole, since mid() stops at its end.
QString datesText(const QList<QDate> &dates)
{
    QStringList texts;
    for (const QDate &date : dates.mid(0, ListedDates))
        texts << summaryDate(date);
    QString text = texts.join(u", "_s);
    if (dates.size() > ListedDates)
        text += u" и ещё %1"_s.arg(dates.size() - ListedDates);
    return text;
}

// The subject is shown even when it is "-", while a kind or room of "-" is left out. Each field is
// shortened on its own, so a long subject does not push out the room.
QString lessonText(const TPara &lesson)
{
    QStringList parts {quotedText(lesson.Subject)};
    if (lesson.Kind != u"-"_s)
        parts << quotedText(lesson.Kind);
    if (lesson.Room != u"-"_s)
        parts << quotedText(lesson.Room);
    return u"«"_s + parts.join(u", "_s) + u"»"_s;
}

} // namespace

QString summaryDate(const QDate &date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

// Adds no quotation marks, only limits the length. The limit includes the ellipsis: 60 characters
// stay as they are, 61 become the first 59 and "…".
QString quotedText(const QString &text)
{
    constexpr int Longest = 60;
    return text.size() > Longest ? text.left(Longest - 1) + u'…' : text;
}

QStringList Summary::lines() const
{
    QStringList lines;
    const QString range = u"Промежуток: %1–%2"_s.arg(summaryDate(from), summaryDate(to));
    // Each case ends the same range with where it came from. There is no default, so a new
    // RangeSource value without a case here would drop the range line from the summary.
    switch (rangeSource) {
    case RangeSource::Asked:
        lines << range + u'.';
        break;
    case RangeSource::Term:
        lines << range + u" — семестр из настроек программы."_s;
        break;
    case RangeSource::FeedTermNow:
        lines << range + u" — семестр календаря, в который входит сегодняшний день."_s;
        break;
    case RangeSource::FeedTermNext:
        lines << range + u" — ближайший семестр календаря после сегодняшнего дня."_s;
        break;
    case RangeSource::FeedTermLast:
        lines << range + u" — последний семестр календаря (позже сегодняшнего дня занятий в нём нет)."_s;
        break;
    case RangeSource::FirstLesson:
        lines << range + u" — год от первого занятия календаря."_s;
        break;
    }
    lines << u"Занятий перенесено в расписание: %1, заполнено клеток: %2."_s.arg(placed).arg(cells);
    QStringList times;
    for (const QString &time : startTimes)
        times << time;
    lines << u"Время начала пар: %1."_s.arg(times.join(u", "_s));
    if (moved)
        lines << u"Начинались в другое время и поставлены в ближайшую пару: %1."_s.arg(moved);
    // A zero count gives no line. The lambda appends straight to lines, so the order of the calls
    // below is the order the user reads.
    const auto counted = [&lines](int count, const QString &what) {
        if (count)
            lines << what + u": "_s + QString::number(count) + u'.';
    };
    // placeLessons counts this by cell, so a lesson limited to some weeks in both week types of
    // its day and row counts twice.
    counted(weekRanges, u"Занятий не на весь семестр (с неделями или датами в клетке)"_s);
    QStringList dated;
    const auto datedCount = [&dated](int count, const QString &what) {
        if (count)
            dated << what + u' ' + QString::number(count);
    };
    // A move is stored as two changes, one at each place, but counted once: one move and one
    // cancellation are three stored changes and read as "перенесено 1, отменено 1".
    datedCount(dateMoves, u"перенесено"_s);
    datedCount(dateCancellations, u"отменено"_s);
    datedCount(dateChanges, u"изменено"_s);
    datedCount(dateLessons, u"занятий только на эту дату"_s);
    if (!dated.isEmpty())
        lines << u"Изменения на отдельные даты: "_s + dated.join(u", "_s) + u'.';
    counted(teachers, u"Преподаватель из календаря у клеток"_s);
    counted(allDay, u"Пропущено событий на весь день"_s);
    counted(cancelled, u"Пропущено отменённых занятий"_s);
    counted(sunday, u"Пропущено занятий в воскресенье"_s);
    counted(daysOff, u"Пропущено занятий в выходные по календарю переносов и праздников"_s);
    counted(outsideTerm, u"Пропущено занятий вне семестра"_s);
    if (!badEvents.isEmpty()) {
        lines << u"Пропущено нечитаемых событий: %1."_s.arg(badEvents.size());
        // Both texts go into one arg() call, so a "%2" inside an event's name stays plain text and
        // is not filled in.
        for (const BadEvent &bad : badEvents.mid(0, ListedBadEvents))
            lines << u"  «%1»: %2."_s.arg(bad.event, bad.problem);
        if (badEvents.size() > ListedBadEvents)
            lines << u"  и ещё %1."_s.arg(badEvents.size() - ListedBadEvents);
    }
    counted(kindFromSummary, u"Вид занятия взят из названия"_s);
    counted(lineBreaks, u"Переводы строк и управляющие символы заменены пробелом"_s);
    counted(unencodable, u"Символы вне кодовой страницы 1251 заменены на «?»"_s);
    counted(shortened, u"Слишком длинный текст сокращён с «…»"_s);
    if (!conflicts.isEmpty()) {
        lines << u"Конфликты (в одной клетке разные занятия): %1."_s.arg(conflicts.size());
        // Either sign is enough: six conflicts, or one cell with four or more different lessons,
        // the kept one included.
        bool crowded = conflicts.size() >= CrowdedConflicts;
        for (const Conflict &conflict : conflicts) {
            crowded = crowded || conflict.variants.size() > ListedVariants;
            QStringList variants;
            // One more than ListedVariants, because placeLessons puts the lesson shown as kept
            // first. That one comes with all its dates in the cell, the others with just the dates
            // on which they found no place.
            for (const Conflict::Variant &variant : conflict.variants.mid(0, ListedVariants + 1))
                variants << lessonText(variant.lesson) + u" — "_s + datesText(variant.dates);
            QString others = variants.mid(1).join(u"; "_s);
            // The kept lesson and the three listed are taken off: six variants leave 2. The size
            // is signed, so two variants give -2 and no tail.
            if (const qsizetype more = conflict.variants.size() - 1 - ListedVariants; more > 0)
                others += u"; и ещё занятий: %1"_s.arg(more);
            // first() needs a variant to be there; placeLessons adds a conflict only when it has
            // at least two, so the list after "также" is not empty either.
            lines << u"  %1, %2, пара %3: оставлено %4; также %5."_s.arg(
                QString::fromUtf16(parityWord(conflict.parity)), weekdayName(conflict.day).toLower(),
                QString::number(conflict.lesson), variants.first(), others);
        }
        // A week type mismatch explains the conflicts more closely than a crowded feed does, so
        // the advice about several groups is given only without it.
        if (feedWeeks.isSet()) {
            lines << u"Чётность недель в программе не совпадает с чередованием занятий в календаре, отсюда "
                     u"конфликтов: %1."_s.arg(conflictsByWeeks);
            // The same Monday appears twice, as dd.MM.yyyy for the reader and in ISO form for the
            // anchor setting.
            lines << u"По календарю подойдёт «Чётность недель» от выбранной недели: неделя с %1 — %2 "
                     u"(в zlv1.ini: anchor=%3, anchorparity=%4)."_s.arg(summaryDate(feedWeeks.monday),
                         QString::fromUtf16(parityWord(feedWeeks.parity)),
                         feedWeeks.monday.toString(Qt::ISODate), QString::number(feedWeeks.parity));
        } else if (crowded) {
            lines << u"Похоже, это календарь нескольких групп или всей кафедры: возьмите календарь "
                     u"своей группы."_s;
        }
    }
    for (const SystemZone &zone : systemZones)
        lines << u"Часовой пояс Windows «%1» взят из системы: %2."_s.arg(zone.feedName, zone.systemName);
    if (calendars > 1)
        lines << u"Календарей (VCALENDAR) в файле: %1, прочитаны все."_s.arg(calendars);
    // The line number is also the flag: zero means no early end to report.
    if (endsEarlyAt)
        lines << u"Календарь обрывается на строке %1, не дойдя до конца (END:VCALENDAR): похоже, файл или "
                 u"загрузка оборваны; прочитано то, что было до обрыва."_s.arg(endsEarlyAt);
    return lines;
}

} // namespace zlv::import
