// SPDX-License-Identifier: GPL-3.0-or-later
// The import's summary in words, on Qt Core alone: the command line prints
// it without linking the calendar library (that stays in the calendar module).
#include "importer/calendarimport.h"

#include "domain/dayplan.h"
#include "domain/weekparity.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {
namespace {

// A conflict lists this many other lessons of its cell and this many dates of
// each; from so many conflicts on, the feed is likely not one group's.
constexpr int ListedVariants = 3;
// When one of these limits is passed, the summary gives the number left out.
constexpr int ListedDates = 6;
constexpr int CrowdedConflicts = 6;

// Keeps the order it is given: of 8 dates the first 6 are written out, followed by "и ещё 2". An
// empty list gives an empty text.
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

// A kind or room of "-" counts as absent and is left out, so a lesson with neither shows only its
// subject between the quotes.
QString lessonText(const TPara &lesson)
{
    QStringList parts {lesson.Subject};
    if (lesson.Kind != u"-"_s)
        parts << lesson.Kind;
    if (lesson.Room != u"-"_s)
        parts << lesson.Room;
    return u"«"_s + parts.join(u", "_s) + u"»"_s;
}

} // namespace

QString summaryDate(const QDate &date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

// Builds the report from the counters and lists already gathered in the summary, changing none of
// them. Period, placed lessons and start times are reported even when zero or empty; the rest
// appears only when there is something to tell.
QStringList Summary::lines() const
{
    QStringList lines;
    lines << u"Промежуток: %1–%2."_s.arg(summaryDate(from), summaryDate(to));
    lines << u"Занятий перенесено в расписание: %1, заполнено клеток: %2."_s.arg(placed).arg(cells);
    QStringList times;
    for (const QString &time : startTimes)
        times << time;
    lines << u"Время начала пар: %1."_s.arg(times.join(u", "_s));
    if (moved)
        lines << u"Начинались в другое время и поставлены в ближайшую пару: %1."_s.arg(moved);
    // A zero count adds no line, so a clean import stays short.
    const auto counted = [&lines](int count, const QString &what) {
        if (count)
            lines << what + u": "_s + QString::number(count) + u'.';
    };
    counted(allDay, u"Пропущено событий на весь день"_s);
    counted(cancelled, u"Пропущено отменённых занятий"_s);
    counted(sunday, u"Пропущено занятий в воскресенье"_s);
    counted(daysOff, u"Пропущено занятий в выходные по календарю переносов и праздников"_s);
    counted(outsideTerm, u"Пропущено занятий вне семестра"_s);
    if (!badEvents.isEmpty()) {
        lines << u"Пропущено нечитаемых событий: %1."_s.arg(badEvents.size());
        for (const BadEvent &bad : badEvents)
            lines << u"  «%1»: %2."_s.arg(bad.event, bad.problem);
    }
    counted(kindFromSummary, u"Вид занятия взят из названия"_s);
    counted(lineBreaks, u"Переводы строк и управляющие символы заменены пробелом"_s);
    counted(unencodable, u"Символы вне кодовой страницы 1251 заменены на «?»"_s);
    counted(shortened, u"Слишком длинный текст сокращён с «…»"_s);
    if (!conflicts.isEmpty()) {
        lines << u"Конфликты (в одной клетке разные занятия): %1."_s.arg(conflicts.size());
        // Either sign is enough: 6 conflicts in all, or a single cell with more than 3 different
        // lessons. The flag stays set once raised, and the hint is added once, after the whole
        // list.
        bool crowded = conflicts.size() >= CrowdedConflicts;
        for (const Conflict &conflict : conflicts) {
            crowded = crowded || conflict.variants.size() > ListedVariants;
            QStringList variants;
            // One more than the limit, because the first variant is the lesson that was kept and
            // the limit counts only the others.
            for (const Conflict::Variant &variant : conflict.variants.mid(0, ListedVariants + 1))
                variants << lessonText(variant.lesson) + u" — "_s + datesText(variant.dates);
            QString others = variants.mid(1).join(u"; "_s);
            // With 6 variants, one is kept and 3 are listed, so 2 remain to be counted here; with
            // 4 or fewer nothing is added.
            if (const qsizetype more = conflict.variants.size() - 1 - ListedVariants; more > 0)
                others += u"; и ещё занятий: %1"_s.arg(more);
            // All five texts go into one arg() call, which fills the places in a single pass, so a
            // "%1" inside a lesson's subject stays as it is. Every conflict must hold at least one
            // variant, as first() requires.
            lines << u"  %1, %2, пара %3: оставлено %4; также %5."_s.arg(
                QString::fromUtf16(parityWord(conflict.parity)), weekdayName(conflict.day).toLower(),
                QString::number(conflict.lesson), variants.first(), others);
        }
        if (crowded)
            lines << u"Похоже, это календарь нескольких групп или всей кафедры: возьмите календарь "
                     u"своей группы."_s;
    }
    return lines;
}

} // namespace zlv::import
