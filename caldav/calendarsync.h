// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/calendarfinder.h"
#include "caldav/davclient.h"
#include "caldav/davxml.h"
#include "exporters/calendarexport.h"
#include "exporters/syncjob.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace zlv::caldav {

struct SyncSummary
{
    int added = 0;
    int changed = 0;
    int removed = 0;
    int unchanged = 0;
    int outside = 0; // this timetable's events that the server listed outside the calendar, left alone
    int unreadable = 0; // events the server gave that could not be read, left alone

    // The homework as tasks.
    int tasksAdded = 0;
    int tasksChanged = 0;
    int tasksRemoved = 0;
    int tasksUnchanged = 0;
    int tasksRefused = 0; // writes of tasks that the server would not take
    QString tasksNotSynced; // why there was nowhere to write them; empty when there was

    // What another device changed since the last sync, taken into the timetable.
    int movedThere = 0; // a lesson's time, date, room or title
    int cancelledThere = 0;
    int tasksDoneThere = 0;
    int tasksRewrittenThere = 0;
    int tasksRemovedThere = 0;
    // Changed on both sides, or there in a way the timetable cannot hold:
    // written as the program has them, each named "14.09.2026, пара 1 «Физика»".
    QStringList conflicts;
    int writtenAgain = 0; // most events gone from the server at once: written again, not cancelled

    // "добавлено 3, изменено 1, удалено 0, без изменений 120", then the
    // tasks, what came from another device, and what was left alone, each
    // where there is any.
    QString text() const;
};

// One response of a calendar's listing as the sync reads it, whatever the
// server's filter did: the event or task its calendar-data holds when that
// is this timetable's, with its address when the href lies inside the
// collection (memberOf).
struct ListedItem
{
    enum class Kind {
        Skipped, // no calendar-data or no ETag
        Unreadable, // calendar-data that holds no event or task
        Foreign, // another UID's, or an event where tasks are listed or the other way round
        Ours,
    };
    Kind kind = Kind::Skipped;
    std::optional<ics::StoredEvent> item; // of an unreadable response, nothing
    std::optional<QUrl> url; // nothing for an href outside the collection
    QByteArray etag;
};
ListedItem readListed(const DavResponse &response, const ics::Calendar &calendar, const QString &timetableId,
    const QUrl &collection, bool tasks);

// Makes a calendar collection hold exactly this timetable's events for the
// range: new ones are created where nothing is, changed ones replaced only
// in the version that was listed, stale ones deleted in that version; events
// of any other UID are never written or deleted. Each event is written
// whole, so a sync that stops half way leaves a valid calendar, and the next
// one finishes the job. The homework goes the same way as tasks, into the
// calendar when it takes them, else into the target's task list.
//
// Given what it wrote last time, it tells another device's changes from the
// program's by what a student changes there (ics::StoredEvent::fields), so
// that a server rewriting what it stores changes nothing: one changed only
// there is left as it is and taken into the timetable (ics::takeBack), one
// deleted there cancels its lesson, one changed on both sides is written as
// the program has it. Without that record every event is written as the
// program has it.
//
// Nothing is written before the address shows itself a calendar that takes
// events, and nothing is ever asked of an address outside it, whatever the
// server's hrefs say. The server's UID filter is not trusted to find all of
// this timetable's events: when it finds none, or others', the range is
// listed again without it. A sync that would delete most of this
// timetable's events in the range stops before it unless the target allows it.
class CalendarSync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarSync)

public:
    // Requests at once, as many as the network manager keeps connections
    // to one server.
    static constexpr int Parallel = 6;

    explicit CalendarSync(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~CalendarSync() override;

    // The events come from calendar, built for the range with timetableId.
    // What was written before is read here, before anything is asked;
    // whatever it throws goes to the caller.
    void start(const SyncTarget &target, std::shared_ptr<const ics::Calendar> calendar,
        const QString &timetableId, const ics::Range &range, const ReadRecord &written = {});
    // Stops at once; what was written stays, nothing more is.
    void cancel();
    void setLimits(const DavLimits &limits);

    bool isRunning() const { return m_running; }
    const SyncSummary &summary() const { return m_summary; }
    const RequestCounts &counts() const;

    // Of a sync that stopped because the address is no calendar for events:
    // the calendars found behind it (an account's or a calendar home's).
    const QList<FoundCalendar> &calendarsFound() const { return m_calendarsFound; }
    // Of one that stopped before deleting most of this timetable's events:
    // how many it would have deleted; else 0.
    int removalsHeldBack() const { return m_removalsHeldBack; }

    // Once finished, for the caller to keep in this order, also of a sync
    // that stopped half way: what another device changed, and what is
    // written now in each collection (only those read at the start).
    const TakenBack &takenBack() const { return m_takenBack; }
    const QHash<QString, SyncRecord> &written() const { return m_written; }

signals:
    // After listing the calendar: how many writes and deletes follow.
    void listed(int writes);
    void progress(int done, int total);
    // The summary's text when ok, else what went wrong and what to do.
    void finished(bool ok, const QString &message);

private:
    struct Work;
    struct ServerEvent;
    struct Side;
    struct Edit;
    enum class Listing { ByUid, ByRange };

    void list(Side &side, Listing listing);
    void listedAnswer(Side &side, const DavReply &reply, Listing listing);
    void findTaskList();
    void taskListAnswer(const DavReply &reply, bool calendarItself);
    void confirmMissing();
    void plan();
    void planSide(Side &side, QList<Edit> &edits, QList<Work> &removals);
    void takeEdits(const QList<Edit> &edits);
    void conflict(const Side &side, const ics::LessonEvent &item, const QString &why = {});
    bool holdsBackRemovals(int removals, int ours);
    void verified(const DavReply &reply, const std::function<void()> &next);
    void notACalendar(bool found, const QString &problem);
    void pump();
    void issue(int index);
    void answered(int index, const DavReply &reply);
    void refetched(int index, const DavReply &reply);
    void completed(int index);
    void wrote(const Work &work, const QByteArray &etag);
    const ics::LessonEvent &itemOf(const Work &work) const;
    Side &sideOf(const Work &work);
    bool inScope(const Side &side, const QString &uid) const;
    void fail(const QString &message);
    void finishIfDone();

    DavClient m_client;
    CalendarFinder *m_finder = nullptr; // made when the address is to be looked behind
    DavLimits m_limits;
    SyncTarget m_target;
    std::shared_ptr<const ics::Calendar> m_calendar;
    QString m_timetableId;
    ics::Range m_range;
    std::unique_ptr<Side> m_events;
    std::unique_ptr<Side> m_tasks; // its url empty while the tasks have nowhere to go
    QHash<QString, SyncRecord> m_written; // by collection, as it stands
    TakenBack m_takenBack;
    bool m_verified = false; // the address is a calendar that takes events
    QList<FoundCalendar> m_calendarsFound;
    int m_removalsHeldBack = 0;
    int m_confirming = 0; // requests asking after events missing from the listing
    QList<Work> m_work;
    int m_next = 0;
    int m_done = 0;
    int m_writesInFlight = 0;
    bool m_running = false;
    QString m_error;
    SyncSummary m_summary;
};

} // namespace zlv::caldav
