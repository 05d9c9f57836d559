// SPDX-License-Identifier: GPL-3.0-or-later
// The sync against a Radicale server of its own on 127.0.0.1, served over
// HTTP/1.1 with kept-alive connections that the server counts: a term of
// about 350 events synced into an empty calendar, then again, then after one
// lesson changed, each with what the last one wrote kept as the timetable's
// database keeps it, with the requests of each, the connections they went over
// and how many were in flight at once; then the first sync's time against
// the same uploads from a minimal keep-alive client (zlv_sync_floor), the two
// in turns, each into an empty calendar of its own.
//
// Usage: zlv_sync [runs of each, default 10]

#include "bench/benchdata.h"
#include "caldav/calendarsync.h"
#include "support/radicaleserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;
using zlv::bench::besideMe;
using zlv::bench::fail;

namespace {

constexpr double kTarget = 1.5; // times the floor

// The network manager counting the requests it has open at once.
class CountingNetwork final : public QNetworkAccessManager
{
public:
    int inFlight = 0;
    int mostInFlight = 0;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        mostInFlight = std::max(mostInFlight, ++inFlight);
        connect(reply, &QNetworkReply::finished, this, [this] { --inFlight; });
        return reply;
    }
};

// Three lessons a day, six days a week, from September to mid-January.
ics::Request termRequest()
{
    ics::Request request;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= 3; ++lesson)
                request.schedule.Timetable.at(parity, day, lesson)
                    = {u"Предмет %1%2%3"_s.arg(parity).arg(day).arg(lesson), u"лекция, поток"_s, u"101"_s};
    request.schedule.StartTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:30"_s, u"15:10"_s, u"16:50"_s};
    request.range = {QDate(2026, 9, 7), QDate(2027, 1, 20)};
    request.timetableId = u"00000000000000aa"_s;
    request.reminderMinutes = 10;
    request.zone = QTimeZone("Europe/Berlin");
    return request;
}

// An empty calendar collection made on the server's disk, as Radicale
// finds new ones at the next request.
QUrl newCalendar(const test::RadicaleServer &server, const QString &name)
{
    const QString folder = server.storagePath() + u"/collection-root/alice/"_s + name;
    QDir().mkpath(folder);
    if (!bench::writeFile(folder + u"/.Radicale.props"_s, R"({"tag": "VCALENDAR"})"))
        fail("cannot make a calendar");
    return server.root().resolved(QUrl(u"alice/"_s + name + u'/'));
}

struct Outcome
{
    double ms = 0;
    caldav::SyncSummary summary;
    caldav::RequestCounts counts;
};

