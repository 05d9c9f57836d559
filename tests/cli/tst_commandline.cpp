// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/syncnow.h"
#include "cli/commandline.h"
#include "cli/output.h"
#include "importer/feedsource.h"
#include "print/timetableprint.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/fakes.h"
#include "support/sampletimetable.h"
#include "support/termfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Two lesson rows shown; Monday has a lesson in each week, the rest is empty.
void writeSchedule(const test::Sandbox &sandbox, const QString &name = u"zlv.zlv"_s)
{
    // Arguments are week type, day, row. Type 1 is the numerator week and type 2 the denominator.
    // Row 2 of the first Monday holds only a dash and must count as empty, while the Saturday of
    // type 2 has a lesson in row 2 alone, so its output starts with number 2.
    ScheduleValues values;
    test::setLesson(values, 1, 1, 1, {u"Математика"_s, u"лекция"_s, u"101"_s});
    test::setLesson(values, 1, 1, 2, {u"-"_s, QString(), QString()});
    test::setLesson(values, 2, 1, 1, {u"Физика"_s, u"практика"_s, u"-"_s});
    test::setLesson(values, 2, 6, 2, {u"Химия"_s, u"лаб."_s, u"3"_s});
    values[startTimeValueIndex(1)] = u"8:30"_s;
    // One time is written with a colon and one with a dot. Both have to be understood, and the
    // text output repeats them as written.
    values[startTimeValueIndex(2)] = u"10.10"_s;
    schedulefile::write(sandbox.path(name), values);
}

// The sandbox's files and their contents, to see that nothing changed.
QMap<QString, QByteArray> filesOf(const test::Sandbox &sandbox)
{
    QMap<QString, QByteArray> files;
    // Folders and hidden files are not listed. A link to a file is, with the contents it leads to.
    for (const QString &name : QDir(sandbox.path(QString())).entryList(QDir::Files))
        files[name] = sandbox.read(name);
    return files;
}

// The result of one command, whether it ran inside the test or as a separate program.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

Run run(test::Sandbox &sandbox, const QStringList &arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    cli::Output output(out, err);
    Run result;
    result.code = cli::run(QStringList {u"zelovarika"_s} + arguments,
        {sandbox.time, sandbox.settings, output, &print::guiPrinting(), import::fetchFeed, caldav::syncNow});
    result.out = QString::fromUtf8(out.data());
    result.err = QString::fromUtf8(err.data());
    return result;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void textOutput_data();
    void textOutput();
    void jsonOutput();
    void term_everyCommandFollowsIt_data();
    void term_everyCommandFollowsIt();
    void term_jsonNamesTheReplacementAndIcsTheTerm();
    void badInput_oneLineNonZeroAndFilesUntouched_data();
    void badInput_oneLineNonZeroAndFilesUntouched();
    void exports_writeOnlyTheFileAskedFor();
    void plantedLink_refusedForEveryTarget_data();
    void plantedLink_refusedForEveryTarget();
    void dateChanges_madeListedAndTakenBack();
    void homework_setDoneListedRemoved();
    void helpAll_isTheHelp();
    void import_readsBackWhatTheExportWrote();
    void import_keepsWeeksTeachersAndChanges_andDayShowsThem();
    void wanted_data();
    void wanted();
    void program_answersWithoutDisplayAndWritesNoSettings();
};

void CommandLineTest::textOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("output");

    // Both weeks used here begin on a Monday: 1 September 2025 has type 2 (Физика) and 8 September
    // type 1 (Математика). A wrong week type therefore shows as the wrong subject.
    const QDate monday(2025, 9, 8); // numerator under the built-in rule
    QTest::newRow("--day: today") << QStringList {u"--day"_s} << monday
                                  << u"Понедельник, 08.09.2025, числитель\n"
                                     u"1\t8:30\tМатематика\tлекция\t101\n"_s;
    QTest::newRow("--day DATE: a denominator Monday") << QStringList {u"--day"_s, u"2025-09-01"_s} << monday
                                                      << u"Понедельник, 01.09.2025, знаменатель\n"
                                                         u"1\t8:30\tФизика\tпрактика\t-\n"_s;
    // The day may have one digit in this form. badInput_oneLineNonZeroAndFilesUntouched_data() has
    // the other side: a month of one digit in ГГГГ-ММ-ДД is refused.
    QTest::newRow("--day ДД.ММ.ГГГГ: a day without lessons") << QStringList {
        u"--day"_s, u"2.09.2025"_s} << monday << u"Вторник, 02.09.2025, знаменатель\nЗанятий нет\n"_s;
    // The date only picks the week. Saturday the 6th gives Monday the 1st to Saturday the 6th;
    // days without lessons keep their heading and Sunday is not listed.
    QTest::newRow("--week=ДД.ММ.ГГГГ")
        << QStringList {u"--week=06.09.2025"_s} << monday
        << u"Понедельник, 01.09.2025, знаменатель\n1\t8:30\tФизика\tпрактика\t-\n\n"
           u"Вторник, 02.09.2025, знаменатель\nЗанятий нет\n\n"
           u"Среда, 03.09.2025, знаменатель\nЗанятий нет\n\n"
           u"Четверг, 04.09.2025, знаменатель\nЗанятий нет\n\n"
           u"Пятница, 05.09.2025, знаменатель\nЗанятий нет\n\n"
           u"Суббота, 06.09.2025, знаменатель\n2\t10.10\tХимия\tлаб.\t3\n"_s;
    // After "--" the date is a plain argument, and --day still has to take it as its own.
    QTest::newRow("--day -- DATE: the end of the options, not a value") << QStringList {u"--day"_s, u"--"_s,
        u"2025-09-07"_s} << monday << u"Воскресенье, 07.09.2025, знаменатель\nВыходной!!!\n"_s;
    QTest::newRow("--day=DATE: a Sunday") << QStringList {u"--day=2025-09-07"_s} << monday
                                          << u"Воскресенье, 07.09.2025, знаменатель\nВыходной!!!\n"_s;
    // Sunday the 7th ends a week of type 2, and the next day already belongs to type 1. Taking the
    // type from today would print Физика here.
    QTest::newRow("--tomorrow on a Sunday: Monday of the other parity")
        << QStringList {u"--tomorrow"_s} << QDate(2025, 9, 7)
        << u"Понедельник, 08.09.2025, числитель\n1\t8:30\tМатематика\tлекция\t101\n"_s;
    QTest::newRow("--tomorrow on a Saturday: the day off in today's parity") << QStringList {
        u"--tomorrow"_s} << QDate(2025, 9, 6) << u"Воскресенье, 07.09.2025, знаменатель\nВыходной!!!\n"_s;
    // One week can have two types: this one turns on its Sunday, 1 February, and the line names
    // both. The next Monday turns it again, so the list goes on with "числитель".
    QTest::newRow("--parity-weeks 3: the type turns on Sunday 1 Feb")
        << QStringList {u"--parity-weeks"_s, u"3"_s} << QDate(2026, 1, 28)
        << u"26.01–01.02 числитель, с 01.02 знаменатель\n02.02–08.02 числитель\n09.02–15.02 знаменатель\n"_s;
    // --day has no value here, as another option follows it, so it means today, Saturday the 6th.
    QTest::newRow("--schedule FILE") << QStringList {u"--day"_s, u"--schedule"_s, u"other.zlv"_s}
                                     << QDate(2025, 9, 6)
                                     << u"Суббота, 06.09.2025, знаменатель\n2\t10.10\tХимия\tлаб.\t3\n"_s;
}

