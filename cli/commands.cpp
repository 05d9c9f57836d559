// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "exporters/syncjob.h"

#include "cli/daytext.h"
#include "cli/output.h"
#include "document/timetabledocument.h"
#include "domain/changes.h"
#include "domain/homework.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "exporters/calendarexport.h"
#include "exporters/printedpage.h"
#include "importer/calendarimport.h"
#include "importer/calendarsource.h"
#include "model/digits.h"
#include "model/usererror.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "storage/timetabledatabase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

// Used when --parity-weeks comes without a number. The help text in Commands names the same 10 by
// hand, so the two change together.
constexpr int DefaultParityWeeks = 10;
// Upper bound for a typed count. With 520 weeks the last Monday lies 519 * 7 = 3633 days after
// this week's.
constexpr int MaxParityWeeks = 520;

// Prints day plans for --day, --tomorrow and --week. single picks the JSON shape: one bare object
// instead of an array. It expects exactly one plan in days, since the JSON then takes the first
// entry only, while the text form prints whatever the list holds.
int printDays(const Context &context, const QList<DayPlan> &days, bool single)
{
    if (context.isSet(Option::Json)) {
        QJsonArray array;
        // Read once, before anything is printed, because a bad --length throws UsageError here.
        // The text form takes no length, so it never asks for one.
        const int lessonLength = context.lessonLength();
        for (const DayPlan &day : days)
            array.append(dayJson(day, lessonLength));
        const QJsonDocument document
            = single ? QJsonDocument(array.first().toObject()) : QJsonDocument(array);
        context.output().bytes(document.toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList blocks;
    for (const DayPlan &day : days)
        blocks << dayText(day);
    // An empty line separates the days; a single day is printed without a separator.
    context.output().line(blocks.join(u"\n\n"_s));
    return ExitOk;
}

int runDay(const Context &context)
{
    const QDate date = context.dateArgumentOrToday();
    const ProgramSettings &settings = context.stored();
    // The plan has the number of rows set in the settings, unlike lessonPlace(), which asks for
    // every row so that a change can reach them all.
    return printDays(context,
        {planFor(date, context.schedule(), settings.lessonsPerDay(), readStudyCalendar(settings))}, true);
}

int runTomorrow(const Context &context)
{
    const ProgramSettings &settings = context.stored();
    // tomorrowPlanFor() is given today and settles by itself which day to show, so no date is
    // computed here.
    return printDays(context,
        {tomorrowPlanFor(
            context.today(), context.schedule(), settings.lessonsPerDay(), readStudyCalendar(settings))},
        true);
}

int runWeek(const Context &context)
{
    const QDate date = context.dateArgumentOrToday();
    const ProgramSettings &settings = context.stored();
    const Schedule &schedule = context.schedule();
    const StudyCalendar calendar = readStudyCalendar(settings);
    const int lessonsPerDay = settings.lessonsPerDay();
    QList<DayPlan> days;
    // Counting starts from the Monday of the date's week, so each date of one week prints the same
    // days: for Wednesday 02.09.2026 the first plan is that of Monday 31.08.2026.
    for (int day = 0; day < DayCount; ++day)
        days << planFor(mondayOf(date).addDays(day), schedule, lessonsPerDay, calendar);
    // With false the JSON stays an array, one entry for each day.
    return printDays(context, days, false);
}

int runParityWeeks(const Context &context)
{
    // A count below 1, above 520 or not a whole number ends in UsageError before any week is
    // worked out.
    const int count = !context.hasArgument()
        ? DefaultParityWeeks
        : Context::number(context.argument(), 1, MaxParityWeeks, u"число недель"_s);
    const StudyCalendar calendar = readStudyCalendar(context.stored());
    // The list starts with the current week, not the next one: a count of 1 describes this week
    // alone.
    const QDate first = mondayOf(context.today());
    QJsonArray array;
    QStringList lines;
    for (int week = 0; week < count; ++week) {
        const QDate monday = first.addDays(qint64(7) * week);
        const int parity = parityOn(monday, calendar.anchor);
        const QString text = describeWeek(monday, calendar.anchor);
        lines << text;
        // The replaced dates of the week, each on a line of its own under it.
        QJsonArray replaced;
        // The sixth day after Monday is Sunday, so the dates asked for end before the next week's
        // Monday, which the next turn of the loop starts from.
        for (const auto &[date, replacement] : calendar.replacementsBetween(monday, monday.addDays(6))) {
            lines << u"  "_s + date.toString(u"dd.MM"_s) + u' ' + replacementText(replacement);
            replaced.append(replacementJson(replacement));
        }
        // Both forms are built for each week and one of them is printed at the end. In JSON the
        // replacements are nested in their week; in the text they are indented lines below it.
        array.append(QJsonObject {{u"monday"_s, monday.toString(Qt::ISODate)}, {u"parity"_s, parity},
            {u"parityWord"_s, QString::fromUtf16(parityWord(parity))}, {u"text"_s, text},
            {u"replacements"_s, replaced}});
    }
    if (context.isSet(Option::Json))
        context.output().bytes(QJsonDocument(array).toJson(QJsonDocument::Indented));
    else
        context.output().line(lines.join(u'\n'));
    return ExitOk;
}

// What --ics and --sync export: the term or --from/--to, the lesson length
// and the reminder, the schedule file's lessons.
ics::Request calendarRequest(const Context &context)
{
    const ProgramSettings &settings = context.stored();
    // The default range is laid down first and each option then overwrites its own end, so --from
    // alone keeps the default last day, and --to alone the default first one.
    ics::Range range = ics::defaultRange(context.today(), readStudyCalendar(settings));
    if (context.isSet(Option::From))
        range.from = Context::date(context.value(Option::From));
    if (context.isSet(Option::To))
        range.to = Context::date(context.value(Option::To));
    // Checked after both options are in, so that a typed end is also judged against the default it
    // is paired with, as when --from alone lies after the default last day.
    if (const QString problem = ics::rangeProblem(range.from, range.to); !problem.isEmpty())
        throw UsageError(problem);
    const int lessonLength = context.lessonLength();
    int reminderMinutes = 0;
    if (context.isSet(Option::Remind)) {
        // Two checks with two messages: number() refuses text and values outside 0 to 30, then
        // isReminderChoice() settles which values in between are offered. A 7 passes the first and
        // is left to the second. Without --remind the value stays 0.
        reminderMinutes = Context::number(context.value(Option::Remind), 0, 30, u"напоминание"_s);
        if (!ics::isReminderChoice(reminderMinutes))
            throw UsageError(u"Напоминание бывает за 0, 5, 10, 15 или 30 минут."_s);
    }
    // The timetable's identity goes into the request as it is at this moment, which is why
    // runSync() calls keepIdentity() before it comes here.
    return ics::requestFor(
        context.schedule(), context.timetable().identity(), settings, range, lessonLength, reminderMinutes);
}

int runIcs(const Context &context)
{
    const QString target = context.commandValue();
    // Has to come before the write: the target is compared with the schedule file in use and the
    // settings, so that an export cannot replace the program's own files.
    refuseOwnFile(target, context.scheduleFile(), context.settings());
    const ics::Result result = ics::write(target, calendarRequest(context));
    // A notice does not make the export fail: it goes out as a warning and the exit code stays
    // ExitOk.
    if (const QString notice = result.notice(); !notice.isEmpty())
        context.output().warn(notice);
    return ExitOk;
}

// The task list of --tasks, else the one kept; an address on the
// calendar's server, or nothing.
QUrl taskListAddress(const Context &context, const QString &stored, const QUrl &calendar)
{
    // Without --tasks the kept address is taken, less any user name and password. An empty kept
    // value gives an empty QUrl, which stands for no task list.
    if (!context.isSet(Option::Tasks))
        return QUrl(stored).adjusted(QUrl::RemoveUserInfo);
    QUrl typed = QUrl(context.value(Option::Tasks)).adjusted(QUrl::RemoveUserInfo);
    // Relies on calendar having been checked by runSync(), so its scheme is http or https. Text
    // without a scheme therefore fails the comparison, and so does an address on another host or
    // port.
    if (!typed.isValid() || typed.scheme() != calendar.scheme() || typed.host() != calendar.host()
        || typed.port() != calendar.port())
        throw UsageError(u"--tasks: «%1» — не адрес списка задач на сервере календаря «%2»."_s.arg(
            typed.toDisplayString(), calendar.host()));
    return typed;
}

int runSync(const Context &context)
{
    const ProgramSettings::CalendarServer stored = context.stored().calendarServer();
    // --caldav replaces the stored address for this run only; nothing here writes it to the
    // settings.
    QUrl calendar(context.isSet(Option::Caldav) ? context.value(Option::Caldav) : stored.calendar);
    // A password typed into the address is never used or shown; a user name there is the user's.
    const bool passwordInAddress = !calendar.password().isEmpty();
    // Has to be read before the next statement, which strips the user name and the password from
    // the address. From there on the address can be put into messages and into the job without
    // them.
    const QString userInAddress = calendar.userName();
    calendar = calendar.adjusted(QUrl::RemoveUserInfo);
    // Asked before isValid(), because an empty QUrl is not valid either and would get the message
    // about a wrong address instead of the hint on how to choose a calendar.
    if (calendar.isEmpty())
        throw UsageError(u"не задан календарь: укажите --caldav с адресом календаря или сервера или выберите "
                         u"календарь в «Сервис» → «Синхронизация с календарём…»."_s);
    // QUrl keeps the scheme in lower case, so HTTPS typed in capitals passes. The webcal scheme,
    // which the help of --import lists, is refused here.
    if (!calendar.isValid() || (calendar.scheme() != u"https"_s && calendar.scheme() != u"http"_s))
        throw UsageError(u"«%1» — не адрес календаря: нужен адрес https://…"_s.arg(
            calendar.toDisplayString(QUrl::RemoveUserInfo)));
    const bool plainHttp = calendar.scheme() == u"http"_s;
    // The consent is asked for on each run, for a stored http address just as for a typed one.
    if (plainHttp && !context.isSet(Option::InsecureHttp))
        throw UsageError(
            u"адрес «%1» без шифрования (http://): пароль и расписание пошли бы по сети открытым "
            u"текстом. Укажите адрес https:// или, если это ваша сеть, добавьте --insecure-http."_s.arg(
                calendar.toDisplayString()));
    // The warnings start only after the address has passed the refusals above, so a refused
    // address gives its error alone.
    if (passwordInAddress)
        context.output().warn(
            u"Пароль из адреса --caldav не используется: задайте его в переменной "
            u"ZELOVARIKA_CALDAV_PASSWORD или сохраните в окне «Синхронизация с календарём…»."_s);
    if (plainHttp)
        context.output().warn(u"Внимание: соединение с «%1» не защищено (http://), пароль и расписание идут "
                              u"по сети открытым текстом."_s.arg(calendar.host()));
    // The order of preference is --caldav-user, then a user name inside the address, then the
    // stored user. The stored one is set first and overwritten by the name in the address unless
    // the option was given.
    QString user = context.isSet(Option::CaldavUser) ? context.value(Option::CaldavUser) : stored.user;
    if (!context.isSet(Option::CaldavUser) && !userInAddress.isEmpty())
        user = userInAddress;
    const QUrl taskList = taskListAddress(context, stored.taskList, calendar);
    // The identity of the events stays with the timetable from its first sync on.
    context.timetable().keepIdentity();
    // Must follow keepIdentity(), since the request carries the timetable's identity.
    const ics::Request request = calendarRequest(context);

    // An empty std::function is how the environment says that it has no sync; calling it would
    // throw std::bad_function_call instead of a message for the user.
    if (!context.syncCalendar())
        throw UserError(u"синхронизация недоступна."_s);
    caldav::SyncJob job {calendar, user, request};
    // An empty name means that the user did not choose among the calendars found at the address.
    job.calendarName = context.isSet(Option::Calendar) ? context.value(Option::Calendar) : QString();
    job.caFile = stored.caFile;
    // True only for an http address that passed the --insecure-http check above; with https the
    // job gets false.
    job.plainHttpAllowed = plainHttp;
    job.force = context.isSet(Option::Force);
    job.taskList = taskList;
    // timetable() returns the one document the context holds, so the reference captured below
    // stays good for the whole call and takeBack() later works on the same document.
    TimetableDocument &timetable = context.timetable();
    job.written = [&timetable](const QString &collection) { return timetable.written(collection); };
    const caldav::SyncOutcome outcome = context.syncCalendar()(job);
    // What another device changed goes into the timetable, done or not.
    timetable.takeBack(outcome.takenBack, outcome.written);
    // Printed before the check of done, so that a failed sync still shows its notice.
    if (!outcome.notice.isEmpty())
        context.output().warn(outcome.notice);
    // The throw comes after takeBack() and the notice. Moved above them, a sync that failed
    // halfway would lose the changes already fetched from the calendar.
    if (!outcome.done)
        throw UserError(outcome.message);
    if (!outcome.calendar.isEmpty())
        context.output().line(u"Календарь: "_s + outcome.calendar);
    context.output().line(outcome.message);
    return ExitOk;
}

int runPdf(const Context &context)
{
    // The table is null when the caller gave no printing, as Capabilities {} does, and it is
    // dereferenced below.
    if (!context.printing())
        throw UserError(u"печать недоступна."_s);
    const QString target = context.commandValue();
    // As with --ics, the target is refused before the page is laid out or a file is touched.
    refuseOwnFile(target, context.scheduleFile(), context.settings());
    context.printing()->writePdf(target,
        print::pageFor(context.schedule(), context.scheduleFile(), context.stored(), context.today()));
    return ExitOk;
}

int runImport(const Context &context)
{
    // --out is checked by hand because it is an option of its own: the value of --import is the
    // source, not the target.
    if (!context.isSet(Option::Out))
        throw UsageError(u"--import: укажите --out ФАЙЛ.zlv, куда записать расписание."_s);
    const QString out = context.value(Option::Out);
    const QString inUse = context.scheduleFile();
    // Not softened by --force: that option lets an import replace an existing schedule, but this
    // check runs whether it is given or not.
    refuseOwnFile(out, inUse, context.settings());
    // A link that leads nowhere yet is a name taken all the same, and so is
    // a database of that name, which the import would write into.
    const QFileInfo existing(out);
    // The import writes a file and a database next to it, and the database name is derived from
    // --out. Both names are checked, since either one may exist without the other.
    const QString database = TimetableDatabase::pathFor(out);
    if (!context.isSet(Option::Force) && (existing.exists() || existing.isSymLink()))
        throw UserError(u"Файл «%1» уже есть; чтобы заменить его, добавьте --force."_s.arg(out));
    if (!context.isSet(Option::Force) && QFileInfo::exists(database))
        throw UserError(
            u"Рядом с «%1» уже есть база расписания «%2»; чтобы заменить их, добавьте --force."_s.arg(
                out, database));

    import::Request request;
    request.calendar = readStudyCalendar(context.stored());
    request.today = context.today(); // the calendar's term that holds it, when no range is given
    if (context.isSet(Option::From))
        request.from = Context::date(context.value(Option::From));
    if (context.isSet(Option::To))
        request.to = Context::date(context.value(Option::To));
    // Compared only when both ends were typed; a missing one is an invalid QDate here and is left
    // to the importer. Equal dates pass and mean a single day.
    if (request.from.isValid() && request.to.isValid() && request.to < request.from)
        throw UsageError(u"Дата --to раньше даты --from."_s);
    // Rows the calendar leaves without a time keep those of the schedule in use.
    request.currentStartTimes.fill(u"---"_s);
    // The file is looked for before schedule() is asked to open it, so a first import, with no
    // schedule in use yet, goes on with the placeholders.
    if (QFileInfo::exists(inUse))
        request.currentStartTimes = context.schedule().StartTimes;
    // Reading the source, which may be a fetch over the network, waits until the options and the
    // target have been accepted.
    request.source = import::readSource(context.commandValue(), context.fetchFeed());
    const import::Result result = import::importCalendar(request);
    // Nothing is written until the whole calendar has been read and converted, so an exception
    // from either step leaves an existing --out file as it was.
    TimetableDocument::write(out, result.values, result.extras.details, result.extras.changes);
    context.output().line(result.summary.text());
    return ExitOk;
}

// The date and the lesson number of a command that changes a date's lesson,
// and that date's plan with every row.
struct DatedRow
{
    // Holds LessonCount rows, so row below can be looked up in it whatever number of lessons the
    // settings show.
    DayPlan plan;
    int row = 0;
};

// Shared by the commands that take ДАТА N: the date is the command's own value and N the argument
// after it. Both are parsed before the schedule is read, so a typing error is reported first. The
// lesson number counts from 1, and row() of the plan is asked with that same number.
DatedRow lessonPlace(const Context &context)
{
    const QDate date = Context::date(context.commandValue());
    const int row = Context::number(context.argument(), 1, LessonCount, u"номер пары"_s);
    return {planFor(date, context.schedule(), LessonCount, readStudyCalendar(context.stored())), row};
}

// "12.03.2027, пара 2".
QString placeText(const QDate &date, int row)
{
    return date.toString(u"dd.MM.yyyy"_s) + u", пара "_s + QString::number(row);
}

// Takes the place from the change itself, so the message names what was really stored.
QString placeText(const LessonChange &change)
{
    return placeText(change.date, change.row);
}

int runCancel(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // whyNoLesson() gives an empty string when there is a lesson to cancel; otherwise its text is
    // the reason shown, and nothing is changed.
    if (const QString why = whyNoLesson(place.plan, place.row); !why.isEmpty())
        throw UserError(why);
    const LessonChange change = cancellation(place.plan, place.row);
    context.timetable().setChange(change);
    context.output().line(u"Отменено: "_s + placeText(change) + u", "_s + change.madeFor.trimmed() + u'.');
    return ExitOk;
}

int runSetLesson(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // Asks for whyNoRow(), not whyNoLesson() as --cancel does, because a row without a lesson is
    // allowed here: the command can put one into it. Passing this check is also what lets the row
    // be dereferenced below.
    if (const QString why = whyNoRow(place.plan, place.row); !why.isEmpty())
        throw UserError(why);
    // Keeps an option left out apart from one given with an empty value: without --room the field
    // is nullopt, with --room "" it holds an empty string, and only the first means that the room
    // was not mentioned.
    const auto given = [&](Option option) {
        return context.isSet(option) ? std::optional(context.value(option)) : std::nullopt;
    };
    const LessonFields fields {given(Option::Subject), given(Option::Kind), given(Option::Room),
        given(Option::Start), given(Option::Teacher)};
    // The parsed times are dropped; this only proves that the text can be read. The change gets
    // the text as typed.
    if (fields.start && !parseLessonTimes(*fields.start))
        throw UsageError(u"«%1» — не время начала; пишется как 8:30 или 11:50–13:20."_s.arg(*fields.start));
    const PlannedRow &row = *place.plan.row(place.row);
    // Stands before the check for no options at all, so on an empty row a command without options,
    // or with just --room, is told to name a subject.
    if (!fields.subject && row.ownSubject.isEmpty())
        throw UsageError(u"%1: в этой паре нет занятия; укажите --subject."_s.arg(
            place.plan.date.toString(u"dd.MM.yyyy"_s)));
    if (!fields.subject && !fields.kind && !fields.room && !fields.start && !fields.teacher)
        throw UsageError(
            u"--set-lesson: укажите, что меняется: --subject, --kind, --room, --start или --teacher."_s);
    LessonChange change = changeOf(place.plan, place.row, fields);
    context.timetable().setChange(change);
    context.output().line(placeText(change) + u": "_s + changeText(change, context.schedule().Extras) + u'.');
    return ExitOk;
}

int runRestore(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // Gives null when the date follows the plain schedule, which is an error here rather than a
    // silent success: a second --restore of the same lesson is refused.
    const LessonChange *change = context.schedule().Extras.changeOf(place.plan.date, place.row);
    if (!change)
        throw UserError(u"%1, пара %2 — как в расписании: менять нечего."_s.arg(
            place.plan.date.toString(u"dd.MM.yyyy"_s), QString::number(place.row)));
    // The text is made before the removal, because change points into the schedule's own data,
    // which removeChange() alters.
    const QString where = placeText(*change);
    context.timetable().removeChange(change->id);
    context.output().line(where + u" — снова как в расписании."_s);
    return ExitOk;
}

// A list the command prints: a JSON array of its entries with --json, else
// a line each, or the text that says there is none.
template<typename Entry, typename ToJson, typename ToLine>
int printList(
    const Context &context, const QList<Entry> &listed, ToJson toJson, ToLine toLine, const QString &none)
{
    // An empty list is printed as an empty JSON array, so a script can parse the output either
    // way; the sentence in none is for the text form.
    if (context.isSet(Option::Json)) {
        QJsonArray array;
        for (const Entry &entry : listed)
            array.append(toJson(entry));
        context.output().bytes(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines;
    for (const Entry &entry : listed)
        lines << toLine(entry);
    context.output().line(lines.isEmpty() ? none : lines.join(u'\n'));
    return ExitOk;
}

int runChanges(const Context &context)
{
    return printList(
        context, listChanges(context.schedule(), readStudyCalendar(context.stored())), &changeJson,
        [](const ListedChange &entry) {
            // Columns are split by tabs: date, lesson number, lesson, what changed. The texts come
            // last, so the first two columns keep their place.
            return QStringList {entry.change.date.toString(u"dd.MM.yyyy"_s),
                QString::number(entry.change.row), entry.lesson.trimmed(), entry.text}
                .join(u'\t');
        },
        u"Изменений нет"_s);
}

// The homework of a date's lesson, or the reason there is none to change.
const Homework &homeworkAt(const DatedRow &place)
{
    // Throws when the row is missing or has no homework. The reference returned is reached through
    // place, so callers keep their DatedRow in a local variable for as long as they use it.
    const PlannedRow *row = place.plan.row(place.row);
    if (!row || !row->homework)
        throw UserError(u"%1, пара %2: задания нет."_s.arg(
            place.plan.date.toString(u"dd.MM.yyyy"_s), QString::number(place.row)));
    return *row->homework;
}

int runHomework(const Context &context)
{
    return printList(
        context,
        listHomework(context.schedule(), readStudyCalendar(context.stored()), context.today(),
            context.isSet(Option::All)),
        &homeworkListJson,
        [](const ListedHomework &entry) {
            // The fourth column starts with a tick when the task is done. The fifth is filled only
            // when the lesson does not take place; otherwise it is empty, and the outer trimmed()
            // cuts off the tab left before it.
            return QStringList {entry.place.date.toString(u"dd.MM.yyyy"_s), QString::number(entry.place.row),
                entry.task.subject.trimmed(),
                (entry.task.done ? u"✓ "_s : QString()) + entry.task.text.trimmed(),
                entry.takesPlace ? QString() : entry.where}
                .join(u'\t')
                .trimmed();
        },
        u"Заданий нет"_s);
}

int runHomeworkSet(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // Homework needs a lesson to belong to, so an empty row is refused here, though --set-lesson
    // would accept it.
    if (const QString why = whyNoLesson(place.plan, place.row); !why.isEmpty())
        throw UserError(why);
    // Index 1 is the text after the lesson number. QStringList::value() gives an empty string when
    // it is missing, so a forgotten text and a blank one get the same refusal.
    const QString text = context.arguments().value(1);
    if (text.trimmed().isEmpty())
        throw UsageError(u"--homework-set: текст задания пуст."_s);
    const PlannedRow &row = *place.plan.row(place.row);
    // The done mark of homework already there is carried over, so rewording a finished task does
    // not open it again; a new task starts as not done.
    context.timetable().setHomework(
        homeworkFor(place.plan, place.row, text, row.homework && row.homework->done));
    context.output().line(
        placeText(place.plan.date, place.row) + u", "_s + row.lesson.Subject.trimmed() + u": задано."_s);
    return ExitOk;
}

int runHomeworkDone(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // A copy, since the entry in the plan is const; the document learns of the new state through
    // setHomework(). Marking a task that is already done is accepted and gives the same message.
    Homework task = homeworkAt(place);
    task.done = true;
    // Emptied so that the time of the earlier change is not handed on together with the new state.
    task.changed = QDateTime();
    context.timetable().setHomework(task);
    context.output().line(placeText(place.plan.date, place.row) + u": выполнено."_s);
    return ExitOk;
}

int runHomeworkRemove(const Context &context)
{
    const DatedRow place = lessonPlace(context);
    // homeworkAt() throws when there is no task, so the removal is never asked for with an id that
    // was not found in the plan.
    context.timetable().removeHomework(homeworkAt(place).id);
    context.output().line(placeText(place.plan.date, place.row) + u": задание удалено."_s);
    return ExitOk;
}

} // namespace

// The only way from a command's name to its function, as the functions are local to this file. The
// size is written by hand: a new command needs it raised, while a size larger than the list would
// leave empty entries at the end. A null third column means that the option itself names no value;
// for --day, --week and --parity-weeks the value is an optional argument.
const std::array<Command, 16> Commands {{
    {u"day", Argument::Date, nullptr,
        u"Занятия дня: за --day можно указать дату ДД.ММ.ГГГГ или ГГГГ-ММ-ДД, без неё сегодня.", runDay},
    {u"tomorrow", Argument::None, nullptr, u"Что показывает кнопка «Завтра».", runTomorrow},
    {u"week", Argument::Date, nullptr,
        u"Понедельник — суббота недели, в которую входит дата (после --week, без неё сегодня).", runWeek},
    {u"parity-weeks", Argument::Count, nullptr,
        u"Чётность N недель начиная с текущей (число после --parity-weeks, без него 10).", runParityWeeks},
    {u"ics", Argument::File, u"ФАЙЛ", u"Выгрузить занятия в календарь iCalendar (.ics).", runIcs},
    {u"pdf", Argument::File, u"ФАЙЛ", u"Сохранить обе недели на одной странице A4 в PDF.", runPdf},
    {u"import", Argument::File, u"ИСТОЧНИК",
        u"Прочитать расписание из календаря iCalendar: файла .ics или адреса https://, http://, webcal://.",
        runImport},
    {u"sync", Argument::None, nullptr,
        u"Синхронизировать занятия с календарём CalDAV: календарь будет держать ровно эти занятия за "
        u"промежуток, чужие события не трогаются; перенесённое или отменённое на другом устройстве "
        u"берётся в расписание, домашние задания идут задачами. Пароль из связки ключей или из "
        u"ZELOVARIKA_CALDAV_PASSWORD.",
        runSync},
    {u"cancel", Argument::DateRow, u"ДАТА", u"Отменить занятие на дату: --cancel ДАТА N, где N — номер пары.",
        runCancel},
    {u"set-lesson", Argument::DateRow, u"ДАТА",
        u"Занятие только на эту дату: --set-lesson ДАТА N с --subject, --kind, --room, --start, --teacher; "
        u"указанное заменяет расписание, в пустой паре появляется занятие.",
        runSetLesson},
    {u"restore", Argument::DateRow, u"ДАТА", u"Пара N на эту дату снова как в расписании: --restore ДАТА N.",
        runRestore},
    {u"changes", Argument::None, nullptr, u"Изменения расписания на даты, от старых к новым.", runChanges},
    {u"homework", Argument::None, nullptr, u"Домашние задания с сегодняшнего дня (с --all и выполненные).",
        runHomework},
    {u"homework-set", Argument::DateRowText, u"ДАТА",
        u"Задать домашнее задание к паре: --homework-set ДАТА N ТЕКСТ.", runHomeworkSet},
    {u"homework-done", Argument::DateRow, u"ДАТА", u"Задание к паре выполнено: --homework-done ДАТА N.",
        runHomeworkDone},
    {u"homework-remove", Argument::DateRow, u"ДАТА", u"Удалить задание к паре: --homework-remove ДАТА N.",
        runHomeworkRemove},
}};

// The last column lists, separated by spaces, the commands an option belongs to, spelled as in
// Commands; a renamed command must be renamed here too. It should follow what the functions read:
// length stands for the commands that reach lessonLength(), and schedule leaves out parity-weeks,
// which uses the settings alone. A null third column marks a switch without a value.
const std::array<Modifier, OptionCount> Modifiers {{
    {Option::Json, u"json", nullptr, u"Вывести в JSON.", u"day tomorrow week parity-weeks changes homework"},
    {Option::Schedule, u"schedule", u"ФАЙЛ", u"Читать этот файл расписания вместо указанного в настройках.",
        u"day tomorrow week ics pdf import sync cancel set-lesson restore changes homework homework-set "
        u"homework-done homework-remove"},
    {Option::From, u"from", u"ДАТА",
        u"Первый день выгрузки или импорта (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД; выгружаются годы с 2000 по 2500).",
        u"ics import sync"},
    {Option::To, u"to", u"ДАТА",
        u"Последний день выгрузки или импорта (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД; выгружаются годы с 2000 по 2500).",
        u"ics import sync"},
    {Option::Length, u"length", u"МИН", u"Длительность пары в минутах (без него из настроек, обычно 90).",
        u"ics sync day tomorrow week"},
    {Option::Remind, u"remind", u"МИН", u"Напоминание за 0, 5, 10, 15 или 30 минут до пары.", u"ics sync"},
    {Option::Out, u"out", u"ФАЙЛ", u"Файл расписания, который записывает --import (и рядом его базу).",
        u"import"},
    {Option::Force, u"force", nullptr,
        u"С --import заменить уже существующий файл --out; с --sync удалить из календаря больше половины "
        u"событий расписания, если так вышло.",
        u"import sync"},
    {Option::Caldav, u"caldav", u"URL",
        u"Адрес календаря CalDAV (или сервера, или учётной записи: календарь будет найден) для этой "
        u"синхронизации вместо сохранённого.",
        u"sync"},
    {Option::CaldavUser, u"caldav-user", u"ИМЯ",
        u"Имя пользователя на сервере календаря вместо сохранённого.", u"sync"},
    {Option::Calendar, u"calendar", u"ИМЯ",
        u"Какой из календарей, найденных по адресу --caldav, синхронизировать (по его названию).", u"sync"},
    {Option::InsecureHttp, u"insecure-http", nullptr,
        u"Разрешить адрес http:// без шифрования: пароль и расписание пойдут по сети открытым текстом.",
        u"sync"},
    {Option::Subject, u"subject", u"ТЕКСТ", u"Предмет занятия на эту дату.", u"set-lesson"},
    {Option::Kind, u"kind", u"ТЕКСТ", u"Вид занятия на эту дату (лекция, упр, лаба).", u"set-lesson"},
    {Option::Room, u"room", u"ТЕКСТ", u"Аудитория на эту дату.", u"set-lesson"},
    {Option::Start, u"start", u"Ч:ММ", u"Начало занятия на эту дату.", u"set-lesson"},
    {Option::Teacher, u"teacher", u"ТЕКСТ", u"Преподаватель на эту дату.", u"set-lesson"},
    {Option::All, u"all", nullptr, u"С выполненными заданиями.", u"homework"},
    {Option::Tasks, u"tasks", u"URL",
        u"Адрес списка задач CalDAV для домашних заданий, если календарь не принимает задачи, вместо "
        u"сохранённого.",
        u"sync"},
}};

// The date comes from the environment's time source, not from the system clock directly, so
// whoever builds the environment decides what today is.
QDate Context::today() const
{
    return m_environment.time.now().date();
}

// An argument that is not a date throws; it does not fall back to today.
QDate Context::dateArgumentOrToday() const
{
    return m_hasArgument ? date(m_argument) : today();
}

// The separator picks the form and the order of the parts. 1.9.2026 gives day 1, month 9, year
// 2026, and 2026-09-01 gives the same date, but 2026-9-1 is refused, as the second form needs two
// digits for month and day.
QDate Context::date(const QString &text)
{
    // ДД.ММ.ГГГГ as a student writes it, or ГГГГ-ММ-ДД as scripts do. Read
    // by hand: a pattern compiled for one argument costs more than the rest
    // of the command.
    const QList<QStringView> dotted = QStringView(text).split(u'.');
    const QList<QStringView> iso = QStringView(text).split(u'-');
    // -1 marks a part that was not read. Text with neither two dots nor two hyphens leaves all of
    // them so and ends in the same error as wrong digits.
    int year = -1, month = -1, day = -1;
    if (dotted.size() == 3) {
        day = digitsValue(dotted[0], 1, 2);
        month = digitsValue(dotted[1], 1, 2);
        year = digitsValue(dotted[2], 4, 4);
    } else if (iso.size() == 3) {
        year = digitsValue(iso[0], 4, 4);
        month = digitsValue(iso[1], 2, 2);
        day = digitsValue(iso[2], 2, 2);
    }
    if (year < 0 || month < 0 || day < 0)
        throw UsageError(u"«%1» — не дата; дата пишется как 01.09.2026 или 2026-09-01."_s.arg(text));
    // Digits alone do not make a date: 31.02.2026 passes the check above, and QDate finds it
    // invalid, which gets a message of its own.
    const QDate date(year, month, day);
    if (!date.isValid())
        throw UsageError(u"«%1»: нет такой даты."_s.arg(text));
    return date;
}

int Context::number(const QString &text, int min, int max, const QString &what)
{
    bool ok = false;
    // toInt() clears ok for empty text, for letters and for values that do not fit an int, so
    // these cases share the range error below.
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw UsageError(u"«%1» не годится как %2: нужно целое число от %3 до %4."_s.arg(
            text, what, QString::number(min), QString::number(max)));
    return value;
}

// --schedule wins over the settings. The checks against overwriting own files and the opening of
// the timetable both ask here, so they mean the same file.
QString Context::scheduleFile() const
{
    return isSet(Option::Schedule) ? value(Option::Schedule) : stored().scheduleFileName();
}

TimetableDocument &Context::timetable() const
{
    // The document is opened on the first call and kept, so commands that never ask for it do not
    // touch the schedule file, and the warning below appears at most once.
    if (!m_timetableRead) {
        m_timetable.open(scheduleFile());
        // Set only after open() has returned: if that throws, the document does not count as read.
        m_timetableRead = true;
        // The lessons are shown all the same, without what the database keeps.
        if (!m_timetable.extrasProblem().isEmpty())
            output().warn(m_timetable.extrasProblem());
    }
    return m_timetable;
}

int Context::lessonLength() const
{
    // A typed length has to lie within the limits of ProgramSettings and holds for this run only;
    // otherwise the stored one is used.
    if (isSet(Option::Length))
        return number(value(Option::Length), ProgramSettings::MinLessonLength,
            ProgramSettings::MaxLessonLength, u"длительность пары"_s);
    return stored().lessonLength();
}

} // namespace zlv::cli
