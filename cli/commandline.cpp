// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include "buildinfo.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "domain/timesource.h"
#include "exporters/printedpage.h"
#include "importer/calendarsource.h"
#include "language/russian.h"
#include "model/usererror.h"
#include "storage/settingslocation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

// Qt's own window-system arguments: whether each takes a value after it.
struct QtArgument
{
    // Without dashes, as optionName() returns it.
    QStringView name;
    bool takesValue;
};

// wanted() steps over the value of each entry marked true. A wrong mark makes it take that value
// for an argument of the program's own, or skip a real one.
constexpr QtArgument QtArguments[] = {{u"platform", true}, {u"platformpluginpath", true},
    {u"platformtheme", true}, {u"plugin", true}, {u"qwindowgeometry", true}, {u"qwindowicon", true},
    {u"qwindowtitle", true}, {u"session", true}, {u"display", true}, {u"geometry", true}, {u"style", true},
    {u"stylesheet", true}, {u"name", true}, {u"title", true}, {u"reverse", false}, {u"widgetcount", false},
    {u"nograb", false}, {u"dograb", false}, {u"sync", false}};

// The option's name without its dashes and any "=value": "--day=x" gives "day".
QStringView optionName(QStringView argument)
{
    // An argument without a dash has no option name; the empty view matches no entry of
    // QtArguments.
    if (!argument.startsWith(u'-'))
        return {};
    argument = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    // Without "=" indexOf() gives -1, and left() then returns the whole name.
    return argument.left(argument.indexOf(u'='));
}

const Command *commandNamed(QStringView name)
{
    const auto found = std::find_if(
        Commands.begin(), Commands.end(), [&](const Command &c) { return QStringView(c.name) == name; });
    return found == Commands.end() ? nullptr : &*found;
}

// The names the parser knows besides the table's: help and version.
constexpr std::array<QStringView, 6> BuiltInOptions {u"h", u"help", u"?", u"help-all", u"v", u"version"};

// Tells a value that begins with a dash from a real option: after "--day", "-2026-09-01" names
// nothing known and is a value, while "--json" is an option.
bool isOptionName(QStringView name)
{
    return commandNamed(name) || std::any_of(Modifiers.begin(), Modifiers.end(), [&](const Modifier &m) {
        return QStringView(m.name) == name;
    }) || std::find(std::begin(BuiltInOptions), std::end(BuiltInOptions), name) != std::end(BuiltInOptions);
}

// What the parser is given, and the value of a command that takes one when
// the parser could not be given it.
struct SplitArguments
{
    QStringList forParser;
    // Optional, so that the empty value of "--day=" stays different from no value.
    std::optional<QString> value;
};

// QCommandLineParser knows no optional values, so "--day=2026-09-01" is
// split in two and the value is read as the one positional argument. A value
// that starts with "-" ("--day -2026-09-01", "--parity-weeks -1") and names
// no option is the command's value too, kept from the parser, which would
// take it for options of one letter each.
SplitArguments splitOptionalValues(const QStringList &arguments)
{
    SplitArguments split;
    const Command *takesValue = nullptr; // the command just before, if it takes a value
    for (const QString &argument : arguments) {
        // Only the form with two dashes counts as a command here.
        const Command *command = argument.startsWith(u"--") ? commandNamed(optionName(argument)) : nullptr;
        const qsizetype equals = argument.indexOf(u'=');
        // Only the first such value is kept back; a bare "--" still goes to the parser, for which
        // it ends the options.
        if (takesValue && argument.startsWith(u'-') && argument != u"--"
            && !isOptionName(optionName(argument)) && !split.value) {
            split.value = argument;
        } else if (command && command->argument != Argument::File && command->argument != Argument::DateRow
            && command->argument != Argument::DateRowText && equals > 0) {
            split.forParser << argument.left(equals);
            split.value = argument.mid(equals + 1);
        } else {
            split.forParser << argument;
        }
        // Set anew for each argument, so only the one directly after the command can be its value.
        // With "=" the command already has it.
        takesValue = command && equals < 0
                && (command->argument == Argument::Date || command->argument == Argument::Count)
            ? command
            : nullptr;
    }
    return split;
}

QString helpDescription()
{
    return u"Расписание числителя и знаменателя. Без параметров открывается окно программы;\n"
           u"с параметрами работает без окон: печатает занятия или сохраняет выгрузки.\n"
           u"Пример: zelovarika --day 01.09.2026 --json"_s;
}

} // namespace