void CommandLineTest::textOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QDate, today);
    QFETCH(QString, output);

    test::Sandbox sandbox;
    writeSchedule(sandbox);
    writeSchedule(sandbox, u"other.zlv"_s);
    // The sheet has six rows, but only two are in use. This writes the sandbox's settings file,
    // which the command then reads.
    ProgramSettings(sandbox.settings).setLessonsPerDay(2);
    sandbox.time.set(QDateTime(today, QTime(7, 0)));
    // Preparing the sandbox uses the settings too. The counter starts again here so that the check
    // below counts the command alone.
    sandbox.settings.asked = 0;
    const Run result = run(sandbox, arguments);
    // Checked before the status, so that a command that went wrong shows its message in the test
    // log.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);
    QCOMPARE(result.out, output);
    QCOMPARE(sandbox.settings.asked, 1); // the settings file read once for the whole command
}

void CommandLineTest::jsonOutput()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    ProgramSettings(sandbox.settings).setLessonsPerDay(2);
    sandbox.time.set(QDateTime(QDate(2025, 9, 3), QTime(7, 0)));

    const Run day = run(sandbox, {u"--day"_s, u"2025-09-01"_s, u"--json"_s, u"--length"_s, u"45"_s});
    QCOMPARE(day.code, 0);
    const QJsonObject object = QJsonDocument::fromJson(day.out.toUtf8()).object();
    QCOMPARE(object.value(u"date"_s).toString(), u"2025-09-01"_s);
    QCOMPARE(object.value(u"parity"_s).toInt(), 2);
    QCOMPARE(object.value(u"parityWord"_s).toString(), u"знаменатель"_s);
    QCOMPARE(object.value(u"dayOff"_s).toBool(), false);
    const QJsonArray lessons = object.value(u"lessons"_s).toArray();
    QCOMPARE(lessons.size(), 1); // the empty second row is no lesson
    QCOMPARE(lessons[0].toObject(),
        (QJsonObject {{u"number"_s, 1}, {u"start"_s, u"08:30"_s}, {u"end"_s, u"09:15"_s},
            {u"startText"_s, u"8:30"_s}, {u"subject"_s, u"Физика"_s}, {u"kind"_s, u"практика"_s},
            {u"room"_s, QString()}, {u"teacher"_s, QJsonValue()}, {u"weeks"_s, QJsonValue()},
            {u"change"_s, QJsonValue()}, {u"homework"_s, QJsonValue()}}));

    const Run week = run(sandbox, {u"--week"_s, u"--json"_s});
    const QJsonArray days = QJsonDocument::fromJson(week.out.toUtf8()).array();
    QStringList dates;
    for (const QJsonValue &d : days)
        dates << d.toObject().value(u"date"_s).toString();
    QCOMPARE(dates,
        (QStringList {u"2025-09-01"_s, u"2025-09-02"_s, u"2025-09-03"_s, u"2025-09-04"_s, u"2025-09-05"_s,
            u"2025-09-06"_s}));

    const Run weeks = run(sandbox, {u"--parity-weeks"_s, u"--json"_s});
    const QJsonArray list = QJsonDocument::fromJson(weeks.out.toUtf8()).array();
    QCOMPARE(list.size(), 10);
    QCOMPARE(list[0].toObject().value(u"monday"_s).toString(), u"2025-09-01"_s);
    QCOMPARE(list[0].toObject().value(u"text"_s).toString(), u"01.09–07.09 знаменатель"_s);
}

void CommandLineTest::term_everyCommandFollowsIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("output");

    const QDate wednesday(2027, 11, 3);
    QTest::newRow("--day: a moved Saturday")
        << QStringList {u"--day"_s, u"2027-11-06"_s} << wednesday
        << u"Суббота, 06.11.2027, знаменатель\n"
           u"Перенос: по расписанию понедельника, знаменатель; по календарю — числитель\n"
           u"1\t8:30\tФизика\tпрактика\t-\n"_s;
    QTest::newRow("--day: a holiday")
        << QStringList {u"--day=2027-11-04"_s} << wednesday
        << u"Четверг, 04.11.2027, числитель\nВыходной по календарю переносов и праздников\nВыходной!!!\n"_s;
    QTest::newRow("--day: after the term") << QStringList {u"--day"_s, u"2027-12-31"_s} << wednesday
                                           << u"Пятница, 31.12.2027, числитель\nКаникулы\n"_s;
    QTest::newRow("--tomorrow on Sunday before a Monday off")
        << QStringList {u"--tomorrow"_s} << QDate(2027, 11, 7)
        << u"Понедельник, 08.11.2027, знаменатель\nВыходной по календарю переносов и праздников\n"
           u"Выходной!!!\n"_s;
    QTest::newRow("--parity-weeks: replaced dates under their weeks")
        << QStringList {u"--parity-weeks"_s, u"2"_s} << wednesday
        << u"01.11–07.11 числитель\n  04.11 выходной\n  06.11 понедельник, знаменатель\n"
           u"08.11–14.11 знаменатель\n  08.11 выходной\n  13.11 вторник, знаменатель\n"_s;
}

void CommandLineTest::term_everyCommandFollowsIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QDate, today);
    QFETCH(QString, output);

    test::Sandbox sandbox;
    writeSchedule(sandbox);
    // The file is written whole, so it has to come before setLessonsPerDay(): the other way round
    // the number of rows would be lost.
    sandbox.write(u"zlv1.ini"_s, test::termSettingsFile());
    ProgramSettings(sandbox.settings).setLessonsPerDay(2);
    sandbox.time.set(QDateTime(today, QTime(7, 0)));
    sandbox.settings.asked = 0;
    const Run result = run(sandbox, arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);
    QCOMPARE(result.out, output);
    QCOMPARE(sandbox.settings.asked, 1); // the settings file read once for the whole command
}

void CommandLineTest::term_jsonNamesTheReplacementAndIcsTheTerm()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    sandbox.write(u"zlv1.ini"_s, test::termSettingsFile());
    sandbox.time.set(QDateTime(QDate(2027, 11, 3), QTime(7, 0)));

    const QJsonObject moved
        = QJsonDocument::fromJson(run(sandbox, {u"--day"_s, u"2027-11-06"_s, u"--json"_s}).out.toUtf8())
              .object();
    QCOMPARE(moved.value(u"parity"_s).toInt(), 2); // the week of the plan shown
    QCOMPARE(moved.value(u"calendarParity"_s).toInt(), 1); // the week's own type
    QCOMPARE(moved.value(u"dayOffKind"_s), QJsonValue());
    QCOMPARE(moved.value(u"dayOff"_s).toBool(), false);
    QCOMPARE(moved.value(u"replacement"_s).toObject(),
        (QJsonObject {{u"date"_s, u"2027-11-06"_s}, {u"dayOff"_s, false}, {u"day"_s, 1},
            {u"dayName"_s, u"понедельник"_s}, {u"parity"_s, 2}, {u"parityWord"_s, u"знаменатель"_s},
            {u"text"_s, u"понедельник, знаменатель"_s}}));
    QCOMPARE(
        moved.value(u"lessons"_s).toArray().first().toObject().value(u"subject"_s).toString(), u"Физика"_s);

    const QJsonObject plain
        = QJsonDocument::fromJson(run(sandbox, {u"--day"_s, u"2027-11-05"_s, u"--json"_s}).out.toUtf8())
              .object();
    QVERIFY(plain.value(u"replacement"_s).isNull());
    QCOMPARE(plain.value(u"holidays"_s).toBool(), false);

    // Without --from and --to the term: its first Monday is 6 September, its last 27 December.
    QCOMPARE(run(sandbox, {u"--ics"_s, u"term.ics"_s}).code, 0);
    const QByteArray ics = sandbox.read(u"term.ics"_s);
    QVERIFY(ics.contains("20270906T083000"));
    QVERIFY(ics.contains("20271227T083000"));
    QVERIFY(!ics.contains("20270830T"));
    QVERIFY(!ics.contains("20280103T"));
}

