// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "caldav/syncnow.h"

#include "cli/daytext.h"
#include "cli/output.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "exporters/calendarexport.h"
#include "exporters/printedpage.h"
#include "importer/calendarimport.h"
#include "importer/calendarsource.h"
#include "storage/digits.h"
#include "storage/fileerror.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

constexpr int DefaultParityWeeks = 10;
constexpr int MaxParityWeeks = 520;

int printDays(const Context &context, const QList<DayPlan> &days, bool single)
{
    if (context.isSet(Option::Json)) {
        QJsonArray array;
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
    context.output().line(blocks.join(u"\n\n"_s));
    return ExitOk;
}

int runDay(const Context &context)
{
    const QDate date = context.dateArgumentOrToday();
    const ProgramSettings &settings = context.stored();
    return printDays(context,
        {planFor(date, context.schedule(), settings.lessonsPerDay(), readStudyCalendar(settings))}, true);
}

int runTomorrow(const Context &context)
{
    const ProgramSettings &settings = context.stored();
    return printDays(context,
        {tomorrowPlanFor(
            context.today(), context.schedule(), settings.lessonsPerDay(), readStudyCalendar(settings))},
        true);
}

int runWeek(const Context &context)
{
    const QDate date = context.dateArgumentOrToday();
    const ProgramSettings &settings = context.stored();
    const Schedule schedule = context.schedule();
    const StudyCalendar calendar = readStudyCalendar(settings);
    const int lessonsPerDay = settings.lessonsPerDay();
    QList<DayPlan> days;
    for (int day = 0; day < DayCount; ++day)
        days << planFor(mondayOf(date).addDays(day), schedule, lessonsPerDay, calendar);
    return printDays(context, days, false);
}

int runParityWeeks(const Context &context)
{
    const int count = !context.hasArgument()
        ? DefaultParityWeeks
        : Context::number(context.argument(), 1, MaxParityWeeks, u"число недель"_s);
    const StudyCalendar calendar = readStudyCalendar(context.stored());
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
        for (const auto &[date, replacement] : calendar.replacementsBetween(monday, monday.addDays(6))) {
            lines << u"  "_s + date.toString(u"dd.MM"_s) + u' ' + replacementText(replacement);
            replaced.append(replacementJson(replacement));
        }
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
    ics::Request request;
    request.calendar = readStudyCalendar(settings);
    request.range = ics::defaultRange(context.today(), request.calendar);
    if (context.isSet(Option::From))
        request.range.from = Context::date(context.value(Option::From));
    if (context.isSet(Option::To))
        request.range.to = Context::date(context.value(Option::To));
    if (const QString problem = ics::rangeProblem(request.range.from, request.range.to); !problem.isEmpty())
        throw UsageError(problem);
    request.lessonLength = context.lessonLength();
    if (context.isSet(Option::Remind)) {
        request.reminderMinutes = Context::number(context.value(Option::Remind), 0, 30, u"напоминание"_s);
        if (!ics::isReminderChoice(request.reminderMinutes))
            throw UsageError(u"Напоминание бывает за 0, 5, 10, 15 или 30 минут."_s);
    }
    request.schedule = context.schedule();
    request.lessonsPerDay = settings.lessonsPerDay();
    request.timetableId = ics::timetableIdOf(context.scheduleFile());
    return request;
}

int runIcs(const Context &context)
{
    const QString target = context.commandValue();
    refuseOwnFile(target, context.scheduleFile(), context.settings());
    if (!context.writeCalendar())
        throw UserError(u"выгрузка в календарь недоступна."_s);
    const ics::Result result = context.writeCalendar()(target, calendarRequest(context));
    if (const QString notice = result.notice(); !notice.isEmpty())
        context.output().warn(notice);
    return ExitOk;
}

int runSync(const Context &context)
{
    const ProgramSettings::CalendarServer stored = context.stored().calendarServer();
    const QUrl calendar(context.isSet(Option::Caldav) ? context.value(Option::Caldav) : stored.calendar);
    if (calendar.isEmpty())
        throw UsageError(u"не задан календарь: укажите --caldav с адресом календаря или выберите календарь в "
                         u"«Сервис» → «Синхронизация с календарём…»."_s);
    if (!calendar.isValid() || (calendar.scheme() != u"https"_s && calendar.scheme() != u"http"_s))
        throw UsageError(u"«%1» — не адрес календаря: нужен адрес https://…"_s.arg(calendar.toString()));
    const QString user = context.isSet(Option::CaldavUser) ? context.value(Option::CaldavUser) : stored.user;
    const ics::Request request = calendarRequest(context);

    if (!context.syncCalendar())
        throw UserError(u"синхронизация недоступна."_s);
    const caldav::SyncOutcome outcome = context.syncCalendar()({calendar, user, request});
    if (!outcome.notice.isEmpty())
        context.output().warn(outcome.notice);
    if (!outcome.done)
        throw UserError(outcome.message);
    context.output().line(outcome.message);
    return ExitOk;
}

int runPdf(const Context &context)
{
    if (!context.printing())
        throw UserError(u"печать недоступна."_s);
    const QString target = context.commandValue();
    refuseOwnFile(target, context.scheduleFile(), context.settings());
    print::Page page;
    page.schedule = context.schedule();
    page.lessonsPerDay = context.stored().lessonsPerDay();
    page.scheduleFile = context.scheduleFile();
    page.printedOn = context.today();
    page.setTerm(readStudyCalendar(context.stored()));
    context.printing()->writePdf(target, page);
    return ExitOk;
}

int runImport(const Context &context)
{
    if (!context.isSet(Option::Out))
        throw UsageError(u"--import: укажите --out ФАЙЛ.zlv, куда записать расписание."_s);
    const QString out = context.value(Option::Out);
    const QString inUse = context.scheduleFile();
    refuseOwnFile(out, inUse, context.settings());
    if (!context.isSet(Option::Force) && QFileInfo::exists(out))
        throw UserError(u"Файл «%1» уже есть; чтобы заменить его, добавьте --force."_s.arg(out));

    import::Request request;
    request.calendar = readStudyCalendar(context.stored());
    request.today = context.today(); // the calendar's term that holds it, when no range is given
    if (context.isSet(Option::From))
        request.from = Context::date(context.value(Option::From));
    if (context.isSet(Option::To))
        request.to = Context::date(context.value(Option::To));
    if (request.from.isValid() && request.to.isValid() && request.to < request.from)
        throw UsageError(u"Дата --to раньше даты --from."_s);
    // Rows the calendar leaves without a time keep those of the schedule in use.
    request.currentStartTimes.fill(u"---"_s);
    if (QFileInfo::exists(inUse))
        request.currentStartTimes = context.schedule().StartTimes;
    if (!context.importCalendar())
        throw UserError(u"чтение календаря недоступно."_s);
    request.source = import::readSource(context.commandValue(), context.fetchFeed());
    const import::Result result = context.importCalendar()(request);
    schedulefile::write(out, result.values);
    context.output().line(result.summary.text());
    return ExitOk;
}

} // namespace

