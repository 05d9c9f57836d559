// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarsync.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

// One planned request. Its kind is not final: after a conflict refetched() can turn an Update into
// a Create or the reverse, while the index in m_work stays the same.
struct CalendarSync::Work
{
    enum class Kind { Create, Update, Remove };
    Kind kind = Kind::Create;
    int event = -1; // in the calendar; -1 for a removal
    QUrl url;
    QByteArray etag;
    int sequence = 0; // the server's
    // Limits the item to one re-read and repeat; a second 412 or 404 on a write fails the sync.
    bool retried = false;
    bool inFlight = false;

    static Work of(Kind kind, int event, const QUrl &url, const QByteArray &etag = {}, int sequence = 0)
    {
        Work work;
        work.kind = kind;
        work.event = event;
        work.url = url;
        work.etag = etag;
        work.sequence = sequence;
        return work;
    }
};

// What the listing told about one stored event: the digest decides whether it differs, the ETag
// ties a later write or delete to this very version.
struct CalendarSync::ServerEvent
{
    QUrl url;
    QByteArray etag;
    QByteArray digest;
    int sequence = 0;
};

namespace {

QUrl asCollection(QUrl url)
{
    // Without the final slash QUrl::resolved() would replace the last part of the path: "a.ics"
    // against /cal/work gives /cal/a.ics, against /cal/work/ it gives /cal/work/a.ics.
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

// The name a new event gets in the collection: its UID, made safe for a path.
QString resourceName(const QString &uid)
{
    // For example, the UID "x1@host" becomes "x1.host.ics".
    QString name = uid;
    name.replace(u'@', u'.');
    return name + u".ics"_s;
}

} // namespace

QString SyncSummary::text() const
{
    return u"добавлено %1, изменено %2, удалено %3, без изменений %4"_s.arg(added)
        .arg(changed)
        .arg(removed)
        .arg(unchanged);
}

CalendarSync::CalendarSync(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_client(network)
{ }

CalendarSync::~CalendarSync()
{
    // Aborting runs the callbacks at once, and with m_running false they return without emitting
    // signals. It must happen here, while m_work still exists: m_client is declared first and so
    // destroyed last, and its own abort would come after m_work is gone.
    m_running = false;
    m_client.abortAll();
}

// Must not be called during a run, and calendar must not be null. The run holds a share of the
// calendar, because the objects are built from it one by one as requests go out. Everything begins
// with the listing; listedAnswer() plans the work from it.
void CalendarSync::start(const SyncTarget &target, std::shared_ptr<const ics::Calendar> calendar,
    const QString &timetableId, const ics::Range &range)
{
    Q_ASSERT(!m_running);
    m_target = target;
    m_target.calendar = asCollection(target.calendar);
    m_calendar = std::move(calendar);
    m_timetableId = timetableId;
    m_range = range;
    m_work.clear();
    m_next = m_done = m_writesInFlight = 0;
    m_error.clear();
    m_summary = {};
    m_running = true;
    m_client.setCredentials(target.user, target.password);
    m_client.report(m_target.calendar, eventQueryBody(ics::uidSuffix(timetableId)),
        [this](const DavReply &reply) { listedAnswer(reply); });
}

void CalendarSync::cancel()
{
    if (!m_running)
        return;
    // The error is set before the abort, so that the callbacks it triggers start no further work
    // and keep this message. The last of them finds nothing in flight and emits finished(false).
    fail(u"Синхронизация отменена."_s);
    m_client.abortAll();
}

void CalendarSync::listedAnswer(const DavReply &reply)
{
    if (!m_running)
        return;
    // A success other than 207, such as an ordinary web page with 200, means that the address is
    // not a calendar, which problemText() could not tell.
    if (reply.status != 207) {
        fail(reply.succeeded()
                ? u"По адресу «%1» нет календаря CalDAV. Укажите адрес календаря или сервера."_s.arg(
                    m_target.calendar.toDisplayString(QUrl::RemoveUserInfo))
                : problemText(reply));
        return finishIfDone();
    }
    bool ok = false;
    const QList<DavResponse> responses = parseMultistatus(reply.body, &ok);
    // An unreadable answer must not pass for an empty calendar, or every event would be sent as
    // new.
    if (!ok) {
        fail(u"Ответ сервера по адресу «%1» не похож на календарь CalDAV. Проверьте адрес календаря."_s.arg(
            m_target.calendar.toDisplayString(QUrl::RemoveUserInfo)));
        return finishIfDone();
    }

    // This timetable's events in the range, as the server has them; the
    // server's search is by substring, so each UID is checked again.
    QHash<QString, ServerEvent> stored;
    for (const DavResponse &response : responses) {
        const PropValue *data = response.prop(CalDavNs, u"calendar-data");
        const PropValue *etag = response.prop(DavNs, u"getetag");
        // Without an ETag the event could not be replaced or deleted in a known version.
        if (!data || !etag)
            continue;
        const std::optional<ics::StoredEvent> event = ics::readStoredEvent(data->text.toUtf8());
        if (!event)
            continue;
        // The UID yields a date only if it belongs to this timetable. Both ends of the range are
        // included; this timetable's events outside it are left as they are.
        const QDate date = ics::dateOfUid(event->uid, m_timetableId);
        if (!date.isValid() || date < m_range.from || date > m_range.to)
            continue;
        const ServerEvent found {m_target.calendar.resolved(QUrl(response.href)),
            etag->text.trimmed().toUtf8(), event->digest, event->sequence};
        if (stored.contains(event->uid))
            m_work.append(Work::of(Work::Kind::Remove, -1, found.url, found.etag)); // a second copy
        else
            stored.insert(event->uid, found);
    }

    // So far m_work holds only surplus copies, set aside so that writes come first. Example: the
    // server has A twice, B in an older form and C; the timetable has A, B and D. A is unchanged,
    // and the work becomes update B, create D, remove the second A, remove C.
    QList<Work> removals = m_work;
    m_work.clear();
    const QList<ics::LessonEvent> &events = m_calendar->events();
    for (int i = 0; i < events.size(); ++i) {
        const auto found = stored.constFind(events[i].uid);
        if (found == stored.cend()) {
            m_work.append(
                Work::of(Work::Kind::Create, i, m_target.calendar.resolved(QUrl(resourceName(events[i].uid)))));
        } else {
            if (found->digest == events[i].digest)
                ++m_summary.unchanged;
            else
                m_work.append(Work::of(Work::Kind::Update, i, found->url, found->etag, found->sequence));
            // Whatever is left in stored after this loop is no longer in the timetable and gets
            // deleted.
            stored.remove(events[i].uid);
        }
    }
    for (const ServerEvent &stale : std::as_const(stored))
        removals.append(Work::of(Work::Kind::Remove, -1, stale.url, stale.etag));
    // Deletions last, and only once every write has gone through.
    m_work += removals;
    emit listed(int(m_work.size()));
    emit progress(0, int(m_work.size()));
    pump();
    // With nothing to do no answer will follow, so the run has to end here. This also ends it if a
    // receiver of the two signals above cancelled.
    finishIfDone();
}

// Fills the free request slots from m_work in order and is called again as answers come in. With
// eight writes and two deletions, six writes start at once, the other two as slots become free,
// and the deletions wait until no write is in flight. After an error nothing new starts, so a
// failed write also holds back the deletions.
void CalendarSync::pump()
{
    while (m_running && m_error.isEmpty() && m_next < m_work.size() && m_client.inFlight() < Parallel) {
        if (m_work[m_next].kind == Work::Kind::Remove && m_writesInFlight > 0)
            return;
        issue(m_next++);
    }
}

void CalendarSync::issue(int index)
{
    Work &work = m_work[index];
    work.inFlight = true;
    // The callback keeps the index, from which answered() finds the item again. A repeat calls
    // issue() with the same index and leaves m_next alone.
    const auto done = [this, index](const DavReply &reply) { answered(index, reply); };
    switch (work.kind) {
    case Work::Kind::Create:
        ++m_writesInFlight;
        // The empty ETag makes put() demand that nothing exists at the address, so an object
        // already there gives 412 instead of being overwritten.
        m_client.put(work.url, m_calendar->object(work.event, 0), {}, done);
        break;
    case Work::Kind::Update:
        ++m_writesInFlight;
        // The revision number goes one above the server's: 4 there is sent as 5.
        m_client.put(work.url, m_calendar->object(work.event, work.sequence + 1), work.etag, done);
        break;
    case Work::Kind::Remove:
        m_client.remove(work.url, work.etag, done);
        break;
    }
}

void CalendarSync::answered(int index, const DavReply &reply)
{
    Work &work = m_work[index];
    // Balanced before any return, since pump() relies on this count to hold back deletions.
    if (work.kind != Work::Kind::Remove)
        --m_writesInFlight;
    work.inFlight = false;
    if (!m_running)
        return;
    if (reply.succeeded()) {
        ++(work.kind == Work::Kind::Create        ? m_summary.added
                : work.kind == Work::Kind::Update ? m_summary.changed
                                            : m_summary.removed);
        completed(index);
    } else if (work.kind == Work::Kind::Remove && reply.status == 404) {
        ++m_summary.removed; // gone already
        completed(index);
    } else if ((reply.status == 412 || reply.status == 404) && !work.retried && m_error.isEmpty()) {
        // Changed or removed on the server since the listing: read it
        // again and try once more.
        work.retried = true;
        work.inFlight = true;
        // The re-read counts as a write still in flight, or pump() below could start deletions
        // before this write is settled.
        if (work.kind != Work::Kind::Remove)
            ++m_writesInFlight;
        m_client.get(work.url, [this, index](const DavReply &again) { refetched(index, again); });
    } else {
        // Also reached by requests that end after an error or a cancel; fail() then keeps the
        // first message.
        fail(problemText(reply));
    }
    pump();
    finishIfDone();
}

void CalendarSync::refetched(int index, const DavReply &reply)
{
    Work &work = m_work[index];
    if (work.kind != Work::Kind::Remove)
        --m_writesInFlight;
    work.inFlight = false;
    if (!m_running)
        return;
    if (!m_error.isEmpty())
        return finishIfDone();
    const bool isWrite = work.kind != Work::Kind::Remove;
    if (reply.status == 404) {
        if (!isWrite) {
            ++m_summary.removed;
            completed(index);
            return finishIfDone();
        }
        // The event vanished from the server, so it is created afresh; the old ETag must go, as
        // put() would otherwise send it as a condition that cannot hold.
        work.kind = Work::Kind::Create;
        work.etag.clear();
        issue(index);
        return;
    }
    const std::optional<ics::StoredEvent> stored
        = reply.succeeded() ? ics::readStoredEvent(reply.body) : std::nullopt;
    // The object is left untouched if it cannot be read as an event or its UID is not from this
    // timetable.
    if (!reply.succeeded() || !stored || ics::dateOfUid(stored->uid, m_timetableId).isNull()) {
        fail(reply.succeeded() ? u"На сервере по адресу «%1» лежит чужое событие; оно не тронуто."_s.arg(
                 reply.url.toDisplayString(QUrl::RemoveUserInfo))
                               : problemText(reply));
        return finishIfDone();
    }
    work.etag = reply.etag;
    work.sequence = stored->sequence;
    // The server already holds the wanted content, so a second write is needless.
    if (isWrite && stored->digest == m_calendar->events().at(work.event).digest) {
        ++m_summary.unchanged;
        completed(index);
        pump();
        return finishIfDone();
    }
    // A Create that met an existing event of this timetable goes on as an Update, bound to the
    // ETag just read.
    if (isWrite)
        work.kind = Work::Kind::Update;
    issue(index);
}

void CalendarSync::completed(int)
{
    ++m_done;
    emit progress(m_done, int(m_work.size()));
}

void CalendarSync::fail(const QString &message)
{
    // The first error is kept, as later ones are often only its consequences, such as requests
    // aborted by a cancel.
    if (m_error.isEmpty())
        m_error = message;
}

void CalendarSync::finishIfDone()
{
    // Even after an error the run waits for the requests under way, so that the summary counts
    // those that still succeed.
    if (!m_running || m_client.inFlight() > 0)
        return;
    if (m_error.isEmpty() && m_next < m_work.size())
        return;
    // Reset before the signal, so that a receiver may call start() from its slot.
    m_running = false;
    if (m_error.isEmpty()) {
        emit finished(true, m_summary.text());
    } else {
        // Unchanged events do not count here: the addition tells what has been altered on the
        // server despite the failure.
        const bool any = m_summary.added + m_summary.changed + m_summary.removed > 0;
        emit finished(false, any ? m_error + u" Уже сделано: "_s + m_summary.text() + u'.' : m_error);
    }
}

} // namespace zlv::caldav