void CommandLineTest::badInput_oneLineNonZeroAndFilesUntouched_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error"); // a part of the one line

    QTest::newRow("unknown option") << QStringList {u"--frobnicate"_s} << 2 << u"frobnicate"_s;
    QTest::newRow("no command") << QStringList {u"--json"_s} << 2 << u"нет команды"_s;
    QTest::newRow("two commands") << QStringList {u"--day"_s, u"--week"_s} << 2 << u"по одной команде"_s;
    QTest::newRow("no such date") << QStringList {u"--day"_s, u"2025-02-30"_s} << 2
                                  << u"«2025-02-30»: нет такой даты."_s;
    QTest::newRow("no such date, written ДД.ММ.ГГГГ") << QStringList {u"--ics"_s, u"term.ics"_s, u"--from"_s,
        u"31.02.2027"_s} << 2 << u"«31.02.2027»: нет такой даты."_s;
    QTest::newRow("a word for a date") << QStringList {
        u"--week=завтра"_s} << 2 << u"«завтра» — не дата; дата пишется как 01.09.2026 или 2026-09-01."_s;
    QTest::newRow("a date in another order")
        << QStringList {u"--day"_s, u"09/01/2026"_s} << 2 << u"не дата"_s;
    QTest::newRow("a month of one digit, written ГГГГ-ММ-ДД")
        << QStringList {u"--day"_s, u"2027-3-02"_s} << 2 << u"«2027-3-02» — не дата"_s;
    QTest::newRow("a year of two digits")
        << QStringList {u"--day"_s, u"02.03.27"_s} << 2 << u"«02.03.27» — не дата"_s;
    QTest::newRow("digits of another script")
        << QStringList {u"--day"_s, u"02.03.٢٠٢٧"_s} << 2 << u"«02.03.٢٠٢٧» — не дата"_s;
    QTest::newRow("value after a command that takes none")
        << QStringList {u"--tomorrow"_s, u"2025-09-01"_s} << 2 << u"лишний аргумент «2025-09-01»"_s;
    QTest::newRow("option of another command")
        << QStringList {u"--day"_s, u"--from"_s, u"2025-09-01"_s} << 2 << u"--from не применяется к --day"_s;
    QTest::newRow("no weeks") << QStringList {u"--parity-weeks"_s, u"0"_s} << 2 << u"от 1 до 520"_s;
    QTest::newRow("a date that starts with a dash")
        << QStringList {u"--day"_s, u"-2026-09-01"_s} << 2 << u"«-2026-09-01» — не дата"_s;
    QTest::newRow("a dash alone for a date") << QStringList {u"--week"_s, u"-"_s} << 2 << u"«-» — не дата"_s;
    QTest::newRow("a negative count")
        << QStringList {u"--parity-weeks"_s, u"-1"_s} << 2 << u"«-1» не годится как число недель"_s;
    QTest::newRow("an empty --day=") << QStringList {u"--day="_s} << 2 << u"«» — не дата"_s;
    QTest::newRow("an empty --parity-weeks=")
        << QStringList {u"--parity-weeks="_s, u"--json"_s} << 2 << u"«» не годится"_s;
    QTest::newRow("a dash value and a date")
        << QStringList {u"--day"_s, u"-1"_s, u"2026-09-01"_s} << 2 << u"лишний аргумент"_s;
    QTest::newRow("--ics without a file") << QStringList {u"--ics"_s} << 2 << u"ics"_s;
    QTest::newRow("--to before --from")
        << QStringList {u"--ics"_s, u"term.ics"_s, u"--from"_s, u"2025-09-10"_s, u"--to"_s, u"2025-09-01"_s}
        << 2 << u"Дата «По» раньше даты «С»."_s;
    QTest::newRow("--sync with no calendar chosen")
        << QStringList {u"--sync"_s} << 2 << u"не задан календарь: укажите --caldav"_s;
    QTest::newRow("--caldav that is no web address") << QStringList {u"--sync"_s, u"--caldav"_s,
        u"ftp://127.0.0.1/cal/"_s} << 2 << u"не адрес календаря"_s;
    QTest::newRow("--caldav with a password in it, never shown") << QStringList {u"--sync"_s, u"--caldav"_s,
        u"ftp://alice:secret@127.0.0.1/cal/"_s} << 2 << u"«ftp://127.0.0.1/cal/» — не адрес календаря"_s;
    QTest::newRow("plain http not allowed")
        << QStringList {u"--sync"_s, u"--caldav"_s, u"http://alice:secret@127.0.0.1/cal/"_s} << 2
        << u"адрес «http://127.0.0.1/cal/» без шифрования (http://): пароль и расписание пошли бы по сети "
           u"открытым текстом. Укажите адрес https:// или, если это ваша сеть, добавьте --insecure-http."_s;
    QTest::newRow("--tasks on another server than the calendar")
        << QStringList {u"--sync"_s, u"--caldav"_s, u"https://127.0.0.1/cal/"_s, u"--tasks"_s,
               u"https://alice:secret@127.0.0.2/tasks/"_s}
        << 2
        << u"--tasks: «https://127.0.0.2/tasks/» — не адрес списка задач на сервере календаря «127.0.0.1»."_s;
    QTest::newRow("--tasks without --sync") << QStringList {u"--day"_s, u"--tasks"_s,
        u"https://127.0.0.1/t/"_s} << 2 << u"--tasks не применяется к --day"_s;
    QTest::newRow("--cancel without the lesson's number")
        << QStringList {u"--cancel"_s, u"2025-09-08"_s} << 2 << u"--cancel: после даты укажите номер пары."_s;
    QTest::newRow("--cancel of a seventh lesson")
        << QStringList {u"--cancel"_s, u"2025-09-08"_s, u"7"_s} << 2 << u"«7» не годится как номер пары"_s;
    QTest::newRow("--cancel of an empty row")
        << QStringList {u"--cancel"_s, u"2025-09-08"_s, u"2"_s} << 1 << u"08.09.2025 в паре 2 занятия нет."_s;
    QTest::newRow("--cancel on a Sunday")
        << QStringList {u"--cancel"_s, u"2025-09-07"_s, u"1"_s} << 1 << u"07.09.2025 — выходной."_s;
    QTest::newRow("--set-lesson with nothing to set")
        << QStringList {u"--set-lesson"_s, u"2025-09-08"_s, u"1"_s} << 2 << u"укажите, что меняется"_s;
    QTest::newRow("--set-lesson of an empty row without a subject") << QStringList {u"--set-lesson"_s,
        u"2025-09-08"_s, u"2"_s, u"--room"_s, u"5"_s} << 2 << u"в этой паре нет занятия; укажите --subject"_s;
    QTest::newRow("--set-lesson at no time") << QStringList {u"--set-lesson"_s, u"2025-09-08"_s, u"1"_s,
        u"--start"_s, u"утром"_s} << 2 << u"«утром» — не время начала"_s;
    QTest::newRow("--restore with nothing changed")
        << QStringList {u"--restore"_s, u"2025-09-08"_s, u"1"_s} << 1 << u"менять нечего"_s;
    QTest::newRow("--homework-set without a text") << QStringList {u"--homework-set"_s, u"2025-09-08"_s,
        u"1"_s} << 2 << u"после номера пары укажите текст задания"_s;
    QTest::newRow("--homework-set on an empty row") << QStringList {u"--homework-set"_s, u"2025-09-08"_s,
        u"2"_s, u"упр. 1"_s} << 1 << u"08.09.2025 в паре 2 занятия нет."_s;
    QTest::newRow("--homework-done with none set") << QStringList {u"--homework-done"_s, u"2025-09-08"_s,
        u"1"_s} << 1 << u"08.09.2025, пара 1: задания нет."_s;
    QTest::newRow("--all without --homework")
        << QStringList {u"--day"_s, u"--all"_s} << 2 << u"--all не применяется к --day"_s;
    QTest::newRow("--room without --set-lesson")
        << QStringList {u"--day"_s, u"--room"_s, u"5"_s} << 2 << u"--room не применяется к --day"_s;
    QTest::newRow("--calendar without --sync") << QStringList {u"--day"_s, u"--calendar"_s, u"Учёба"_s} << 2
                                               << u"--calendar не применяется к --day"_s;
    QTest::newRow("--caldav-user without --sync") << QStringList {u"--day"_s, u"--caldav-user"_s, u"alice"_s}
                                                  << 2 << u"--caldav-user не применяется к --day"_s;
    QTest::newRow("a year past the calendar's")
        << QStringList {u"--ics"_s, u"term.ics"_s, u"--from"_s, u"3001-01-01"_s, u"--to"_s, u"3001-01-31"_s}
        << 2 << u"Выгружаются даты с 2000 по 2500 год."_s;
    QTest::newRow("a reminder not offered")
        << QStringList {u"--ics"_s, u"term.ics"_s, u"--remind"_s, u"7"_s} << 2 << u"0, 5, 10, 15 или 30"_s;
    QTest::newRow("a lesson too short")
        << QStringList {u"--ics"_s, u"term.ics"_s, u"--length"_s, u"5"_s} << 2 << u"от 10 до 240"_s;
    QTest::newRow("missing schedule file")
        << QStringList {u"--day"_s, u"--schedule"_s, u"missing.zlv"_s} << 1 << u"«missing.zlv»"_s;
    QTest::newRow("schedule that is a folder")
        << QStringList {u"--pdf"_s, u"sheet.pdf"_s, u"--schedule"_s, u"."_s} << 1 << u"«.»"_s;
    QTest::newRow("unwritable output")
        << QStringList {u"--ics"_s, u"no folder/term.ics"_s} << 1 << u"Не удалось записать файл"_s;
    QTest::newRow("output in a folder that takes no files")
        << QStringList {u"--ics"_s, u"/proc/x.ics"_s} << 1
        << u"Не удалось записать файл «/proc/x.ics»: в папке «/proc» нельзя создавать файлы"_s;
    QTest::newRow("output that is a folder")
        << QStringList {u"--pdf"_s, u"."_s} << 1 << u"Не удалось записать файл «.»"_s;
    QTest::newRow("read-only output, for root too")
        << QStringList {u"--ics"_s, u"readonly.ics"_s} << 1 << u"файл защищён от записи"_s;

    // The settings name "term.zlv" as the schedule file.
    QTest::newRow("--pdf over the schedule file in use") << QStringList {
        u"--pdf"_s, u"term.zlv"_s} << 1 << u"«term.zlv»: это файл расписания, открытый в программе"_s;
    QTest::newRow("--ics over the schedule file named by --schedule") << QStringList {u"--ics"_s,
        u"./zlv.zlv"_s, u"--schedule"_s, u"zlv.zlv"_s} << 1 << u"открытый в программе"_s;
    QTest::newRow("--ics over zlv.zlv in the current folder")
        << QStringList {u"--ics"_s, u"zlv.zlv"_s} << 1 << u"файл расписания по умолчанию"_s;
    QTest::newRow("--pdf over the settings file")
        << QStringList {u"--pdf"_s, u"zlv1.ini"_s} << 1 << u"файл настроек программы"_s;
    QTest::newRow("--ics over a link to the schedule file")
        << QStringList {u"--ics"_s, u"link.ics"_s} << 1 << u"это ссылка на файл расписания по умолчанию"_s;
    QTest::newRow("--ics over a hard link to the settings file")
        << QStringList {u"--ics"_s, u"hard.ics"_s} << 1 << u"файл настроек программы"_s;
    QTest::newRow("--import without --out")
        << QStringList {u"--import"_s, u"group.ics"_s} << 2 << u"укажите --out"_s;
    QTest::newRow("--import onto the schedule in use, even with --force")
        << QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"term.zlv"_s, u"--force"_s} << 1
        << u"«term.zlv»: это файл расписания, открытый в программе"_s;
    QTest::newRow("--import onto the settings file") << QStringList {u"--import"_s, u"group.ics"_s,
        u"--out"_s, u"zlv1.ini"_s, u"--force"_s} << 1 << u"файл настроек программы"_s;
    QTest::newRow("--import over an existing file")
        << QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"."_s} << 1 << u"добавьте --force"_s;
    QTest::newRow("--import onto a link that leads nowhere yet")
        << QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"dangling.zlv"_s} << 1
        << u"Файл «dangling.zlv» уже есть; чтобы заменить его, добавьте --force."_s;
    QTest::newRow("--import of a missing file") << QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s,
        u"new.zlv"_s} << 1 << u"Не удалось прочитать календарь «group.ics»"_s;
    QTest::newRow("--import of what is no calendar") << QStringList {u"--import"_s, u"zlv.zlv"_s, u"--out"_s,
        u"new.zlv"_s} << 1 << u"не календарь iCalendar"_s;
    QTest::newRow("--import from an address nobody answers")
        << QStringList {u"--import"_s, u"http://127.0.0.1:1/group.ics"_s, u"--out"_s, u"new.zlv"_s} << 1
        << u"Не удалось загрузить календарь «http://127.0.0.1:1/group.ics»"_s;
}

