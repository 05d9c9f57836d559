// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/changes/changecommands.h"

#include "document/timetabledocument.h"
#include "domain/changes.h"
#include "model/usererror.h"
#include "storage/programsettings.h"
#include "ui/changes/changesdialogs.h"
#include "ui/common/dialogs.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Turns choices made in a lesson's menu and in the list of changes into dated changes held by the
// timetable document. fillLessonMenu offers the items that suit the row; a handler asks through
// the dialogs service where it needs an answer, builds a change from the plan and hands it to the
// document. An answer without a value means the user backed out, and nothing is stored.
QString placeText(const DayPlan &plan, int row)
{
    return plan.date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(row);
}

// The row must exist in the plan, as its pointer is used unchecked; fillLessonMenu tests that
// first.
QString lessonText(const DayPlan &plan, int row)
{
    return plan.row(row)->lesson.Subject.trimmed() + u", "_s + placeText(plan, row);
}

void move(const CommandContext &context, const DayPlan &plan, int row)
{
    TimetableDocument &timetable = *context.services.timetable;
    const std::optional<MoveAnswer> to = context.services.dialogs->ask(context.window,
        MoveQuestion {lessonText(plan, row), plan.date, row, timetable.schedule().StartTimes});
    if (!to)
        return;
    if (to->date == plan.date && to->row == row) {
        // Another start time in its own row.
        timetable.setChange(
            changeOf(plan, row, {std::nullopt, std::nullopt, std::nullopt, to->start, std::nullopt}));
        return;
    }
    // The plan in hand covers only its own date, so the target row is judged by a plan made for
    // the chosen one.
    const DayPlan target = planFor(to->date, timetable.schedule(), LessonCount,
        readStudyCalendar(ProgramSettings(*context.services.settings)));
    // Thrown before anything is stored, so a refused row leaves the lesson where it was.
    if (const QString why = whyNoRow(target, to->row); !why.isEmpty())
        throw UserError(why);
    Move moved = moveOf(plan, row, target, to->row);
    // The typed start, or none, goes on the half that lands in the new row.
    moved.given.start = to->start;
    timetable.setMove(moved.cancelled, moved.given);
}

} // namespace

void ChangesCommand::addTo(QMenu *menu)
{
    addCommandItem(m_context, menu, u"DateChanges", u"Изменения &расписания…", [this] { ChangesClick(); });
}

void ChangesCommand::ChangesClick()
{
    TimetableDocument &timetable = *m_context.services.timetable;
    const std::optional<QList<qint64>> removed = m_context.services.dialogs->ask(m_context.window,
        ChangesQuestion {listChanges(
            timetable.schedule(), readStudyCalendar(ProgramSettings(*m_context.services.settings)))});
    if (!removed)
        return;
    // For a move the list holds the id of the half that was picked, not the other's.
    for (const qint64 id : *removed)
        timetable.removeChange(id);
}

void fillLessonMenu(QMenu *menu, const CommandContext &context, const DayPlan &plan, int row)
{
    const PlannedRow *planned = plan.row(row);
    if (!planned || !plan.date.isValid())
        return;
    TimetableDocument *timetable = context.services.timetable;
    // Handlers run after this function has returned, so they hold copies; only this helper, used
    // on the spot, captures by reference.
    const auto item = [&](const char16_t *name, const char16_t *text, std::function<void()> handler) {
        addCommandItem(context, menu, name, text, std::move(handler));
    };
    if (planned->isLesson()) {
        item(u"CancelLesson", u"&Отменить на эту дату",
            [timetable, plan, row] { timetable->setChange(cancellation(plan, row)); });
        item(u"OtherRoom", u"Другая &аудитория на эту дату…", [context, plan, row] {
            const std::optional<QString> room = context.services.dialogs->ask(
                context.window, RoomQuestion {lessonText(plan, row), plan.row(row)->lesson.Room});
            if (room)
                context.services.timetable->setChange(
                    changeOf(plan, row, {std::nullopt, std::nullopt, *room, std::nullopt, std::nullopt}));
        });
        item(u"MoveLesson", u"&Перенести…", [context, plan, row] { move(context, plan, row); });
    } else if (!planned->cancelled) {
        // Offered when the row is empty without having been cancelled; a cancelled row can only
        // get the way back below.
        item(u"ExtraLesson", u"&Добавить занятие на эту дату…", [context, plan, row] {
            const std::optional<LessonFields> lesson
                = context.services.dialogs->ask(context.window, ExtraLessonQuestion {placeText(plan, row)});
            if (lesson)
                context.services.timetable->setChange(changeOf(plan, row, *lesson));
        });
    }
    if (planned->change) {
        // The id is copied out so that the handler does not hold a pointer obtained from the
        // caller's plan.
        const qint64 id = planned->change->id;
        item(u"AsTimetable", u"&Как в расписании", [timetable, id] { timetable->removeChange(id); });
    }
}

} // namespace zlv