// With kept, what the sync wrote is read from it and kept there, as the
// timetable's database keeps it.
Outcome sync(QNetworkAccessManager &network, const QUrl &calendar, const ics::Request &request,
    QHash<QString, caldav::SyncRecord> *kept = nullptr)
{
    caldav::CalendarSync sync(network);
    QSignalSpy finished(&sync, &caldav::CalendarSync::finished);
    QElapsedTimer clock;
    clock.start();
    caldav::SyncTarget target {calendar, QString::fromLatin1(test::RadicaleServer::User),
        QString::fromLatin1(test::RadicaleServer::Password)};
    target.plainHttpAllowed = true; // the benchmark's own server on this machine
    caldav::ReadRecord read;
    if (kept)
        read = [kept](const QString &collection) { return kept->value(collection); };
    sync.start(target, std::make_shared<ics::Calendar>(request), request.timetableId, request.range, read);
    if (finished.isEmpty() && !finished.wait(300000))
        fail("the sync did not finish");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (kept)
        kept->insert(sync.written());
    if (!finished.first().at(0).toBool())
        fail("the sync failed: " + finished.first().at(1).toString().toStdString());
    return {ms, sync.summary(), sync.counts()};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The requests the sync sent, and what the server saw of them: requests,
// the connections it accepted and the ones they came over.
void printSync(const char *what, const Outcome &outcome, const test::RadicaleServer::Traffic &traffic)
{
    const caldav::RequestCounts &c = outcome.counts;
    std::printf("  %-34s %4d requests: %d listing, %d PUT, %d DELETE, %d GET, %d PROPFIND (%s)\n", what,
        c.total(), c.report, c.put, c.remove, c.get, c.propfind, qPrintable(outcome.summary.text()));
    std::printf("  %-34s the server: %d requests (%d of them answered 401, asking for the password) over %d "
                "connections, %d of them new, at most %d open at once\n",
        "", traffic.requests, traffic.challenged, traffic.connectionsUsed, traffic.connectionsOpened,
        traffic.mostOpen);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    test::RadicaleServer server(test::RadicaleServer::Serving::KeepAlive);
    if (!server.start())
        fail("Radicale did not start: " + server.log().toStdString());

    ics::Request request = termRequest();
    const auto calendar = std::make_shared<ics::Calendar>(request);
    const qsizetype events = calendar->events().size();

    std::printf(
        "Sync against Radicale on 127.0.0.1, a term of %lld events\n", static_cast<long long>(events));
    const QUrl requestsCalendar = newCalendar(server, u"requests"_s);
    QHash<QString, caldav::SyncRecord> kept; // what the timetable's database keeps of these syncs
    {
        CountingNetwork network;
        const QUrl &target = requestsCalendar;
        server.takeTraffic();
        const Outcome first = sync(network, target, request, &kept);
        printSync("first sync, empty calendar", first, server.takeTraffic());
        std::printf("  %-34s at most %d requests at once (the manager keeps %d connections to one server)\n",
            "", network.mostInFlight, caldav::CalendarSync::Parallel);
        const Outcome second = sync(network, target, request, &kept);
        printSync("second sync", second, server.takeTraffic());
        ics::Request changed = request;
        changed.schedule.Timetable.at(1, 2, 2).Room = u"205"_s;
        const Outcome third = sync(network, target, changed, &kept);
        printSync("after one lesson's room changed", third, server.takeTraffic());
    }
    {
        // As --sync runs it: a network manager of its own, no connection open yet.
        CountingNetwork fresh;
        const Outcome undone = sync(fresh, requestsCalendar, request, &kept);
        printSync("the change undone, a new manager", undone, server.takeTraffic());
    }

    // The floor's bodies: the same objects the first sync PUTs.
    QTemporaryDir scratch;
    const QString bodies = scratch.filePath(u"bodies"_s);
    {
        QFile file(bodies);
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write the floor's bodies");
        for (int i = 0; i < events; ++i) {
            const QByteArray object = calendar->object(i, 0);
            file.write(
                "event-" + QByteArray::number(i) + ".ics\n" + QByteArray::number(object.size()) + '\n');
            file.write(object);
        }
    }
    const QString floorProgram = besideMe(u"zlv_sync_floor"_s);
    std::vector<double> program, floor;
    // The most connections and requests one run of each took.
    test::RadicaleServer::Traffic programTraffic, floorTraffic;
    const auto mostOf = [&server](test::RadicaleServer::Traffic &most) {
        const test::RadicaleServer::Traffic traffic = server.takeTraffic();
        most.requests = std::max(most.requests, traffic.requests);
        most.connectionsOpened = std::max(most.connectionsOpened, traffic.connectionsOpened);
    };
    for (int run = 0; run < runs; ++run) {
        const auto runProgram = [&] {
            const QUrl target = newCalendar(server, u"p%1"_s.arg(run));
            server.takeTraffic();
            QNetworkAccessManager network;
            program.push_back(sync(network, target, request).ms);
            mostOf(programTraffic);
        };
        const auto runFloor = [&] {
            const QUrl target = newCalendar(server, u"f%1"_s.arg(run));
            server.takeTraffic();
            QProcess process;
            process.start(floorProgram,
                {target.toString(), QString::fromLatin1(test::RadicaleServer::User),
                    QString::fromLatin1(test::RadicaleServer::Password), bodies});
            if (!process.waitForFinished(300000) || process.exitCode() != 0)
                fail("the floor's uploads failed");
            floor.push_back(process.readAllStandardOutput().trimmed().toDouble());
            mostOf(floorTraffic);
        };
        if (run % 2) {
            runFloor();
            runProgram();
        } else {
            runProgram();
            runFloor();
        }
    }
    const double p = median(program), f = median(floor);
    std::printf("  %-34s %8.1f ms  (%.0f us an event; at most %d requests over %d connections a run)\n",
        "first sync, median", p, 1000 * p / double(events), programTraffic.requests,
        programTraffic.connectionsOpened);
    std::printf("  %-34s %8.1f ms  (the same PUTs, %d at once; at most %d requests over %d connections)\n",
        "minimal client, median", f, caldav::CalendarSync::Parallel, floorTraffic.requests,
        floorTraffic.connectionsOpened);
    std::printf("  %-34s %8.2fx  (target %.1fx: %s)\n", "first sync / minimal client", p / f, kTarget,
        p / f <= kTarget ? "met" : "NOT met");
    return 0;
}