void CommandLineTest::badInput_oneLineNonZeroAndFilesUntouched()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, error);

    test::Sandbox sandbox;
    writeSchedule(sandbox);
    writeSchedule(sandbox, u"term.zlv"_s);
    sandbox.write(u"zlv1.ini"_s, "[options]\r\nfname=term.zlv\r\n");
    QVERIFY(QFile::link(sandbox.path(u"zlv.zlv"_s), sandbox.path(u"link.ics"_s)));
    QVERIFY(QFile::link(sandbox.path(u"later.zlv"_s), sandbox.path(u"dangling.zlv"_s)));
    QCOMPARE(::link(QFile::encodeName(sandbox.settingsPath()).constData(),
                 QFile::encodeName(sandbox.path(u"hard.ics"_s)).constData()),
        0);
    sandbox.write(u"readonly.ics"_s, "old");
    QVERIFY(QFile::setPermissions(sandbox.path(u"readonly.ics"_s), QFile::ReadOwner | QFile::ReadGroup));
    const QMap<QString, QByteArray> before = filesOf(sandbox);
    const Run result = run(sandbox, arguments);
    QCOMPARE(result.code, code);
    QCOMPARE(result.out, QString());
    QVERIFY2(
        result.err.startsWith(u"zelovarika: "_s) && result.err.count(u'\n') == 1, qPrintable(result.err));
    QVERIFY2(result.err.contains(error), qPrintable(result.err));
    QCOMPARE(filesOf(sandbox), before);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(sandbox.path(u"readonly.ics"_s)).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0440));
    QVERIFY(QFileInfo(sandbox.path(u"link.ics"_s)).isSymLink());
}

