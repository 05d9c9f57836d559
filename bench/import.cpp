// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a calendar, each feed read as a whole process against its
// floor, libical's own parse of the same file and expansion of its rules over
// the same range: the two started in turns, each timed around its work and
// from the spawn to the exit, with its peak memory. The feeds are the hostile
// ones a web server could send (each within the 10 MB that a feed may take)
// and a department's feed of 5,000 events. A run that passes 20 s or 2 GB is
// stopped and shown as such; the import's own budget is 5 s and 300 MB for
// any feed, or a refusal in Russian, and 1.5x the floor on the department's.
//
// Usage: zlv_import [runs of each, default 5] [only the feeds whose name holds this]
//        zlv_import --run import|floor FILE     (one run, as the harness starts it)
//        zlv_import --write FOLDER              (the feeds as files, feed-1.ics ..., to look into)

#include "bench/benchdata.h"
#include "importer/calendarimport.h"
#include "storage/fileerror.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Builds each feed in memory, writes it to a temporary folder and has the same executable read it
// again and again in child processes. The parent side is main and runChild; the child side is
// child(), which calls runImport or runFloor and prints one line, the milliseconds and an outcome,
// into a pipe that runChild reads back. A process for each run gives it a peak memory of its own
// and lets a runaway be killed without losing the harness. The outcome's first word (ok, refused,
// stopped, crashed) is what main judges by, so runImport, runFloor, runChild and main must keep to
// the same words. The table then compares medians over the runs.
extern char **environ;

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using zlv::bench::fail;

namespace {

// Held against the time from spawn to exit, not against the child's own timing.
constexpr double kBudgetMs = 5000;
constexpr double kBudgetMb = 300;
constexpr double kFloorTarget = 1.5; // the department's feed, times the floor
// Well above the budget, so that a run over the budget still gets real figures until it reaches
// one of these two.
constexpr double kStopMs = 20000;
constexpr double kStopMb = 2048;
constexpr qsizetype kFeedLimit = qsizetype(10) * 1024 * 1024;

// The range every feed is read for: an autumn term.
const QDate kFrom(2026, 9, 1);
const QDate kTo(2026, 12, 31);

// The body must be whole lines ending in CRLF, because END:VCALENDAR is put straight after it.
QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Feed//RU\r\n" + body + "END:VCALENDAR\r\n";
}