// True as soon as one argument is neither Qt's own nor the minimized option, a bare word included.
// "-platform offscreen" gives false, because the value is stepped over with its option; adding
// "--day" gives true.
bool wanted(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QStringView name = optionName(arguments[i]);
        if (name == QStringView(MinimizedOption) && arguments[i].startsWith(u"--"))
            continue;
        // "--sync" is ours; Qt's X11 "-sync" gives way to it.
        if (arguments[i].startsWith(u"--") && commandNamed(name))
            return true;
        const auto qt = std::find_if(std::begin(QtArguments), std::end(QtArguments),
            [&](const QtArgument &a) { return a.name == name; });
        if (qt == std::end(QtArguments))
            return true;
        // With "=" the value is in the same argument, and skipping the next one could hide a
        // command.
        if (qt->takesValue && !arguments[i].contains(u'='))
            ++i;
    }
    return false;
}

// Needs no application object, unlike QCoreApplication::arguments(), so it can serve before one is
// made.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// True when no command is given, and for the work that exec() can do only through its
// capabilities: printing, syncing and fetching a calendar feed. An import from anything that is
// not a feed address does not count.
bool needsWindowProgram(const QStringList &arguments)
{
    if (!wanted(arguments))
        return true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(u"--"))
            continue;
        const QStringView name = optionName(argument);
        if (name == u"pdf" || name == u"sync")
            return true;
        if (name != u"import")
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        // The source may follow "=" or be the next argument; value() gives an empty string when
        // "--import" comes last.
        const QString source = equals >= 0 ? argument.mid(equals + 1) : arguments.value(i + 1);
        if (import::feedAddress(source))
            return true;
    }
    return false;
}

// argc is a reference because the application object keeps referring to it for as long as it
// lives.
int exec(int &argc, char **argv, const Capabilities &capabilities)
{
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly);
    // Unbuffered, so that errors appear at once.
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    Output output(out, err);

    // Looked for in the raw arguments, because it decides which application object is made, and
    // the parser runs only after that.
    bool paints = false;
    for (int i = 1; i < argc; ++i)
        paints = paints || optionName(QString::fromLocal8Bit(argv[i])) == u"pdf";
    const print::Printing *printing = nullptr;
    // Outside a desktop session a GUI application would warn and leave a
    // runtime folder behind; one of its own goes with the run.
    std::optional<QTemporaryDir> runtimeFolder;
    // Declared after runtimeFolder and therefore destroyed before it: the folder must outlast the
    // application that uses it.
    std::unique_ptr<QCoreApplication> application;
    if (paints) {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtimeFolder.emplace();
            // If the folder could not be made, the variable stays unset and the run goes on.
            if (runtimeFolder->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
        }
        // Stays null without --pdf, even when printing is available, since the application made
        // then is a plain QCoreApplication.
        printing = capabilities.printing;
        if (!printing)
            return output.fail(u"печать недоступна."_s);
        application.reset(printing->makeApplication(argc, argv));
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QString::fromUtf16(buildinfo::ExecutableName));
    QCoreApplication::setApplicationVersion(QString::fromUtf16(buildinfo::Version));
    // The usage, and the parser's own errors, in Russian.
    useRussian();

    const SystemTimeSource time;
    const ExecutableSettingsLocation settings;
    import::FeedReader fetchFeed;
    if (capabilities.fetchFeed)
        fetchFeed = capabilities.fetchFeed;
    // Stays empty when the capabilities offer no sync.
    std::function<caldav::SyncOutcome(const caldav::SyncJob &)> syncCalendar;
    if (capabilities.sync)
        syncCalendar = capabilities.sync;
    // Taken from the application, which has already removed the arguments it handled itself. The
    // environment is built from objects of this function, which outlive the call.
    return run(QCoreApplication::arguments(), {time, settings, output, printing, fetchFeed, syncCalendar});
}