void CommandLineTest::exports_writeOnlyTheFileAskedFor()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    sandbox.time.set(QDateTime(QDate(2025, 9, 3), QTime(7, 0)));
    const QMap<QString, QByteArray> before = filesOf(sandbox);

    // Only the end is given. The export still reaches back before today, Wednesday the 3rd, to the
    // lesson of Monday the 1st.
    const Run ics
        = run(sandbox, {u"--ics"_s, u"term.ics"_s, u"--to"_s, u"2025-09-14"_s, u"--remind"_s, u"30"_s});
    QCOMPARE(ics.code, 0);
    QCOMPARE(ics.err, QString());
    const QByteArray calendar = sandbox.read(u"term.ics"_s);
    QVERIFY(calendar.startsWith("BEGIN:VCALENDAR"));
    // Физика on the 1st, Химия on the 6th, Математика on the 8th. Saturday the 13th is in a week
    // of type 1 and has no lesson.
    QCOMPARE(calendar.count("BEGIN:VEVENT"), 3); // Mondays 1 and 8 Sep, Saturday 6 Sep
    QVERIFY(calendar.contains("DTSTART;TZID="));
    QVERIFY(calendar.contains("TRIGGER:-PT30M"));

    const Run pdf = run(sandbox, {u"--pdf"_s, u"sheet.pdf"_s});
    QCOMPARE(pdf.code, 0);
    QVERIFY(sandbox.read(u"sheet.pdf"_s).startsWith("%PDF-"));

    // With the two files asked for taken out, the folder has to be as before: no settings written
    // and no temporary file left.
    QMap<QString, QByteArray> after = filesOf(sandbox);
    after.remove(u"term.ics"_s);
    after.remove(u"sheet.pdf"_s);
    QCOMPARE(after, before);

    // A start time that cannot be read is told, and the rest is exported.
    ScheduleValues values = schedulefile::read(sandbox.path(u"zlv.zlv"_s));
    // Row 1 holds both Monday lessons, so without its time only Химия on Saturday, in row 2, is
    // left to export.
    values[startTimeValueIndex(1)] = u"утро"_s;
    schedulefile::write(sandbox.path(u"zlv.zlv"_s), values);
    const Run unread = run(sandbox, {u"--ics"_s, u"term.ics"_s, u"--to"_s, u"2025-09-14"_s});
    // An unreadable time is a notice on the error output and not a failure. The run also writes
    // over the term.ics made above: --ics needs no --force, unlike --import.
    QCOMPARE(unread.code, 0);
    QVERIFY2(unread.err.contains(u"пара 1 «утро»"_s), qPrintable(unread.err));
    QCOMPARE(sandbox.read(u"term.ics"_s).count("BEGIN:VEVENT"), 1);
}

void CommandLineTest::plantedLink_refusedForEveryTarget_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--import --out, forced")
        << QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"shared/planted"_s, u"--force"_s};
    QTest::newRow("--ics") << QStringList {u"--ics"_s, u"shared/planted"_s};
    QTest::newRow("--pdf") << QStringList {u"--pdf"_s, u"shared/planted"_s};
}

void CommandLineTest::plantedLink_refusedForEveryTarget()
{
    // Another user's link in a shared folder such as /tmp, leading nowhere
    // yet, into a folder only root may write to.
    QFETCH(QStringList, arguments);
    if (geteuid() != 0)
        QSKIP("only root can leave a link owned by another user");
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    sandbox.write(u"group.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//University//RU\r\nBEGIN:VEVENT\r\nUID:p@uni\r\n"
        "DTSTAMP:20260801T000000Z\r\nDTSTART:20260907T083000\r\nSUMMARY:Физика\r\nEND:VEVENT\r\nEND:"
        "VCALENDAR\r\n");
    QVERIFY(QDir(sandbox.path(QString())).mkpath(u"shared"_s));
    QVERIFY(QDir(sandbox.path(QString())).mkpath(u"rootonly"_s));
    const QByteArray planted = QFile::encodeName(sandbox.path(u"shared/planted"_s));
    QVERIFY(QFile::link(sandbox.path(u"rootonly/landed"_s), sandbox.path(u"shared/planted"_s)));
    QCOMPARE(::lchown(planted.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(sandbox.path(u"shared"_s)).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(sandbox.path(u"rootonly"_s)).constData(), 0700), 0);

    const Run result = run(sandbox, arguments);
    QCOMPARE(result.code, 1);
    QVERIFY2(
        result.err.contains(u"в общей папке принадлежит другому пользователю"_s), qPrintable(result.err));
    QVERIFY(QDir(sandbox.path(u"rootonly"_s))
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden));
}