// The lines must end in CRLF here too. The UID is the caller's choice: events that share one are
// taken as the same event, which the RECURRENCE-ID feed relies on.
QByteArray event(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260801T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// Repeats a part until the file would pass the limit.
QByteArray filled(const QByteArray &head, const std::function<QByteArray(int)> &part, const QByteArray &tail)
{
    QByteArray body = head;
    // Ends only because each part adds bytes; a part that gave an empty array would loop without
    // end.
    for (int i = 0;; ++i) {
        const QByteArray next = part(i);
        // The 200 spare bytes leave room for the wrapper that calendar() adds, 72 bytes in all.
        // The tail is counted before it is needed, so an event opened in the head can be closed
        // within the limit.
        if (body.size() + next.size() + tail.size() + 200 > kFeedLimit)
            break;
        body += next;
    }
    return calendar(body + tail);
}

QByteArray cjk(int characters)
{
    QString text;
    // Cycles through 20,000 code points from U+4E00, each three bytes in UTF-8: 3,400,000
    // characters make 10,200,000 bytes, just under the limit of 10,485,760.
    for (int i = 0; i < characters; ++i)
        text += QChar(char16_t(0x4E00 + i % 20000));
    return text.toUtf8();
}

const QByteArray kMoscow
    = "BEGIN:VTIMEZONE\r\nTZID:Europe/Moscow\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
      "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nTZNAME:MSK\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// A department's feed as a university's system publishes it: 5,000 events
// of some 60 groups, weekly or every second week through the term, some
// single, in the city's zone with its VTIMEZONE.
QByteArray departmentFeed()
{
    static const char *subjects[] = {"Математический анализ", "Линейная алгебра", "Физика", "Химия",
        "История", "Философия", "Английский язык", "Программирование", "Базы данных", "Экономика",
        "Теория вероятностей", "Дискретная математика", "Электротехника", "Механика", "Физкультура"};
    static const char *kinds[] = {"лекция", "практика", "лаба"};
    static const char *times[] = {"083000", "101000", "115000", "133000", "151000", "165000"};
    QByteArray body = kMoscow;
    for (int i = 0; i < 5000; ++i) {
        // Sixty events in a row share a day and a time, one for each group; the next sixty move on
        // a day, and after six days the time moves on. So i = 1000 is group 141 (101 + 40) on 11
        // September (7 + 16 % 6) at 11:50 (slot 1000 / 360 = 2). After 2,160 events the week is
        // full and the pattern starts over.
        const int group = i % 60;
        const QByteArray day = QByteArray::number(7 + (i / 60) % 6).rightJustified(2, '0');
        const QByteArray start = "202609" + day + "T" + times[(i / 360) % 6];
        QByteArray lines = "DTSTART;TZID=Europe/Moscow:" + start + "\r\nDURATION:PT1H30M\r\n";
        // Tested before the odd numbers, so i = 9 is a single lesson and not a fortnightly one. Of
        // every ten events two are single, four run every second week and four run weekly.
        if (i % 5 == 4)
            lines.replace("202609", "202610"); // a single lesson in October
        else if (i % 2)
            lines += "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20261225T000000Z\r\n";
        else
            lines += "RRULE:FREQ=WEEKLY;COUNT=16\r\nEXDATE;TZID=Europe/Moscow:202611" + day.right(1) + "4T"
                + times[(i / 360) % 6] + "\r\n";
        // The doubled backslash before the n leaves iCalendar's own escape for a line break in the
        // text; a real line break there would end the property.
        lines += QByteArray("SUMMARY:") + subjects[i % 15] + " гр. " + QByteArray::number(101 + group)
            + "\r\nCATEGORIES:" + kinds[i % 3] + "\r\nLOCATION:ауд. " + QByteArray::number(100 + i % 300)
            + "\r\nDESCRIPTION:Преподаватель: доц. Иванов И. И.\\nГруппа " + QByteArray::number(101 + group)
            + "\r\nSTATUS:CONFIRMED\r\n";
        body += event("dept-" + QByteArray::number(i) + "@uni.example", lines);
    }
    return calendar(body);
}

// The feed is a function and not its bytes, so that a feed of up to 10 MB exists only while it is
// its turn, and one that the name filter passes over is not built at all.
struct Case
{
    // Printed in the table and searched for the harness's second argument.
    const char *name;
    std::function<QByteArray()> make;
    // Marks the feed whose ratio to the floor is held against kFloorTarget.
    bool department = false;
};

std::vector<Case> cases()
{
    // The lambdas that use this take it by copy, since they are called after this function has
    // returned.
    const QByteArray start = "DTSTART:20260907T083000\r\n";
    return {
        {"the department's feed, 5,000 events", departmentFeed, true},
        {"1,000,000-character SUMMARY, MINUTELY x100,000",
            [=] {
                // 100,000 minutes are about 69 days, so the count runs out in mid-November, inside
                // the range. A copy of the summary for each instance would come to about 100 GB.
                return calendar(event("a",
                    start + "RRULE:FREQ=MINUTELY;COUNT=100000\r\nSUMMARY:" + QByteArray(1000000, 'x')
                        + "\r\n"));
            }},
        {"20,000 events, each MINUTELY",
            [=] {
                QByteArray body;
                // With no COUNT or UNTIL, the range alone ends these rules: about 166,500 minutes
                // from 7 September to the end of the year, for each of 20,000 events.
                for (int i = 0; i < 20000; ++i)
                    body += event(QByteArray::number(i), start + "RRULE:FREQ=MINUTELY\r\nSUMMARY:Лекция\r\n");
                return calendar(body);
            }},
        {"3,000 CJK characters, MINUTELY",
            [=] {
                return calendar(event("a", start + "RRULE:FREQ=MINUTELY\r\nSUMMARY:" + cjk(3000) + "\r\n"));
            }},
        {"SECONDLY on 30 February",
            [=] {
                // The rule is well formed but has no instance, so a limit on the number of
                // instances does not end the search for the first one.
                return calendar(
                    event("a", start + "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Никогда\r\n"));
            }},
        {"1,000 MINUTELY rules in one event",
            [=] {
                // All the rules start at the same DTSTART and give the same minutes, so the work
                // grows a thousandfold while the distinct times do not.
                return calendar(event("a", start + QByteArray("RRULE:FREQ=MINUTELY\r\n").repeated(1000)));
            }},
        {"VTIMEZONE changing every second from 1601",
            [=] {
                // The one event needs a single offset, but expanding either rule from 1601 to 2026
                // would pass through some 13 billion changes.
                return calendar(
                    "BEGIN:VTIMEZONE\r\nTZID:Fast\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                    "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\n"
                    "BEGIN:DAYLIGHT\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0300\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                    + event("a", "DTSTART;TZID=Fast:20260907T083000\r\nSUMMARY:Физика\r\n"));
            }},
        {"500,000 nested components",
            [] {
                QByteArray body = QByteArray("BEGIN:X-A\r\n").repeated(500000)
                    + QByteArray("END:X-A\r\n").repeated(500000);
                // Openings of 11 bytes and closings of 9 make 10,000,000 bytes, so nothing is cut
                // at this count. A higher count would lose closing lines here before the feed
                // could pass the limit.
                return calendar(body.left(kFeedLimit - 100));
            }},
        {"100,000 EXDATEs on a MINUTELY rule",
            [=] {
                QByteArray lines = start + "RRULE:FREQ=MINUTELY;COUNT=100000\r\nSUMMARY:Физика\r\n";
                // The excluded times start at DTSTART and step by a minute as the rule does, one
                // for each of its 100,000 instances. Looking through the whole list for each
                // instance would take up to 10^10 comparisons.
                QDateTime at(QDate(2026, 9, 7), QTime(8, 30));
                for (int i = 0; i < 100000; ++i, at = at.addSecs(60))
                    lines += "EXDATE:" + at.toString(u"yyyyMMdd'T'HHmmss"_s).toLatin1() + "\r\n";
                return calendar(event("a", lines));
            }},
        {"60,000 RECURRENCE-ID overrides",
            [=] {
                QByteArray body
                    = event("a", start + "RRULE:FREQ=MINUTELY;COUNT=100000\r\nSUMMARY:Физика\r\n");
                QDateTime at(QDate(2026, 9, 7), QTime(8, 30));
                // Each override carries the UID of the repeating event and names one of its
                // instances, from the first on. It keeps the time and changes the subject, so
                // 60,000 of the 100,000 instances have to be matched and replaced.
                for (int i = 0; i < 60000; ++i, at = at.addSecs(60)) {
                    const QByteArray time = at.toString(u"yyyyMMdd'T'HHmmss"_s).toLatin1();
                    body += event(
                        "a", "RECURRENCE-ID:" + time + "\r\nDTSTART:" + time + "\r\nSUMMARY:Химия\r\n");
                }
                return calendar(body);
            }},
        {"1 MB TZID",
            [] {
                // No VTIMEZONE defines this name, so the reader has to deal with a megabyte of it
                // as an unknown zone.
                return calendar(
                    event("a", "DTSTART;TZID=" + QByteArray(1000000, 'z') + ":20260907T083000\r\n"));
            }},
        {"100,000 unreadable events",
            [] {
                // One readable event comes first, so the feed still has something to import among
                // the broken ones.
                QByteArray body = event("good", "DTSTART:20260907T083000\r\nSUMMARY:Физика\r\n");
                for (int i = 0; i < 100000; ++i)
                    body += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i)
                        + "\r\nDTSTART:2026-13-45\r\nSUMMARY:Событие " + QByteArray::number(i)
                        + "\r\nEND:VEVENT\r\n";
                return calendar(body);
            }},
        // What else fits in 10 MB.
        {"10 MB SUMMARY of CJK characters",
            [=] {
                return calendar(event("a", start + "RRULE:FREQ=WEEKLY\r\nSUMMARY:" + cjk(3400000) + "\r\n"));
            }},
        {"10 MB of DAILY rules on 30 February",
            [] {
                return filled({},
                    [](int i) {
                        return event(QByteArray::number(i),
                            "DTSTART:20260907T083000\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n");
                    },
                    {});
            }},
        {"10 MB of MONTHLY rules on a sixth Monday",
            [] {
                // A month has at most five Mondays, so the sixth does not exist and these rules
                // give nothing, like those on 30 February.
                return filled({},
                    [](int i) {
                        return event(QByteArray::number(i),
                            "DTSTART:20260907T083000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6\r\n");
                    },
                    {});
            }},
        {"10 MB of single events",
            [] {
                return filled({},
                    [](int i) -> QByteArray {
                        return "BEGIN:VEVENT\r\nDTSTART:20260907T083000\r\nUID:" + QByteArray::number(i)
                            + "\r\nEND:VEVENT\r\n";
                    },
                    {});
            }},
        {"10 MB of lines in one event",
            [] {
                // Each line is 7 bytes, which makes about 1.5 million properties in a single
                // event.
                return filled(
                    "BEGIN:VEVENT\r\nDTSTART:20260907T083000\r\nSUMMARY:Физика\r\n",
                    [](int) { return QByteArray("X-A:b\r\n"); }, "END:VEVENT\r\n");
            }},
        {"190,000 RRULEs in one event",
            [] {
                return calendar(event("a",
                    "DTSTART:20260907T083000\r\n" + QByteArray("RRULE:FREQ=YEARLY\r\n").repeated(190000)));
            }},
        {"100 VTIMEZONEs of 2,000 rules each",
            [] {
                QByteArray zones;
                for (int i = 0; i < 100; ++i)
                    zones += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i)
                        + "\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\n"
                          "TZOFFSETTO:+0300\r\n"
                        + QByteArray("RRULE:FREQ=YEARLY\r\n").repeated(2000)
                        + "END:STANDARD\r\nEND:VTIMEZONE\r\n";
                // The event names one zone; the other 99, with 2,000 rules each, are there to be
                // parsed and not used.
                return calendar(zones + event("a", "DTSTART;TZID=Z1:20260907T083000\r\n"));
            }},
        {"10 MB of parameters in one event",
            [] {
                return filled(
                    "BEGIN:VEVENT\r\nDTSTART:20260907T083000\r\nSUMMARY:Физика\r\n",
                    [](int) { return QByteArray("LOCATION;X-A=1;X-B=2;X-C=3;X-D=4;X-E=5:a\r\n"); },
                    "END:VEVENT\r\n");
            }},
        {"10 MB of events in zones nobody knows",
            [] {
                // Each event names a zone of its own, so remembering a failed lookup does not
                // spare the next one.
                return filled({},
                    [](int i) -> QByteArray {
                        return "BEGIN:VEVENT\r\nDTSTART;TZID=Zone/N" + QByteArray::number(i)
                            + ":20260907T083000\r\nEND:VEVENT\r\n";
                    },
                    {});
            }},
        {"10 MB of EXDATE values in one line",
            [] {
                // The head stops in the middle of the EXDATE line and each part continues it with
                // a comma and a value of 16 bytes together, about 655,000 of them. The line break
                // that ends the property is at the start of the tail.
                return filled(
                    "BEGIN:VEVENT\r\nDTSTART:20260907T083000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20260907T083000",
                    [](int) { return QByteArray(",20260908T083000"); }, "\r\nEND:VEVENT\r\n");
            }},
    };
}

