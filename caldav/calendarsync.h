// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davclient.h"
#include "exporters/calendarexport.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace zlv::caldav {

// A calendar collection and who may write it.
struct SyncTarget
{
    QUrl calendar;
    QString user;
    QString password;
};

struct SyncSummary
{
    int added = 0;
    int changed = 0;
    int removed = 0;
    int unchanged = 0;

    // "добавлено 3, изменено 1, удалено 0, без изменений 120"
    QString text() const;
};

// Makes a calendar collection hold exactly this timetable's events for the
// range: new ones are created where nothing is, changed ones replaced only
// in the version that was listed, stale ones deleted in that version; events
// of any other UID are never written or deleted. Each event is written
// whole, so a sync that stops half way leaves a valid calendar, and the next
// one finishes the job.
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

    bool isRunning() const { return m_running; }
    const SyncSummary &summary() const { return m_summary; }
    const RequestCounts &counts() const { return m_client.counts(); }

signals:
    // After listing the calendar: how many writes and deletes follow.
    void listed(int writes);
    void progress(int done, int total);
    // The summary's text when ok, else what went wrong and what to do.
    void finished(bool ok, const QString &message);

private:
    struct Work;
    struct ServerEvent;

    void listedAnswer(const DavReply &reply);
    void pump();
    void issue(int index);
    void answered(int index, const DavReply &reply);
    void refetched(int index, const DavReply &reply);
    void completed(int index);
    void fail(const QString &message);
    void finishIfDone();

    DavClient m_client;
    SyncTarget m_target;
    std::shared_ptr<const ics::Calendar> m_calendar;
    QString m_timetableId;
    ics::Range m_range;
    QList<Work> m_work;
    int m_next = 0;
    int m_done = 0;
    int m_writesInFlight = 0;
    bool m_running = false;
    QString m_error;
    SyncSummary m_summary;
};

} // namespace zlv::caldav