void CommandLineTest::dateChanges_madeListedAndTakenBack()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    sandbox.time.set(QDateTime(QDate(2025, 9, 8), QTime(7, 0)));
    const QMap<QString, QByteArray> before = filesOf(sandbox);

    // Monday 8 September 2025, a numerator Monday: Математика in row 1, row 2 empty.
    QCOMPARE(
        run(sandbox,
            {u"--set-lesson"_s, u"08.09.2025"_s, u"1"_s, u"--room"_s, u"305"_s, u"--teacher"_s, u"Петров"_s})
            .out,
        u"08.09.2025, пара 1: Изменено на эту дату.\n"_s);
    QCOMPARE(run(sandbox,
                 {u"--set-lesson"_s, u"2025-09-08"_s, u"2"_s, u"--subject"_s, u"Консультация"_s, u"--start"_s,
                     u"12:00"_s})
                 .code,
        0);
    QCOMPARE(run(sandbox, {u"--day"_s, u"2025-09-08"_s}).out,
        u"Понедельник, 08.09.2025, числитель\n"
        u"1\t8:30\tМатематика\tлекция\t305\tПетров\n\tИзменено на эту дату\n"
        u"2\t12:00\tКонсультация\t\t\n\tДобавлено на эту дату\n"_s);
    // The next numerator Monday is as the timetable has it.
    QCOMPARE(run(sandbox, {u"--day"_s, u"2025-09-22"_s}).out,
        u"Понедельник, 22.09.2025, числитель\n1\t8:30\tМатематика\tлекция\t101\n"_s);

    QCOMPARE(run(sandbox, {u"--cancel"_s, u"08.09.2025"_s, u"1"_s}).out,
        u"Отменено: 08.09.2025, пара 1, Математика.\n"_s);
    const QJsonObject day
        = QJsonDocument::fromJson(run(sandbox, {u"--day"_s, u"2025-09-08"_s, u"--json"_s}).out.toUtf8())
              .object();
    const QJsonArray lessons = day.value(u"lessons"_s).toArray();
    QCOMPARE(lessons.size(), 1);
    QCOMPARE(lessons[0].toObject().value(u"change"_s).toObject().value(u"kind"_s).toString(), u"added"_s);
    QCOMPARE(lessons[0].toObject().value(u"start"_s).toString(), u"12:00"_s);
    const QJsonArray cancelled = day.value(u"cancelled"_s).toArray();
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(cancelled[0].toObject().value(u"subject"_s).toString(), u"Математика"_s);
    QCOMPARE(cancelled[0].toObject().value(u"teacher"_s), QJsonValue());

    // Newest last: the cancellation took the place of the room's change.
    QCOMPARE(run(sandbox, {u"--changes"_s}).out,
        u"08.09.2025\t2\tКонсультация\tДобавлено на эту дату\n08.09.2025\t1\tМатематика\tОтменено на эту дату\n"_s);
    const QJsonArray listed
        = QJsonDocument::fromJson(run(sandbox, {u"--changes"_s, u"--json"_s}).out.toUtf8()).array();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[1].toObject().value(u"kind"_s).toString(), u"cancelled"_s);
    QVERIFY(listed[1].toObject().value(u"applies"_s).toBool());

    // The calendar file leaves the cancelled lesson out and has the added one at its time.
    QCOMPARE(
        run(sandbox, {u"--ics"_s, u"week.ics"_s, u"--from"_s, u"2025-09-08"_s, u"--to"_s, u"2025-09-08"_s})
            .code,
        0);
    const QByteArray ics = sandbox.read(u"week.ics"_s);
    QCOMPARE(ics.count("BEGIN:VEVENT"), 1);
    QVERIFY(ics.contains("SUMMARY:Консультация"));
    QVERIFY(ics.contains("T120000"));

    QCOMPARE(run(sandbox, {u"--restore"_s, u"08.09.2025"_s, u"1"_s}).out,
        u"08.09.2025, пара 1 — снова как в расписании.\n"_s);
    QCOMPARE(run(sandbox, {u"--restore"_s, u"08.09.2025"_s, u"2"_s}).code, 0);
    QCOMPARE(run(sandbox, {u"--changes"_s}).out, u"Изменений нет\n"_s);
    // The schedule file itself was never written; only the database beside it.
    QMap<QString, QByteArray> after = filesOf(sandbox);
    after.remove(u"zlv.zlv.db"_s);
    after.remove(u"week.ics"_s);
    QCOMPARE(after, before);
}

void CommandLineTest::homework_setDoneListedRemoved()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    sandbox.time.set(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
    QCOMPARE(run(sandbox, {u"--homework-set"_s, u"08.09.2025"_s, u"1"_s, u"упр. 5–9"_s}).out,
        u"08.09.2025, пара 1, Математика: задано.\n"_s);
    QCOMPARE(run(sandbox, {u"--day"_s, u"2025-09-08"_s}).out,
        u"Понедельник, 08.09.2025, числитель\n1\t8:30\tМатематика\tлекция\t101\n\tзадание: упр. 5–9\n"_s);
    QCOMPARE(run(sandbox, {u"--homework"_s}).out, u"08.09.2025\t1\tМатематика\tупр. 5–9\n"_s);
    QCOMPARE(run(sandbox, {u"--homework-done"_s, u"08.09.2025"_s, u"1"_s}).code, 0);
    QCOMPARE(run(sandbox, {u"--homework"_s}).out, u"Заданий нет\n"_s);
    const QJsonArray all
        = QJsonDocument::fromJson(run(sandbox, {u"--homework"_s, u"--all"_s, u"--json"_s}).out.toUtf8())
              .array();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].toObject(),
        (QJsonObject {{u"date"_s, u"2025-09-08"_s}, {u"number"_s, 1}, {u"subject"_s, u"Математика"_s},
            {u"text"_s, u"упр. 5–9"_s}, {u"done"_s, true}, {u"takesPlace"_s, true}}));
    const QJsonObject day
        = QJsonDocument::fromJson(run(sandbox, {u"--day"_s, u"2025-09-08"_s, u"--json"_s}).out.toUtf8())
              .object();
    QCOMPARE(day.value(u"lessons"_s).toArray()[0].toObject().value(u"homework"_s).toObject(),
        (QJsonObject {{u"text"_s, u"упр. 5–9"_s}, {u"done"_s, true}}));
    // From a later day on it is not listed.
    sandbox.time.set(QDateTime(QDate(2025, 9, 9), QTime(7, 0)));
    QCOMPARE(run(sandbox, {u"--homework"_s, u"--all"_s}).out, u"Заданий нет\n"_s);
    QCOMPARE(run(sandbox, {u"--homework-remove"_s, u"08.09.2025"_s, u"1"_s}).code, 0);
    QCOMPARE(run(sandbox, {u"--homework-done"_s, u"08.09.2025"_s, u"1"_s}).code, 1);
}

void CommandLineTest::helpAll_isTheHelp()
{
    // "--help-all" is taken as the help, and not listed as a help with Qt's
    // own options that the command line has none of to show.
    test::Sandbox sandbox;
    const Run help = run(sandbox, {u"--help"_s});
    QCOMPARE(help.code, 0);
    QVERIFY(!help.out.contains(u"--help-all"_s));
    QVERIFY(!help.out.contains(u"Qt"_s));
    const Run all = run(sandbox, {u"--help-all"_s});
    QCOMPARE(all.code, 0);
    QCOMPARE(all.err, QString());
    QCOMPARE(all.out, help.out);
}