// One run of the import, as the command line makes it.
QString runImport(const QByteArray &source, int *placed)
{
    import::Request request;
    request.source = source;
    // The same six times as in departmentFeed, so its lessons begin at times the timetable already
    // has.
    request.currentStartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    request.from = kFrom;
    request.to = kTo;
    // A refusal is a valid result of a run and is reported as an outcome; it does not end the
    // child as a failure.
    try {
        const import::Result result = import::importCalendar(request);
        *placed = result.summary.placed;
        // Both main and the ratio look for "ok" at the start of this text; a changed first word
        // would turn a good run into a missed target.
        return u"ok, %1 placed, %2 summary lines"_s.arg(result.summary.placed)
            .arg(result.summary.lines().size());
    } catch (const UserError &error) {
        // Cut to 70 characters to keep the table's row readable.
        return u"refused: "_s + error.message().left(70);
    }
}

// The floor: the library's parse and, for each event, its rules from DTSTART
// to the end of the range, at most 100,000 instances each (as a client that
// shows the range would); then the tree freed.
QString runFloor(const QByteArray &source)
{
    icalcomponent *root = icalparser_parse_string(source.constData());
    if (!root)
        return u"not read"_s;
    qint64 instances = 0;
    // The first day of the year after kTo's: 1 January 2027 for 31 December 2026, which keeps that
    // last day in. It follows kTo's year alone, so it fits a range that runs to the end of a year.
    const icaltimetype end = icaltime_from_day_of_year(1, kTo.year() + 1);
    std::vector<icalcomponent *> calendars;
    // The parser returns the calendar itself when the text holds one, or a root around the
    // components when it holds several at the top level. The loop after this finds the calendars
    // in that second case.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars.push_back(root);
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    for (icalcomponent *vcalendar : calendars)
        for (icalcomponent *e = icalcomponent_get_first_component(vcalendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(vcalendar, ICAL_VEVENT_COMPONENT)) {
            const icaltimetype start = icalcomponent_get_dtstart(e);
            for (icalproperty *rule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY); rule;
                 rule = icalcomponent_get_next_property(e, ICAL_RRULE_PROPERTY)) {
                icalrecur_iterator *iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
                // A rule the library cannot iterate gives no iterator and is skipped. The cap
                // matters for rules such as MINUTELY without COUNT, which stop at 100,000 instead
                // of about 166,500 at the end of the range.
                for (int n = 0; iterator && n < 100000; ++n) {
                    const icaltimetype next = icalrecur_iterator_next(iterator);
                    // A null time means that the rule has run out. Instances come in ascending
                    // order, so the first one past the end finishes the rule.
                    if (icaltime_is_null_time(next) || icaltime_compare(next, end) > 0)
                        break;
                    ++instances;
                }
                if (iterator)
                    icalrecur_iterator_free(iterator);
            }
        }
    // Freed before the timer is read, so that the floor includes the cost of taking the tree down.
    icalcomponent_free(root);
    return u"ok, %1 instances"_s.arg(instances);
}

