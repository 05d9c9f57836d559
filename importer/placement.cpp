// SPDX-License-Identifier: GPL-3.0-or-later
// Where the feed's occurrences go, on Qt Core alone: the weekly lesson of
// each cell, with its weeks and teacher, and the changes for single dates,
// made from the day plans the imported timetable gives, as a student's own
// changes are.
#include "importer/placement.h"

#include "domain/changes.h"
#include "domain/dayplan.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {
namespace {

// A lesson that a day and row have on at most this many dates, in both week
// types, is kept for those dates, not as a weekly lesson (a consultation, a
// Saturday that follows another day's plan), unless those are all the dates
// of its cell that the feed spans (a feed of the coming fortnight).
constexpr int MostSingleDates = 2;

// One lesson of a cell and the dates it falls on there.
struct CellLesson
{
    int lesson = 0;
    QList<QDate> dates; // each once, in order
    // Of them, those its event's own repetitions give: a single occurrence
    // moved there does not make it the cell's lesson.
    QList<QDate> regular;
    QList<QDate> unplaced; // where another lesson kept the row
    bool weekly = false;
};

// A cell's run of occurrences, by start, and its lessons.
struct Cell
{
    int parity = 0;
    int day = 0;
    int row = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
    QList<CellLesson> lessons; // in the order first met
    QHash<int, int> lessonIndex; // of each lesson met, in lessons
    int kept = -1; // the weekly lesson; -1 for none
    int shown = -1; // the lesson a conflict names as kept
};

// What one date of a cell becomes.
struct Outcome
{
    enum Kind { Cancel, Replace, Add, Start };
    Kind kind = Cancel;
    QDate date;
    int row = 0;
    qsizetype occurrence = -1; // the one that gives the lesson; none for Cancel
};

int cellIndex(const Occurrence &o)
{
    return lessonValueIndex(o.parity, o.day, o.row, Field::Subject);
}

bool sameClock(const QTime &a, const std::optional<QTime> &b)
{
    return b && a.hour() == b->hour() && a.minute() == b->minute();
}

void addOnce(QList<QDate> &dates, const QDate &date)
{
    if (dates.isEmpty() || dates.last() != date)
        dates << date;
}

// The weeks of a lesson that falls from first to last: term weeks when the
// term is known, else dates; only the ends that fall short are named.
LessonWeeks weeksOf(
    const QDate &first, const QDate &last, bool laterStart, bool soonerEnd, const TermDates &term)
{
    QString text;
    if (!laterStart && !soonerEnd)
        return LessonWeeks();
    if (term.isSet()) {
        const QString from = QString::number(laterStart ? LessonWeeks::termWeek(first, term) : 1);
        const QString to = QString::number(LessonWeeks::termWeek(last, term));
        text = !soonerEnd ? u"с "_s + from : from == to ? to : from + u'–' + to;
    } else {
        if (laterStart)
            text = u"с "_s + first.toString(u"dd.MM.yyyy"_s);
        if (soonerEnd)
            text += (text.isEmpty() ? u"по "_s : u" по "_s) + last.toString(u"dd.MM.yyyy"_s);
    }
    return LessonWeeks::parse(text).value_or(LessonWeeks());
}

// The teacher most of a lesson's occurrences name, the first named on a tie.
QString mostNamed(const QList<Occurrence> &occurrences, const QList<int> &lessonOf, const Cell &cell)
{
    QHash<QString, std::pair<int, qsizetype>> named; // count, first seen
    QString best;
    std::pair<int, qsizetype> bestSeen {0, 0};
    for (qsizetype i = cell.begin; i < cell.end; ++i) {
        const QString &teacher = occurrences[i].teacher;
        if (lessonOf[i] != cell.kept || teacher.isEmpty() || occurrences[i].absent)
            continue;
        auto &seen = named[teacher];
        if (seen.first++ == 0)
            seen.second = i;
        if (seen.first > bestSeen.first || (seen.first == bestSeen.first && seen.second < bestSeen.second)) {
            best = teacher;
            bestSeen = seen;
        }
    }
    return best;
}

// The fields a lesson of the feed gives its row on a date: its texts where
// they differ from the row's own lesson (all of them for a lesson of its
// own there), its teacher where the row would show another, its start
// where it is not the row's.
LessonFields fieldsOf(
    const Occurrence &o, const TPara &lesson, const PlannedRow *planned, bool whole, const Rows &rows)
{
    const bool own = planned && planned->isLesson();
    const bool all = whole || !own;
    LessonFields fields;
    if (all || lesson.Subject != planned->lesson.Subject)
        fields.subject = lesson.Subject;
    if (all || lesson.Kind != planned->lesson.Kind)
        fields.kind = lesson.Kind;
    if (all || lesson.Room != planned->lesson.Room)
        fields.room = lesson.Room;
    if (o.teacher != (own ? planned->teacher : QString()))
        fields.teacher = o.teacher;
    if (!sameClock(o.start.time(), rows[o.row - 1]))
        fields.start = o.start.time().toString(u"H:mm"_s);
    return fields;
}

} // namespace