int run(const QStringList &arguments, const Environment &environment)
{
    Output &output = environment.output;
    QCommandLineParser parser;
    parser.setApplicationDescription(helpDescription());
    // Qt's own help option also lists "--help-all" as help with Qt's options,
    // which a command line on Qt Core has none of to show: it is taken as the
    // help, and not promised.
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Вывод справки по параметрам командной строки."_s);
    parser.addOption(help);
    QCommandLineOption helpAll(u"help-all"_s, u"Вывод справки по параметрам командной строки."_s);
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(helpAll);
    const QCommandLineOption version = parser.addVersionOption();
    // An option takes a value when its table row names one.
    const auto addOption
        = [&parser](const char16_t *name, const char16_t *description, const char16_t *valueName) {
              QCommandLineOption option(QString::fromUtf16(name), QString::fromUtf16(description));
              if (valueName)
                  option.setValueName(QString::fromUtf16(valueName));
              parser.addOption(option);
              return option;
          };
    // Kept in the order of Commands, so that one index finds both the table row and its option.
    QList<QCommandLineOption> commands;
    for (const Command &command : Commands)
        commands << addOption(command.name, command.description, command.valueName);
    QList<QCommandLineOption> modifiers;
    for (const Modifier &modifier : Modifiers) {
        // The modifiers are looked up by their enum value, so the table must list them in the
        // enum's order. Only builds with assertions check this.
        Q_ASSERT(static_cast<qsizetype>(modifier.option) == modifiers.size());
        modifiers << addOption(modifier.name, modifier.description, modifier.valueName);
    }
    // Registered so that the parser accepts and describes it; its result is dropped, as nothing
    // below asks for it.
    addOption(MinimizedOption,
        u"Без команды: открыть программу в области уведомлений, не показывая окна "
        u"(так её запускает вход в систему).",
        nullptr);
    // Only for the help text: the parser does not limit positional arguments, so their number is
    // checked below.
    parser.addPositionalArgument(u"ДАТА|N"_s,
        u"Дата после --day или --week, число недель после --parity-weeks, номер пары после даты --cancel, "
        u"--set-lesson и --restore."_s,
        u"[ДАТА|N]"_s);

    const SplitArguments split = splitOptionalValues(arguments);
    // parse() returns errors instead of ending the program as process() would, so they go out
    // through Output with ExitUsage.
    if (!parser.parse(split.forParser))
        return output.fail(parser.errorText() + u" Справка: zelovarika --help"_s, ExitUsage);
    // Help and version come before the choice of a command, so they work without one.
    if (parser.isSet(help) || parser.isSet(helpAll)) {
        output.bytes(parser.helpText().toUtf8());
        return ExitOk;
    }
    if (parser.isSet(version)) {
        output.line(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion());
        return ExitOk;
    }

    const Command *chosen = nullptr;
    const QCommandLineOption *chosenOption = nullptr;
    for (std::size_t i = 0; i < Commands.size(); ++i) {
        const Command &command = Commands[i];
        if (!parser.isSet(commands.at(static_cast<qsizetype>(i))))
            continue;
        // Two different commands are refused; the same one given twice passes.
        if (chosen)
            return output.fail(u"--%1 и --%2: по одной команде за раз."_s.arg(
                                   QString::fromUtf16(chosen->name), QString::fromUtf16(command.name)),
                ExitUsage);
        chosen = &command;
        chosenOption = &commands.at(static_cast<qsizetype>(i));
    }
    if (!chosen)
        return output.fail(
            u"нет команды: --day, --tomorrow, --week, --parity-weeks, --ics, --pdf, --import, --sync, "
            u"--cancel, --set-lesson, --restore, --changes или --homework (справка: zelovarika --help)."_s,
            ExitUsage);
    const QString chosenName = QString::fromUtf16(chosen->name);
    for (const Modifier &modifier : Modifiers) {
        const QString name = QString::fromUtf16(modifier.name);
        // The row's list of commands is split into whole words, since a plain search would find
        // "week" inside "parity-weeks".
        if (parser.isSet(modifiers.at(static_cast<qsizetype>(modifier.option)))
            && !QString::fromUtf16(modifier.commands).split(u' ').contains(chosenName))
            return output.fail(u"--%1 не применяется к --%2."_s.arg(name, chosenName), ExitUsage);
    }
    QStringList positional = parser.positionalArguments();
    if (split.value)
        positional.prepend(*split.value);
    // For DateRow the date is the option's own value, and the one positional argument is the
    // lesson's number.
    const bool takesArgument = chosen->argument == Argument::Date || chosen->argument == Argument::Count
        || chosen->argument == Argument::DateRow;
    const bool takesText = chosen->argument == Argument::DateRowText;
    // DateRowText allows two, the number and the text, so a text of several words must be quoted
    // to arrive as one argument. A missing argument of the Date and Count kinds is not refused
    // here; the command gets an empty list.
    if (positional.size() > (takesText ? 2 : takesArgument ? 1 : 0))
        return output.fail(u"лишний аргумент «%1»."_s.arg(positional.last()), ExitUsage);
    if ((chosen->argument == Argument::DateRow || takesText) && positional.isEmpty())
        return output.fail(u"--%1: после даты укажите номер пары."_s.arg(chosenName), ExitUsage);
    if (takesText && positional.size() < 2)
        return output.fail(u"--%1: после номера пары укажите текст задания."_s.arg(chosenName), ExitUsage);

    // Wrong arguments that only the command itself can notice end with ExitUsage, like those found
    // above, and a UserError ends with ExitFailure. Other exceptions pass on to the caller.
    try {
        return chosen->run(Context(parser, modifiers, *chosenOption, positional, environment));
    } catch (const UsageError &error) {
        return output.fail(error.message(), ExitUsage);
    } catch (const UserError &error) {
        return output.fail(error.message(), ExitFailure);
    }
}

} // namespace zlv::cli
