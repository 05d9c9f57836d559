// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"
#include "document/timetabledocument.h"
#include "domain/dayplan.h"
#include "model/usererror.h"
#include "storage/programsettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zlv::cli {

// The command line itself is wrong: a value that is no date or number, a
// range that cannot be exported.
class UsageError final : public UserError
{
public:
    using UserError::UserError;
};

// The options that qualify a command, in the order of the modifier table's rows.
enum class Option {
    Json,
    Schedule,
    From,
    To,
    Length,
    Remind,
    Out,
    Force,
    Caldav,
    CaldavUser,
    Calendar,
    InsecureHttp,
    Subject,
    Kind,
    Room,
    Start,
    Teacher,
    All,
    Tasks
};
inline constexpr std::size_t OptionCount = 19;

// What a command gets from the parsed line.
class Context final
{
public:
    // modifiers: the parser's option for each Option, in its order; command:
    // the option of the command being run.
    Context(const QCommandLineParser &parser, const QList<QCommandLineOption> &modifiers,
        const QCommandLineOption &command, const QStringList &arguments, const Environment &environment)
        : m_parser(parser)
        , m_modifiers(modifiers)
        , m_command(command)
        , m_arguments(arguments)
        , m_argument(arguments.value(0))
        , m_hasArgument(!arguments.isEmpty())
        , m_environment(environment)
        , m_stored(environment.settings)
        , m_timetable(environment.settings)
    { }

    Output &output() const { return m_environment.output; }
    const SettingsLocation &settings() const { return m_environment.settings; }
    // The settings as the command reads them: the file read once for it all.
    const ProgramSettings &stored() const { return m_stored; }
    const print::Printing *printing() const { return m_environment.printing; }
    const import::FeedReader &fetchFeed() const { return m_environment.fetchFeed; }
    const std::function<caldav::SyncOutcome(const caldav::SyncJob &)> &syncCalendar() const
    {
        return m_environment.syncCalendar;
    }
    QDate today() const;
    bool isSet(Option option) const { return m_parser.isSet(modifier(option)); }
    QString value(Option option) const { return m_parser.value(modifier(option)); }
    // The value written with the command itself ("--ics FILE").
    QString commandValue() const { return m_parser.value(m_command); }
    // The value after a command that takes one ("--day 2026-09-01"); empty when none.
    const QString &argument() const { return m_argument; }
    // Whether a value was written, even an empty one ("--day=").
    bool hasArgument() const { return m_hasArgument; }
    // Every value after the command ("--homework-set ДАТА N ТЕКСТ": N and ТЕКСТ).
    const QStringList &arguments() const { return m_arguments; }

    // A date written ДД.ММ.ГГГГ or ГГГГ-ММ-ДД; throws UsageError on a text that
    // is no date, telling a date that does not exist (31.02.2027) apart.
    static QDate date(const QString &text);
    // The date written after the command, or today when none is; an empty
    // one ("--day=") is no date.
    QDate dateArgumentOrToday() const;
    static int number(const QString &text, int min, int max, const QString &what);

    // The schedule named by --schedule, else the one in the settings.
    QString scheduleFile() const;
    // That file as the timetable in use, read at the first ask; throws
    // UserError when it cannot be read. The commands that change a date
    // write its database through it.
    TimetableDocument &timetable() const;
    const Schedule &schedule() const { return timetable().schedule(); }
    int lessonLength() const; // --length, else the stored length

private:
    const QCommandLineOption &modifier(Option option) const
    {
        return m_modifiers.at(static_cast<qsizetype>(option));
    }

    const QCommandLineParser &m_parser;
    const QList<QCommandLineOption> &m_modifiers;
    const QCommandLineOption &m_command;
    QStringList m_arguments;
    QString m_argument;
    bool m_hasArgument = false;
    const Environment &m_environment;
    ProgramSettings m_stored;
    mutable TimetableDocument m_timetable;
    mutable bool m_timetableRead = false;
};

// The value a command takes after it, when it takes one: DateRow is a date
// written with the command and a lesson's number after it ("--cancel
// 12.03.2027 2"), DateRowText a text after the number.
enum class Argument { None, Date, Count, File, DateRow, DateRowText };

struct Command
{
    const char16_t *name;
    Argument argument;
    const char16_t *valueName;
    const char16_t *description;
    int (*run)(const Context &);
};

extern const std::array<Command, 16> Commands;

// Options that qualify a command, with the commands they apply to.
struct Modifier
{
    Option option;
    const char16_t *name;
    const char16_t *valueName; // nullptr: a flag
    const char16_t *description;
    const char16_t *commands; // the names of the commands it applies to, blank-separated
};

extern const std::array<Modifier, OptionCount> Modifiers;

} // namespace zlv::cli