int child(const char *what, const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray source = file.readAll();
    // Started after the file is read, so the work time covers the import or the floor and not the
    // disk.
    QElapsedTimer timer;
    timer.start();
    int placed = 0;
    const QString outcome = qstrcmp(what, "import") == 0 ? runImport(source, &placed) : runFloor(source);
    // The format that runChild takes apart at the first blank, for example "12.345 ok, 3
    // instances".
    std::printf("%.3f %s\n", double(timer.nsecsElapsed()) / 1e6, qUtf8Printable(outcome));
    return 0;
}

struct Run
{
    double workMs = 0; // as the child timed its work
    double wallMs = 0; // spawn to exit
    double peakMb = 0;
    // The child's own words, or "stopped" or "crashed" from runChild when the child could not give
    // any.
    QString outcome;
};

double msSince(const timespec &start)
{
    // The monotonic clock is not moved by changes to the system's date, and start must come from
    // the same clock.
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) * 1e3 + double(now.tv_nsec - start.tv_nsec) / 1e6;
}

double residentMb(pid_t pid)
{
    QFile statm(u"/proc/%1/statm"_s.arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the resident size in pages: 25,600 pages of 4,096 bytes are 100 MB. A
    // process whose entry cannot be read counts as 0, which leaves the peak as it was.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Starts this harness on one file and watches it: stopped past kStopMs or kStopMb.
Run runChild(const char *what, const QString &path)
{
    int out[2];
    if (pipe(out) != 0)
        fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe. Its error stream is dropped, so that messages
    // of the libraries do not get between the rows of the table.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The link leads to the running executable whatever name or folder it was started from.
    const QByteArray self = QFile::encodeName(QFile::symLinkTarget(u"/proc/self/exe"_s));
    const QByteArray file = QFile::encodeName(path);
    char run[] = "--run";
    char *argv[] = {const_cast<char *>(self.constData()), run, const_cast<char *>(what),
        const_cast<char *>(file.constData()), nullptr};
    timespec start {};
    // Taken before the spawn, so that the whole time includes creating the process.
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.constData(), &actions, nullptr, argv, environ) != 0)
        fail("cannot start a run");
    posix_spawn_file_actions_destroy(&actions);
    // The parent does not write; keeping this end would use up one descriptor for every run.
    close(out[1]);
    // A read with nothing waiting must return at once. A blocking one would hold up the checks of
    // time and memory until the child wrote or ended.
    fcntl(out[0], F_SETFL, O_NONBLOCK);

    Run result;
    QByteArray output;
    int status = 0;
    rusage usage {};
    QString stopped;
    for (;;) {
        char buffer[4096];
        // Emptied on every round, so that the child cannot get stuck on a full pipe.
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, n);
        // Returns 0 while the child is running. Once it has ended, this call collects it and fills
        // in status and usage, which are read after the loop.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        const double ms = msSince(start);
        const double mb = residentMb(pid);
        result.peakMb = std::max(result.peakMb, mb);
        // The message doubles as a flag, so the kill is sent once. The loop then goes on until
        // wait4 has collected the killed child.
        if (stopped.isEmpty() && (ms > kStopMs || mb > kStopMb)) {
            stopped = ms > kStopMs ? u"stopped at %1 s, %2 MB"_s.arg(ms / 1000, 0, 'f', 1).arg(mb, 0, 'f', 0)
                                   : u"stopped at %1 MB, %2 s"_s.arg(mb, 0, 'f', 0).arg(ms / 1000, 0, 'f', 1);
            kill(pid, SIGKILL);
        }
        // The end of the child is noticed on the next round, so a whole time can come out up to
        // about 10 ms long, for the import and the floor alike.
        usleep(10000);
    }
    char buffer[4096];
    // The child prints its line just before it ends, often after the last read in the loop; what
    // it wrote stays in the pipe until it is read here.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(out[0]);
    result.wallMs = msSince(start);
    // Samples 10 ms apart can miss a short peak, so the kernel's own maximum, given in KiB, has
    // the last word.
    result.peakMb = std::max(result.peakMb, double(usage.ru_maxrss) / 1024.0);
    // Asked before the signal, because a child killed here has also ended by a signal and would be
    // shown as crashed.
    if (!stopped.isEmpty()) {
        result.outcome = stopped;
        // The child printed no timing of its own, so the whole time stands in for it.
        result.workMs = result.wallMs;
    } else if (WIFSIGNALED(status)) {
        result.outcome = u"crashed: %1"_s.arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
        result.workMs = result.wallMs;
    } else {
        const QString text = QString::fromUtf8(output).trimmed();
        // "12.345 ok, 3 instances" gives 12.345 as the work time and "ok, 3 instances" as the
        // outcome.
        const qsizetype blank = text.indexOf(u' ');
        result.workMs = text.left(blank).toDouble();
        result.outcome = text.mid(blank + 1);
    }
    return result;
}