void CommandLineTest::import_readsBackWhatTheExportWrote()
{
    test::Sandbox sandbox;
    ScheduleValues values;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson) {
                // Leaves every third place empty, at different places in the two weeks: Monday row
                // 1 gives 1 + 1 + 1 = 3, free in type 1, and 1 + 1 + 2 = 4, taken in type 2. An
                // import that mixed up the week types would fill the gaps.
                const bool free = (day + lesson + parity) % 3 == 0;
                values[lessonValueIndex(parity, day, lesson, Field::Subject)]
                    = free ? u"-"_s : u"Предмет %1.%2"_s.arg(day).arg(lesson);
                // The kind is "упр" in type 1 and "лаба" in type 2, so a place with the same
                // subject and room still differs between the weeks. Row 2 has a dash instead, to
                // see that a lesson without a kind comes back as one.
                values[lessonValueIndex(parity, day, lesson, Field::Kind)]
                    = free || lesson == 2 ? u"-"_s : QStringList {u"лекция"_s, u"упр"_s, u"лаба"_s}[parity];
                // Names its own place: day 3, row 2 is room 302. A lesson read back into the wrong
                // day or row is seen at once.
                values[lessonValueIndex(parity, day, lesson, Field::Room)]
                    = free ? u"-"_s : QString::number(100 * day + lesson);
            }
    const QStringList times {u"8:00"_s, u"9:40"_s, u"11:20"_s, u"13:00"_s, u"14:40"_s, u"16:20"_s};
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)] = times[lesson - 1];
    schedulefile::write(sandbox.path(u"zlv.zlv"_s), values);
    // Four whole weeks from Monday to Sunday, so that each place in the timetable occurs in the
    // exported file. The import gets the same limits.
    const QStringList range {u"--from"_s, u"2025-09-01"_s, u"--to"_s, u"2025-09-28"_s};

    QCOMPARE(run(sandbox, QStringList {u"--ics"_s, u"term.ics"_s} + range).code, 0);
    const Run imported
        = run(sandbox, QStringList {u"--import"_s, u"term.ics"_s, u"--out"_s, u"back.zlv"_s} + range);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.code, 0);
    QVERIFY2(imported.out.startsWith(u"Промежуток: 01.09.2025–28.09.2025.\n"
                                     u"Занятий перенесено в расписание: "_s),
        qPrintable(imported.out));
    // Byte for byte the same file, so empty places have to come back as dashes and start times in
    // the same spelling.
    QCOMPARE(sandbox.read(u"back.zlv"_s), sandbox.read(u"zlv.zlv"_s));

    // An existing file is replaced only when asked to.
    sandbox.write(u"back.zlv"_s, "kept");
    const Run refused = run(sandbox, {u"--import"_s, u"term.ics"_s, u"--out"_s, u"back.zlv"_s});
    // Status 1, and the contents are checked as well: a file emptied before the refusal would be
    // lost just the same.
    QCOMPARE(refused.code, 1);
    QCOMPARE(sandbox.read(u"back.zlv"_s), QByteArray("kept"));
    const Run forced = run(
        sandbox, QStringList {u"--import"_s, u"term.ics"_s, u"--out"_s, u"back.zlv"_s, u"--force"_s} + range);
    QCOMPARE(forced.code, 0);
    QCOMPARE(sandbox.read(u"back.zlv"_s), sandbox.read(u"zlv.zlv"_s));
}

void CommandLineTest::import_keepsWeeksTeachersAndChanges_andDayShowsThem()
{
    test::Sandbox sandbox;
    writeSchedule(sandbox);
    // Physics on Tuesdays at 8:30 with its teacher until 20 October, left
    // out on 15 September and moved from 22 to 24 September, 10:10;
    // history on Wednesdays all term.
    sandbox.write(u"group.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//University//RU\r\n"
        "BEGIN:VEVENT\r\nUID:p@uni\r\nDTSTART:20260901T083000\r\nRRULE:FREQ=WEEKLY;UNTIL=20261020T235900\r\n"
        "EXDATE:20260915T083000\r\nSUMMARY:Физика\r\nLOCATION:418\r\n"
        "ATTENDEE;ROLE=CHAIR;CN=Петров П. П.:mailto:petrov@uni.example\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:p@uni\r\nRECURRENCE-ID:20260922T083000\r\nDTSTART:20260924T101000\r\n"
        "SUMMARY:Физика\r\nLOCATION:418\r\nATTENDEE;ROLE=CHAIR;CN=Петров П. П.:mailto:petrov@uni.example\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:h@uni\r\nDTSTART:20260902T101000\r\nRRULE:FREQ=WEEKLY;UNTIL=20261230T235900\r\n"
        "SUMMARY:История\r\nLOCATION:5\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QStringList range {u"--from"_s, u"2026-09-01"_s, u"--to"_s, u"2026-12-31"_s};
    const Run imported
        = run(sandbox, QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"group.zlv"_s} + range);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.code, 0);
    QVERIFY2(imported.out.contains(u"Изменения на отдельные даты: перенесено 1, отменено 1.\n"_s),
        qPrintable(imported.out));
    QVERIFY(QFile::exists(sandbox.path(u"group.zlv.db"_s)));

    const auto day = [&](const QString &date) {
        return run(sandbox, {u"--day"_s, date, u"--schedule"_s, u"group.zlv"_s}).out;
    };
    QCOMPARE(day(u"08.09.2026"_s),
        u"Вторник, 08.09.2026, числитель\n1\t8:30\tФизика\t-\t418\tПетров П. П.\n\tнедели: по 20.10.2026\n"_s);
    QCOMPARE(day(u"15.09.2026"_s), u"Вторник, 15.09.2026, знаменатель\nОтменено: 1. Физика\nЗанятий нет\n"_s);
    QCOMPARE(day(u"22.09.2026"_s), u"Вторник, 22.09.2026, числитель\nОтменено: 1. Физика\nЗанятий нет\n"_s);
    QCOMPARE(day(u"24.09.2026"_s),
        u"Четверг, 24.09.2026, числитель\n2\t10:10\tФизика\t-\t418\tПетров П. П.\n"
        u"\tПеренесено с 22.09.2026, пара 1\n"_s);
    // Past its weeks the lesson is no more.
    QCOMPARE(day(u"27.10.2026"_s), u"Вторник, 27.10.2026, знаменатель\nЗанятий нет\n"_s);

    // The database of a name counts as the name: replaced only when asked to.
    sandbox.write(u"other.zlv.db"_s, "kept");
    const Run refused
        = run(sandbox, QStringList {u"--import"_s, u"group.ics"_s, u"--out"_s, u"other.zlv"_s} + range);
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains(u"уже есть база расписания"_s), qPrintable(refused.err));
    QVERIFY(!QFile::exists(sandbox.path(u"other.zlv"_s)));
    QCOMPARE(sandbox.read(u"other.zlv.db"_s), QByteArray("kept"));
}

void CommandLineTest::wanted_data()
{
    // Whether the arguments ask for a command; false means that the windows open.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");

    QTest::newRow("nothing: the windows") << QStringList {} << false;
    // "fusion" and "abc" are values of Qt's options and have to be skipped with them. Taken as
    // stray words they would count as a command, as the row for "zlv.zlv" shows.
    QTest::newRow("Qt's own: the windows")
        << QStringList {u"-style"_s, u"fusion"_s, u"-session"_s, u"abc"_s, u"--reverse"_s} << false;
    QTest::newRow("Qt's own with =") << QStringList {u"-platform=offscreen"_s} << false;
    QTest::newRow("--day") << QStringList {u"--day"_s} << true;
    QTest::newRow("after Qt's own") << QStringList {u"-style"_s, u"fusion"_s, u"--help"_s} << true;
    // Two dashes and one are different here, although Qt takes its own options either way, such as
    // --reverse above.
    QTest::newRow("--sync is ours, -sync is Qt's") << QStringList {u"--sync"_s} << true;
    QTest::newRow("-sync") << QStringList {u"-sync"_s} << false;
    // A stray word goes to the command line, which can answer with an error, instead of opening
    // the windows and being ignored.
    QTest::newRow("a stray word") << QStringList {u"zlv.zlv"_s} << true;
    // An option of the program that still means the windows; together with a command, in the next
    // row, the command decides.
    QTest::newRow("--minimized: the windows, in the notification area")
        << QStringList {u"--minimized"_s, u"-style"_s, u"fusion"_s} << false;
    QTest::newRow("--minimized with a command") << QStringList {u"--minimized"_s, u"--week"_s} << true;
}