void placeLessons(QList<Occurrence> occurrences, const QList<TPara> &lessons, const Rows &rows,
    const StudyCalendar &calendar, Result &result)
{
    Summary &summary = result.summary;
    if (occurrences.isEmpty())
        return;
    std::stable_sort(occurrences.begin(), occurrences.end(), [](const Occurrence &a, const Occurrence &b) {
        const int cellA = cellIndex(a);
        const int cellB = cellIndex(b);
        return cellA != cellB ? cellA < cellB : a.start < b.start;
    });

    // The dates of each weekday's plan in each week type over the feed's span.
    QDate spanFirst = occurrences.first().start.date();
    QDate spanLast = spanFirst;
    for (const Occurrence &o : occurrences) {
        spanFirst = std::min(spanFirst, o.start.date());
        spanLast = std::max(spanLast, o.start.date());
    }
    std::array<std::array<QList<QDate>, DayCount>, ParityCount> planDates;
    for (QDate date = spanFirst; date <= spanLast; date = date.addDays(1)) {
        const DayPlan plan = planFor(date, Schedule(), 1, calendar);
        if (!plan.isDayOff() && plan.parity >= 1 && plan.parity <= ParityCount && plan.planDay >= 1
            && plan.planDay <= DayCount)
            planDates[plan.parity - 1][plan.planDay - 1] << date;
    }
    const auto datesOfCell
        = [&](const Cell &cell) -> const QList<QDate> & { return planDates[cell.parity - 1][cell.day - 1]; };

    // Each cell's lessons with their dates, and the weekly one: the one on
    // most dates of its own, the first met on a tie.
    QList<Cell> cells;
    QList<int> lessonOf(occurrences.size()); // each occurrence's lesson in its cell
    for (qsizetype i = 0; i < occurrences.size();) {
        Cell cell;
        const int index = cellIndex(occurrences[i]);
        cell.parity = occurrences[i].parity;
        cell.day = occurrences[i].day;
        cell.row = occurrences[i].row;
        cell.begin = i;
        QHash<int, int> &known = cell.lessonIndex;
        for (; i < occurrences.size() && cellIndex(occurrences[i]) == index; ++i) {
            const Occurrence &o = occurrences[i];
            auto found = known.constFind(o.lesson);
            if (found == known.cend()) {
                found = known.insert(o.lesson, int(cell.lessons.size()));
                cell.lessons << CellLesson {o.lesson, {}, {}, {}, false};
            }
            lessonOf[i] = *found;
            CellLesson &lesson = cell.lessons[*found];
            if (!o.absent)
                addOnce(lesson.dates, o.start.date());
            if (!o.movedFromDate.isValid())
                addOnce(lesson.regular, o.start.date());
        }
        cell.end = i;
        cells << cell;
    }
    QHash<int, qsizetype> cellAt; // by the cell's value index
    for (qsizetype c = 0; c < cells.size(); ++c)
        cellAt.insert(lessonValueIndex(cells[c].parity, cells[c].day, cells[c].row, Field::Subject), c);
    // The same day and row in the other week type.
    const auto otherWeekOf = [&](const Cell &cell) -> const Cell * {
        const qsizetype other = cellAt.value(
            lessonValueIndex(ParityCount + 1 - cell.parity, cell.day, cell.row, Field::Subject), -1);
        return other >= 0 ? &cells[other] : nullptr;
    };
    // A lesson's dates count in both week types of its day and row: a
    // lesson every week on four dates is a weekly one.
    for (Cell &cell : cells) {
        const Cell *other = otherWeekOf(cell);
        const qsizetype cellDateCount = datesOfCell(cell).size();
        for (int l = 0; l < cell.lessons.size(); ++l) {
            CellLesson &lesson = cell.lessons[l];
            qsizetype dates = lesson.regular.size();
            if (const int there = other ? other->lessonIndex.value(lesson.lesson, -1) : -1; there >= 0)
                dates += other->lessons[there].regular.size();
            lesson.weekly = !lesson.regular.isEmpty()
                && (dates > MostSingleDates || lesson.regular.size() >= cellDateCount);
            if (lesson.weekly
                && (cell.kept < 0 || lesson.regular.size() > cell.lessons[cell.kept].regular.size()))
                cell.kept = l;
        }
    }

    // The feed's weekly lessons run from weeklyFirst to weeklyLast: a lesson
    // that begins later or ends sooner runs in some weeks only.
    QDate weeklyFirst;
    QDate weeklyLast;
    for (const Cell &cell : cells) {
        if (cell.kept < 0)
            continue;
        const QList<QDate> &dates = cell.lessons[cell.kept].regular;
        if (!weeklyFirst.isValid() || dates.first() < weeklyFirst)
            weeklyFirst = dates.first();
        if (!weeklyLast.isValid() || dates.last() > weeklyLast)
            weeklyLast = dates.last();
    }
    // A lesson kept in both week types of its day and row runs from its
    // first date in either to its last, so that both name the same weeks.
    const auto runOf = [&](const Cell &cell) {
        const CellLesson &kept = cell.lessons[cell.kept];
        std::pair<QDate, QDate> run {kept.regular.first(), kept.regular.last()};
        const Cell *other = otherWeekOf(cell);
        if (other && other->kept >= 0 && other->lessons[other->kept].lesson == kept.lesson) {
            const QList<QDate> &dates = other->lessons[other->kept].regular;
            run = {std::min(run.first, dates.first()), std::max(run.second, dates.last())};
        }
        return run;
    };

    const TermDates term = calendar.exportTerm();
    QList<Outcome> outcomes;
    for (Cell &cell : cells) {
        const QList<QDate> &cellDates = datesOfCell(cell);
        const CellLesson *kept = cell.kept >= 0 ? &cell.lessons[cell.kept] : nullptr;
        QDate first;
        QDate last;
        if (kept) {
            std::tie(first, last) = runOf(cell);
            const TPara &lesson = lessons.at(kept->lesson);
            const int index = lessonValueIndex(cell.parity, cell.day, cell.row, Field::Subject);
            result.values[index] = lesson.Subject;
            result.values[index + 1] = lesson.Kind;
            result.values[index + 2] = lesson.Room;
            ++summary.cells;
            const auto from = std::lower_bound(cellDates.begin(), cellDates.end(), weeklyFirst);
            const auto to = std::upper_bound(cellDates.begin(), cellDates.end(), weeklyLast);
            LessonDetails details;
            if (from != to)
                details.weeks = weeksOf(first, last, first > *from, last < *(to - 1), term);
            details.teacher = mostNamed(occurrences, lessonOf, cell);
            summary.weekRanges += !details.weeks.isEmpty();
            summary.teachers += !details.teacher.isEmpty();
            if (!details.isEmpty())
                result.extras.details[{cell.parity, cell.day, cell.row}] = details;
        }

        // The cell's dates in turn: those within its weekly lesson's weeks,
        // and those the feed has a lesson on.
        auto slot = kept ? std::lower_bound(cellDates.begin(), cellDates.end(), first) : cellDates.end();
        const auto slotLeft = [&] { return slot != cellDates.end() && *slot <= last; };
        qsizetype i = cell.begin;
        while (i < cell.end || slotLeft()) {
            QDate date = i < cell.end ? occurrences[i].start.date() : QDate();
            if (slotLeft() && (!date.isValid() || *slot < date))
                date = *slot;
            qsizetype next = i;
            while (next < cell.end && occurrences[next].start.date() == date)
                ++next;
            if (slotLeft() && *slot == date)
                ++slot;

            const bool inWeeks = kept && date >= first && date <= last;
            qsizetype keptAt = -1;
            bool keptRegular = false;
            qsizetype datedAt = -1;
            bool present = false;
            for (qsizetype k = i; k < next; ++k) {
                const Occurrence &o = occurrences[k];
                if (o.absent)
                    continue;
                present = true;
                if (inWeeks && lessonOf[k] == cell.kept) {
                    keptAt = keptAt < 0 ? k : keptAt;
                    keptRegular = keptRegular || !o.movedFromDate.isValid();
                } else if (datedAt < 0
                    && (o.movedFromDate.isValid() || !cell.lessons[lessonOf[k]].weekly
                        || lessonOf[k] == cell.kept)) {
                    datedAt = k;
                }
            }
            if (keptAt >= 0) {
                // A single occurrence of the lesson kept, at another time of its row.
                if (!keptRegular && !sameClock(occurrences[keptAt].start.time(), rows[cell.row - 1]))
                    outcomes << Outcome {Outcome::Start, date, cell.row, keptAt};
            } else if (datedAt >= 0) {
                outcomes << Outcome {inWeeks ? Outcome::Replace : Outcome::Add, date, cell.row, datedAt};
            } else if (inWeeks && !present) {
                outcomes << Outcome {Outcome::Cancel, date, cell.row, -1};
            }
            // Any other lesson of that date has no place in the row.
            const qsizetype placedAt = keptAt >= 0 ? keptAt : datedAt;
            const int placedLesson = placedAt >= 0 ? lessonOf[placedAt] : -1;
            for (qsizetype k = i; k < next; ++k) {
                if (lessonOf[k] == placedLesson || occurrences[k].absent)
                    continue;
                addOnce(cell.lessons[lessonOf[k]].unplaced, date);
                if (cell.shown < 0)
                    cell.shown = cell.kept >= 0 ? cell.kept : std::max(placedLesson, 0);
            }
            i = next;
        }

        if (cell.shown >= 0) {
            const CellLesson &shown = cell.lessons[cell.shown];
            Conflict conflict {cell.parity, cell.day, cell.row, {{lessons.at(shown.lesson), shown.dates}}};
            for (int l = 0; l < cell.lessons.size(); ++l)
                if (l != cell.shown && !cell.lessons[l].unplaced.isEmpty())
                    conflict.variants
                        << Conflict::Variant {lessons.at(cell.lessons[l].lesson), cell.lessons[l].unplaced};
            if (conflict.variants.size() > 1)
                summary.conflicts << conflict;
        }
    }

    // The changes, made from each date's plan as the imported timetable
    // gives it, as a student's own are: they apply to the lesson they were
    // made for.
    Schedule schedule = Schedule::fromValues(result.values);
    schedule.Extras.details = result.extras.details;
    std::map<QDate, DayPlan> plans;
    const auto planOf = [&](const QDate &date) -> const DayPlan & {
        auto found = plans.find(date);
        if (found == plans.end())
            found = plans.emplace(date, planFor(date, schedule, LessonCount, calendar)).first;
        return found->second;
    };
    const auto isLesson = [&](const Outcome &o) {
        const PlannedRow *row = planOf(o.date).row(o.row);
        return row && row->isLesson();
    };
    std::sort(outcomes.begin(), outcomes.end(), [](const Outcome &a, const Outcome &b) {
        return a.date != b.date ? a.date < b.date : a.row < b.row;
    });

    // A single occurrence moved from a lesson's place that the feed leaves
    // empty is that lesson moved: both places one change.
    QHash<std::pair<QDate, int>, qsizetype> cancelledAt;
    for (qsizetype n = 0; n < outcomes.size(); ++n)
        if (outcomes[n].kind == Outcome::Cancel && isLesson(outcomes[n]))
            cancelledAt.insert({outcomes[n].date, outcomes[n].row}, n);
    QList<qsizetype> pairOf(outcomes.size(), -1);
    for (qsizetype n = 0; n < outcomes.size(); ++n) {
        if (outcomes[n].kind != Outcome::Replace && outcomes[n].kind != Outcome::Add)
            continue;
        const Occurrence &o = occurrences[outcomes[n].occurrence];
        const auto from = cancelledAt.constFind({o.movedFromDate, o.movedFromRow});
        if (!o.movedFromDate.isValid() || from == cancelledAt.cend() || pairOf[*from] >= 0)
            continue;
        pairOf[n] = *from;
        pairOf[*from] = n;
    }

    QList<LessonChange> &changes = result.extras.changes;
    qint64 nextId = 0;
    for (qsizetype n = 0; n < outcomes.size(); ++n) {
        const Outcome &outcome = outcomes[n];
        if (pairOf[n] >= 0) {
            if (pairOf[n] < n)
                continue; // made with its other half
            const Outcome &cancelled = outcome.kind == Outcome::Cancel ? outcome : outcomes[pairOf[n]];
            const Outcome &given = outcome.kind == Outcome::Cancel ? outcomes[pairOf[n]] : outcome;
            const Occurrence &o = occurrences[given.occurrence];
            LessonChange from = cancellation(planOf(cancelled.date), cancelled.row);
            LessonChange to = changeOf(planOf(given.date), given.row,
                fieldsOf(o, lessons.at(o.lesson), planOf(given.date).row(given.row), true, rows));
            from.id = ++nextId;
            to.id = ++nextId;
            from.move = to.id;
            to.move = from.id;
            changes << from << to;
            ++summary.dateMoves;
            continue;
        }
        const DayPlan &plan = planOf(outcome.date);
        LessonChange change;
        if (outcome.kind == Outcome::Cancel) {
            if (!isLesson(outcome))
                continue;
            change = cancellation(plan, outcome.row);
        } else {
            const Occurrence &o = occurrences[outcome.occurrence];
            LessonFields fields = fieldsOf(
                o, lessons.at(o.lesson), plan.row(outcome.row), outcome.kind == Outcome::Add, rows);
            if (outcome.kind == Outcome::Start)
                fields = LessonFields {{}, {}, {}, fields.start, {}};
            if (!fields.subject && !fields.kind && !fields.room && !fields.start && !fields.teacher)
                continue;
            change = changeOf(plan, outcome.row, fields);
        }
        change.id = ++nextId;
        changes << change;
        switch (kindOf(change)) {
        case ChangeKind::Cancelled:
            ++summary.dateCancellations;
            break;
        case ChangeKind::Added:
            ++summary.dateLessons;
            break;
        default:
            ++summary.dateChanges;
            break;
        }
    }
}

} // namespace zlv::import