double median(std::vector<double> v)
{
    // Sorts its own copy, so the caller's order is kept. The vector must not be empty; main makes
    // at least one run of each. For an even number it takes the mean of the middle two: 1, 2, 3, 4
    // give 2.5.
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figures
{
    double work, wall, peak;
};

// Each median is taken by itself, so the three figures may come from different runs.
Figures figures(const std::vector<Run> &runs)
{
    std::vector<double> work, wall, peak;
    for (const Run &r : runs) {
        work.push_back(r.workMs);
        wall.push_back(r.wallMs);
        peak.push_back(r.peakMb);
    }
    return {median(work), median(wall), median(peak)};
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before everything else: this is the branch that the harness's own children take, and
    // they must not go on to start runs themselves.
    if (argc == 4 && qstrcmp(argv[1], "--run") == 0)
        return child(argv[2], argv[3]);
    if (argc == 3 && qstrcmp(argv[1], "--write") == 0) {
        int written = 0;
        // Numbered from 1 in the order of cases(). The files of a measuring run count from 0 and
        // leave out the feeds that were filtered away.
        for (const Case &c : cases())
            if (!bench::writeFile(
                    QDir(QString::fromLocal8Bit(argv[2])).filePath(u"feed-%1.ics"_s.arg(++written)),
                    c.make()))
                fail("cannot write a feed");
        return 0;
    }
    // Text that is not a number reads as 0 and becomes one run, which the medians need.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir temporary;
    if (!temporary.isValid())
        fail("no temporary folder");

    std::printf(
        "Import, %d runs of each in turns with the floor (libical's parse and expansion of the same "
        "file), medians;\nwork: the run's own timing of the import or the floor, whole: spawn to exit\n",
        runs);
    std::printf("  %-46s %6s | %9s %9s %8s | %9s %8s | %7s | %s\n", "feed", "MB", "work ms", "whole ms",
        "peak MB", "floor ms", "floor MB", "ratio", "import; floor");
    bool withinBudget = true;
    // Stays so when the name filter leaves the department's feed out.
    QString departmentMet = u"not run"_s;
    int index = 0;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Case &c : cases()) {
        // Without a second argument the text is empty, which every name contains, so all the feeds
        // run.
        if (!QString::fromUtf8(c.name).contains(only))
            continue;
        const QString path = temporary.filePath(u"feed-%1.ics"_s.arg(index++));
        const QByteArray bytes = c.make();
        // Feeds made without filled() have fixed counts; this catches one that has been raised too
        // far.
        if (bytes.size() > kFeedLimit)
            fail(std::string(c.name) + " is larger than a feed may be");
        if (!bench::writeFile(path, bytes))
            fail("cannot write a feed");
        std::vector<Run> imports, floors;
        // Import and floor alternate, so that a change in the machine's load falls on both.
        for (int i = 0; i < runs; ++i) {
            imports.push_back(runChild("import", path));
            floors.push_back(runChild("floor", path));
            // A run stopped once is stopped every time: no need to wait again.
            if (imports.back().outcome.startsWith(u"stopped"_s)
                && floors.back().outcome.startsWith(u"stopped"_s))
                break;
        }
        const Figures ours = figures(imports);
        const Figures floor = figures(floors);
        // The kind of outcome is taken from the last run, while the figures are medians of them
        // all.
        const bool refused = imports.back().outcome.startsWith(u"refused"_s);
        const bool ok = imports.back().outcome.startsWith(u"ok"_s);
        // A refusal is as good as an import here, but it too has to come within the time and the
        // memory.
        const bool met = (ok || refused) && ours.wall <= kBudgetMs && ours.peak <= kBudgetMb;
        withinBudget = withinBudget && met;
        // A floor that was stopped, crashed or could not read the feed gives no time worth
        // dividing by, so the ratio is a dash.
        const QString ratio = floor.work > 0 && floors.back().outcome.startsWith(u"ok"_s)
            ? QString::number(ours.work / floor.work, 'f', 2) + u'x'
            : u"-"_s;
        // Stricter than the budget: the department's feed has to be imported, and a refusal does
        // not count. The test for the dash also keeps the division from being made without a
        // usable floor.
        if (c.department)
            departmentMet
                = ok && ratio != u"-"_s && ours.work / floor.work <= kFloorTarget ? u"met"_s : u"not met"_s;
        std::printf("  %-46s %6.2f | %9.1f %9.1f %8.1f | %9.1f %8.1f | %7s | %s%s; %s\n", c.name,
            double(bytes.size()) / (1024.0 * 1024.0), ours.work, ours.wall, ours.peak, floor.work, floor.peak,
            qPrintable(ratio), met ? "" : "OVER BUDGET: ", qUtf8Printable(imports.back().outcome),
            qUtf8Printable(floors.back().outcome));
        // Removed at once, so the temporary folder holds one feed at a time.
        QFile::remove(path);
    }
    std::printf(
        "  %-60s %s\n", "every feed within 5 s and 300 MB, or refused:", withinBudget ? "met" : "not met");
    std::printf("  %-60s %s\n", "the department's feed within 1.5x the floor:", qPrintable(departmentMet));
    // Missed targets are told in the printed lines and do not change the exit status.
    return 0;
}