void CommandLineTest::wanted()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);
    QCOMPARE(cli::wanted(QStringList {u"zelovarika"_s} + arguments), commandLine);
}

void CommandLineTest::program_answersWithoutDisplayAndWritesNoSettings()
{
    // A copy of the program in a folder of its own: its settings file would be
    // written beside it.
    test::Sandbox sandbox;
    const QString program = sandbox.path(u"zelovarika"_s);
    QVERIFY(QFile::copy(QStringLiteral(ZLV_PROGRAM), program));
    // With the window program it hands --pdf to beside it.
    const QDir built = QFileInfo(QStringLiteral(ZLV_PROGRAM)).dir();
    QVERIFY(QFile::copy(built.filePath(u"zelovarika-window"_s), sandbox.path(u"zelovarika-window"_s)));
    writeSchedule(sandbox, u"week.zlv"_s);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name :
        {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_RUNTIME_DIR"_s})
        environment.remove(name);
    // Where a runtime folder left behind would show.
    QVERIFY(QDir().mkpath(sandbox.path(u"tmp"_s)));
    environment.insert(u"TMPDIR"_s, sandbox.path(u"tmp"_s));
    environment.insert(u"LC_ALL"_s, u"C"_s);
    environment.insert(u"LANG"_s, u"C"_s);
    const auto start = [&](const QStringList &arguments, const QString &executable = QString()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QFileInfo(executable.isEmpty() ? program : executable).path());
        process.start(executable.isEmpty() ? program : executable, arguments);
        [&] { QVERIFY(process.waitForFinished(60000)); }();
        return Run {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    };

    const Run day = start({u"--day"_s, u"2025-09-01"_s, u"--schedule"_s, u"week.zlv"_s});
    QCOMPARE(day.code, 0);
    QVERIFY2(
        day.out.startsWith(u"Понедельник, 01.09.2025, знаменатель\n1\t8:30\tФизика"_s), qPrintable(day.out));
    const Run pdf = start({u"--pdf"_s, u"sheet.pdf"_s, u"--schedule"_s, u"week.zlv"_s});
    QCOMPARE(pdf.code, 0);
    QCOMPARE(pdf.err, QString());
    QVERIFY(sandbox.read(u"sheet.pdf"_s).startsWith("%PDF-"));
    QCOMPARE(QDir(sandbox.path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The calendar file is written and read by the command itself.
    const Run ics = start({u"--ics"_s, u"week.ics"_s, u"--from"_s, u"2025-09-01"_s, u"--to"_s,
        u"2025-09-07"_s, u"--schedule"_s, u"week.zlv"_s});
    QCOMPARE(ics.code, 0);
    QVERIFY(sandbox.read(u"week.ics"_s).contains("SUMMARY:Физика"));
    const Run imported = start({u"--import"_s, u"week.ics"_s, u"--out"_s, u"back.zlv"_s});
    QCOMPARE(imported.code, 0);
    QVERIFY2(imported.out.startsWith(u"Промежуток: 01.09.2025–"_s), qPrintable(imported.out));
    QVERIFY(QFile::exists(sandbox.path(u"back.zlv"_s)));
    // An address is fetched by the window program, which the command hands it to.
    const Run feed = start({u"--import"_s, u"http://127.0.0.1:1/group.ics"_s, u"--out"_s, u"new.zlv"_s});
    QCOMPARE(feed.code, 1);
    QVERIFY2(feed.err.contains(u"Не удалось загрузить календарь"_s), qPrintable(feed.err));
    const Run version = start({u"--version"_s});
    QCOMPARE(version.code, 0);
    QVERIFY(version.out.startsWith(u"zelovarika "_s));
    const Run help = start({u"--help"_s});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains(u"--parity-weeks"_s) && help.out.contains(u"Выгрузить"_s)
        && help.out.contains(u"--minimized"_s));
    // Qt's own words in Russian too, whatever the locale.
    QVERIFY2(help.out.startsWith(u"Использование: "_s) && help.out.contains(u"\nПараметры:\n"_s)
            && help.out.contains(u"Вывод справки"_s),
        qPrintable(help.out));
    const Run bad = start({u"--day"_s, u"2025-13-01"_s});
    QCOMPARE(bad.code, 2);
    QCOMPARE(bad.err.count(u'\n'), 1);
    const Run unknown = start({u"--frobnicate"_s});
    QCOMPARE(unknown.code, 2);
    QCOMPARE(unknown.err, u"zelovarika: Неизвестный параметр «frobnicate». Справка: zelovarika --help\n"_s);
    const Run missing = start({u"--ics"_s, u"term.ics"_s, u"--from"_s});
    QCOMPARE(missing.code, 2);
    QVERIFY2(missing.err.contains(u"Отсутствует значение после «--from»"_s), qPrintable(missing.err));
    // The windows without a display: said in Russian, status 1, no abort.
    const Run window = start({});
    QCOMPARE(window.code, 1);
    QVERIFY2(window.err.startsWith(u"zelovarika: окну программы нужен графический сеанс"_s)
            && window.err.contains(u"zelovarika --day"_s),
        qPrintable(window.err));
    QVERIFY(!QFile::exists(sandbox.settingsPath()));

    // A settings file there is read and left to the byte as it was.
    const QByteArray settings = "; mine\r\n[options]\r\nfname=week.zlv\r\npar=1\r\n";
    sandbox.write(u"zlv1.ini"_s, settings);
    const Run stored = start({u"--day"_s, u"2025-09-01"_s});
    QCOMPARE(stored.out, u"Понедельник, 01.09.2025, знаменатель\n1\t8:30\tФизика\tпрактика\t-\n"_s);
    QCOMPARE(sandbox.read(u"zlv1.ini"_s), settings);

    // The window program copied alone into a folder is the whole program.
    QVERIFY(QDir().mkpath(sandbox.path(u"alone"_s)));
    const QString alone = sandbox.path(u"alone/zelovarika-window"_s);
    QVERIFY(QFile::copy(built.filePath(u"zelovarika-window"_s), alone));
    writeSchedule(sandbox, u"alone/week.zlv"_s);
    const Run aloneDay = start({u"--day"_s, u"2025-09-01"_s, u"--schedule"_s, u"week.zlv"_s}, alone);
    QCOMPARE(aloneDay.out, day.out);
    const Run aloneIcs = start({u"--ics"_s, u"week.ics"_s, u"--from"_s, u"2025-09-01"_s, u"--to"_s,
                                   u"2025-09-07"_s, u"--schedule"_s, u"week.zlv"_s},
        alone);
    QCOMPARE(aloneIcs.code, 0);
    const Run alonePdf = start({u"--pdf"_s, u"sheet.pdf"_s, u"--schedule"_s, u"week.zlv"_s}, alone);
    QCOMPARE(alonePdf.code, 0);
    QVERIFY(sandbox.read(u"alone/sheet.pdf"_s).startsWith("%PDF-"));
}

// The tests print to PDF inside this process, which needs the graphical application object and not
// only the core one.
QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
