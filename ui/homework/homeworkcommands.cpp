// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/homework/homeworkcommands.h"

#include "document/timetabledocument.h"
#include "domain/homework.h"
#include "domain/timesource.h"
#include "storage/programsettings.h"
#include "ui/common/errorbox.h"
#include "ui/homework/homeworkdialogs.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Joins the homework dialogs to the timetable document. The list command gives its dialog
// functions that list, tick, open and remove; opening from the list and from a cell's menu both
// end in editHomework, which asks and then stores the answer. planOf builds a day's plan anew from
// the current schedule and settings on each call, so a homework moved to another date is placed by
// that date's own plan.
DayPlan planOf(const CommandContext &context, const QDate &date)
{
    return planFor(date, context.services.timetable->schedule(), LessonCount,
        readStudyCalendar(ProgramSettings(*context.services.settings)));
}

// Asks for the homework of a lesson, which may be another lesson of the same
// subject by then ("На следующее занятие"), and keeps what was answered.
void editHomework(const CommandContext &context, const DayPlan &plan, int row)
{
    const PlannedRow *lesson = plan.row(row);
    if (!lesson)
        return;
    const std::optional<Homework> had = lesson->homework;
    // The last member receives the place the dialog shows at that moment, not the one first
    // opened, so it plans that day again and repeated presses go on from lesson to lesson. A
    // lesson without homework starts with an empty text, not done.
    HomeworkQuestion question {lesson->lesson.Subject, {plan.date, row}, had ? had->text : QString(),
        had && had->done, [context](const LessonPlace &from) {
            return nextLessonOf(planOf(context, from.date), from.row, context.services.timetable->schedule(),
                readStudyCalendar(ProgramSettings(*context.services.settings)));
        }};
    const std::optional<HomeworkAnswer> answer = context.services.dialogs->ask(context.window, question);
    if (!answer)
        return;
    TimetableDocument &timetable = *context.services.timetable;
    // A homework moved from 12.03, row 2, to 19.03, row 2, is removed by its old id and then
    // stored through the plan of 19.03. Left in its place, it skips the removal and goes straight
    // to setHomework. A blank text ends after the removal, if there was anything to remove.
    const bool elsewhere = !(answer->place == LessonPlace {plan.date, row});
    if (had && (elsewhere || answer->text.trimmed().isEmpty()))
        timetable.removeHomework(had->id);
    if (answer->text.trimmed().isEmpty())
        return;
    const DayPlan target = elsewhere ? planOf(context, answer->place.date) : plan;
    timetable.setHomework(homeworkFor(target, answer->place.row, answer->text, answer->done));
}

} // namespace

void HomeworkListCommand::addTo(QMenu *menu)
{
    addCommandItem(m_context, menu, u"HomeworkList", u"З&адания…", [this] { HomeworkListClick(); });
}

void HomeworkListCommand::HomeworkListClick()
{
    const CommandContext context = m_context;
    // Runs a step inside runHandler, because Qt does not support exceptions that leave a slot, and
    // these steps are called from the dialog's slots. The wrapper returns nothing, so it fits only
    // steps without a result.
    const auto handled = [context](auto step) {
        return [context, step](const auto &...args) {
            runHandler(context.services, context.window, [&] { step(args...); });
        };
    };
    HomeworkListQuestion question;
    question.list = [context](bool withDone) {
        return listHomework(context.services.timetable->schedule(),
            readStudyCalendar(ProgramSettings(*context.services.settings)),
            context.services.time->now().date(), withDone);
    };
    question.tick = handled([context](const ListedHomework &homework, bool done) {
        Homework task = homework.task;
        task.done = done;
        // The ticked copy does not carry over the time of an earlier change.
        task.changed = QDateTime();
        context.services.timetable->setHomework(task);
    });
    question.open = handled([context](const ListedHomework &homework) {
        editHomework(context, planOf(context, homework.place.date), homework.place.row);
    });
    question.remove = handled([context](const ListedHomework &homework) {
        context.services.timetable->removeHomework(homework.task.id);
    });
    m_context.services.dialogs->ask(m_context.window, question);
}

// Adds nothing for a row the plan does not have, an invalid date or a row that is not a lesson.
// The menu item keeps its own copy of the plan, since it may be chosen after the caller's plan is
// gone.
void fillHomeworkMenu(QMenu *menu, const CommandContext &context, const DayPlan &plan, int row)
{
    const PlannedRow *lesson = plan.row(row);
    if (!lesson || !plan.date.isValid() || !lesson->isLesson())
        return;
    addCommandItem(context, menu, u"Homework", u"Домашнее &задание…",
        [context, plan, row] { editHomework(context, plan, row); });
}

} // namespace zlv