const std::array<Command, 8> Commands {{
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
        u"промежуток, чужие события не трогаются. Пароль из связки ключей или из ZELOVARIKA_CALDAV_PASSWORD.",
        runSync},
}};

const std::array<Modifier, OptionCount> Modifiers {{
    {Option::Json, u"json", nullptr, u"Вывести в JSON.", u"day tomorrow week parity-weeks"},
    {Option::Schedule, u"schedule", u"ФАЙЛ", u"Читать этот файл расписания вместо указанного в настройках.",
        u"day tomorrow week ics pdf import sync"},
    {Option::From, u"from", u"ДАТА",
        u"Первый день выгрузки или импорта (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД; выгружаются годы с 2000 по 2500).",
        u"ics import sync"},
    {Option::To, u"to", u"ДАТА",
        u"Последний день выгрузки или импорта (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД; выгружаются годы с 2000 по 2500).",
        u"ics import sync"},
    {Option::Length, u"length", u"МИН", u"Длительность пары в минутах (без него из настроек, обычно 90).",
        u"ics sync day tomorrow week"},
    {Option::Remind, u"remind", u"МИН", u"Напоминание за 0, 5, 10, 15 или 30 минут до пары.", u"ics sync"},
    {Option::Out, u"out", u"ФАЙЛ", u"Файл расписания, который записывает --import.", u"import"},
    {Option::Force, u"force", nullptr, u"Заменить уже существующий файл --out.", u"import"},
    {Option::Caldav, u"caldav", u"URL", u"Адрес календаря CalDAV для этой синхронизации вместо сохранённого.",
        u"sync"},
    {Option::CaldavUser, u"caldav-user", u"ИМЯ",
        u"Имя пользователя на сервере календаря вместо сохранённого.", u"sync"},
}};

QDate Context::today() const
{
    return m_environment.time.now().date();
}

QDate Context::dateArgumentOrToday() const
{
    return m_hasArgument ? date(m_argument) : today();
}

QDate Context::date(const QString &text)
{
    // ДД.ММ.ГГГГ as a student writes it, or ГГГГ-ММ-ДД as scripts do. Read
    // by hand: a pattern compiled for one argument costs more than the rest
    // of the command.
    const QList<QStringView> dotted = QStringView(text).split(u'.');
    const QList<QStringView> iso = QStringView(text).split(u'-');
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
    const QDate date(year, month, day);
    if (!date.isValid())
        throw UsageError(u"«%1»: нет такой даты."_s.arg(text));
    return date;
}

int Context::number(const QString &text, int min, int max, const QString &what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw UsageError(u"«%1» не годится как %2: нужно целое число от %3 до %4."_s.arg(
            text, what, QString::number(min), QString::number(max)));
    return value;
}

QString Context::scheduleFile() const
{
    return isSet(Option::Schedule) ? value(Option::Schedule) : stored().scheduleFileName();
}

Schedule Context::schedule() const
{
    return Schedule::fromValues(schedulefile::read(scheduleFile()));
}

int Context::lessonLength() const
{
    if (isSet(Option::Length))
        return number(value(Option::Length), ProgramSettings::MinLessonLength,
            ProgramSettings::MaxLessonLength, u"длительность пары"_s);
    return stored().lessonLength();
}

} // namespace zlv::cli
