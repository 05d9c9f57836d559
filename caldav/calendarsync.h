// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/calendarfinder.h"
#include "caldav/davclient.h"
#include "exporters/calendarexport.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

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

    // "добавлено 3, изменено 1, удалено 0, без изменений 120", and what was
    // left alone when anything was.
    QString text() const;
};

// Makes a calendar collection hold exactly this timetable's events for the
// range: new ones are created where nothing is, changed ones replaced only
// in the version that was listed, stale ones deleted in that version; events
// of any other UID are never written or deleted. Each event is written
// whole, so a sync that stops half way leaves a valid calendar, and the next
// one finishes the job.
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
    void start(const SyncTarget &target, std::shared_ptr<const ics::Calendar> calendar,
        const QString &timetableId, const ics::Range &range);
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

signals:
    // After listing the calendar: how many writes and deletes follow.
    void listed(int writes);
    void progress(int done, int total);
    // The summary's text when ok, else what went wrong and what to do.
    void finished(bool ok, const QString &message);

private:
    struct Work;
    struct ServerEvent;
    enum class Listing { ByUid, ByRange };

    void listedAnswer(const DavReply &reply, Listing listing);
    void plan();
    bool holdsBackRemovals(int removals, int ours);
    void verified(const DavReply &reply);
    void notACalendar(bool found, const QString &problem);
    void pump();
    void issue(int index);
    void answered(int index, const DavReply &reply);
    void refetched(int index, const DavReply &reply);
    void completed(int index);
    void fail(const QString &message);
    void finishIfDone();

    DavClient m_client;
    CalendarFinder *m_finder = nullptr; // made when the address is to be looked behind
    DavLimits m_limits;
    SyncTarget m_target;
    std::shared_ptr<const ics::Calendar> m_calendar;
    QString m_timetableId;
    ics::Range m_range;
    QHash<QString, ServerEvent> m_stored; // this timetable's events in the range, by UID
    QList<Work> m_copies; // removals of an event's second copies
    QSet<QString> m_listedUrls;
    int m_foreignListed = 0; // events of other UIDs in the UID filter's answer
    bool m_verified = false; // the address is a calendar that takes events
    QList<FoundCalendar> m_calendarsFound;
    int m_removalsHeldBack = 0;
    QList<Work> m_work;
    int m_next = 0;
    int m_done = 0;
    int m_writesInFlight = 0;
    bool m_running = false;
    QString m_error;
    SyncSummary m_summary;
};

} // namespace zlv::caldav
