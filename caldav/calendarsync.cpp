// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarsync.h"

#include "caldav/davaddress.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

struct CalendarSync::Work
{
    enum class Kind { Create, Update, Remove };
    Kind kind = Kind::Create;
    int event = -1; // in the calendar; -1 for a removal
    QUrl url;
    QByteArray etag;
    int sequence = 0; // the server's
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

struct CalendarSync::ServerEvent
{
    QUrl url;
    QByteArray etag;
    QByteArray digest;
    int sequence = 0;
};

namespace {

// No calendar nests deeper than a zone's or an alarm's parts (3); the
// calendar library's own walks recurse, so a deeper object is never given to it.
constexpr int MaxNesting = 8;

// The name a new event gets in the collection: its UID, made safe for a path.
QString resourceName(const QString &uid)
{
    QString name = uid;
    name.replace(u'@', u'.');
    return name + u".ics"_s;
}

bool nestsTooDeep(const QByteArray &object)
{
    int depth = 0;
    for (qsizetype at = 0; at < object.size();) {
        qsizetype end = object.indexOf('\n', at);
        if (end < 0)
            end = object.size();
        const QByteArrayView line(object.constData() + at, end - at);
        if (line.size() >= 6 && qstrnicmp(line.data(), "BEGIN:", 6) == 0) {
            if (++depth > MaxNesting)
                return true;
        } else if (line.size() >= 4 && qstrnicmp(line.data(), "END:", 4) == 0) {
            --depth;
        }
        at = end + 1;
    }
    return false;
}

std::optional<ics::StoredEvent> readEvent(const QByteArray &object)
{
    return nestsTooDeep(object) ? std::nullopt : ics::readStoredEvent(object);
}

QString rangeText(const ics::Range &range)
{
    return range.from.toString(u"dd.MM.yyyy"_s) + u"–"_s + range.to.toString(u"dd.MM.yyyy"_s);
}

} // namespace

QString SyncSummary::text() const
{
    QString text = u"добавлено %1, изменено %2, удалено %3, без изменений %4"_s.arg(added)
                       .arg(changed)
                       .arg(removed)
                       .arg(unchanged);
    if (outside > 0)
        text += u"; не тронуто событий, которые сервер назвал вне календаря: %1"_s.arg(outside);
    if (unreadable > 0)
        text += u"; не прочитано событий сервера: %1"_s.arg(unreadable);
    return text;
}

CalendarSync::CalendarSync(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_client(network)
{ }

CalendarSync::~CalendarSync()
{
    m_running = false;
    m_client.abortAll();
    if (m_finder)
        m_finder->cancel();
}

void CalendarSync::setLimits(const DavLimits &limits)
{
    m_limits = limits;
    m_client.setLimits(limits);
}

const RequestCounts &CalendarSync::counts() const
{
    return m_client.counts();
}

void CalendarSync::start(const SyncTarget &target, std::shared_ptr<const ics::Calendar> calendar,
    const QString &timetableId, const ics::Range &range)
{
    Q_ASSERT(!m_running);
    m_target = target;
    m_target.calendar = asCollection(target.calendar.adjusted(QUrl::RemoveUserInfo));
    m_calendar = std::move(calendar);
    m_timetableId = timetableId;
    m_range = range;
    m_work.clear();
    m_stored.clear();
    m_copies.clear();
    m_listedUrls.clear();
    m_foreignListed = 0;
    m_verified = false;
    m_calendarsFound.clear();
    m_removalsHeldBack = 0;
    m_next = m_done = m_writesInFlight = 0;
    m_error.clear();
    m_summary = {};
    m_running = true;
    if (const QString problem = m_client.useTarget(m_target); !problem.isEmpty()) {
        fail(problem);
        return finishIfDone();
    }
    m_client.report(m_target.calendar, eventQueryBody(ics::uidSuffix(timetableId)),
        [this](const DavReply &reply) { listedAnswer(reply, Listing::ByUid); });
}

void CalendarSync::cancel()
{
    if (!m_running)
        return;
    fail(u"Синхронизация отменена."_s);
    m_client.abortAll();
    if (m_finder)
        m_finder->cancel();
    finishIfDone();
}

void CalendarSync::listedAnswer(const DavReply &reply, Listing listing)
{
    if (!m_running)
        return;
    if (reply.status != 207) {
        fail(reply.succeeded()
                ? u"По адресу «%1» нет календаря CalDAV. Укажите адрес календаря или сервера."_s.arg(
                    shownAddress(m_target.calendar))
                : problemText(reply));
        return finishIfDone();
    }
    bool ok = false;
    const QList<DavResponse> responses = parseMultistatus(reply.body, &ok);
    if (!ok) {
        fail(u"Ответ сервера по адресу «%1» не похож на календарь CalDAV. Проверьте адрес календаря."_s.arg(
            shownAddress(m_target.calendar)));
        return finishIfDone();
    }

    // This timetable's events in the range, as the server has them; each UID
    // is checked here whatever the server's filter did.
    for (const DavResponse &response : responses) {
        const PropValue *data = response.prop(CalDavNs, u"calendar-data");
        const PropValue *etag = response.prop(DavNs, u"getetag");
        if (!data || !etag)
            continue;
        const std::optional<ics::StoredEvent> event = readEvent(data->text.toUtf8());
        if (!event) {
            // The range's listing holds every event of the first again.
            if (!m_listedUrls.contains(response.href))
                ++m_summary.unreadable;
            m_listedUrls.insert(response.href);
            continue;
        }
        const QDate date = ics::dateOfUid(event->uid, m_timetableId);
        if (!date.isValid()) {
            m_foreignListed += listing == Listing::ByUid;
            continue;
        }
        if (date < m_range.from || date > m_range.to)
            continue;
        const std::optional<QUrl> url = memberOf(m_target.calendar, response.href);
        if (!url) {
            m_summary.outside += !m_listedUrls.contains(response.href);
            m_listedUrls.insert(response.href);
            continue;
        }
        const QString key = url->toString(QUrl::FullyEncoded);
        if (m_listedUrls.contains(key) || m_listedUrls.contains(response.href))
            continue; // listed already, by this answer or the first
        m_listedUrls << key << response.href;
        const ServerEvent found {*url, etag->text.trimmed().toUtf8(), event->digest, event->sequence};
        if (m_stored.contains(event->uid))
            m_copies.append(Work::of(Work::Kind::Remove, -1, found.url, found.etag)); // a second copy
        else
            m_stored.insert(event->uid, found);
    }

    // A filter that let others' events through, or found none of this
    // timetable's, may have missed some of them: the whole range again.
    if (listing == Listing::ByUid && (m_stored.isEmpty() || m_foreignListed > 0)) {
        const QDateTime from(m_range.from.addDays(-1), QTime(0, 0), Qt::UTC);
        const QDateTime to(m_range.to.addDays(2), QTime(0, 0), Qt::UTC);
        m_client.report(m_target.calendar, rangeQueryBody(from, to),
            [this](const DavReply &again) { listedAnswer(again, Listing::ByRange); });
        return;
    }
    plan();
}

void CalendarSync::plan()
{
    QHash<QString, ServerEvent> stale = m_stored;
    const QList<ics::LessonEvent> &events = m_calendar->events();
    for (int i = 0; i < events.size(); ++i) {
        const auto found = stale.constFind(events[i].uid);
        if (found == stale.cend()) {
            m_work.append(
                Work::of(Work::Kind::Create, i, m_target.calendar.resolved(QUrl(resourceName(events[i].uid)))));
        } else {
            if (found->digest == events[i].digest)
                ++m_summary.unchanged;
            else
                m_work.append(Work::of(Work::Kind::Update, i, found->url, found->etag, found->sequence));
            stale.remove(events[i].uid);
        }
    }
    QList<Work> removals = m_copies;
    for (const ServerEvent &event : std::as_const(stale))
        removals.append(Work::of(Work::Kind::Remove, -1, event.url, event.etag));
    if (holdsBackRemovals(int(removals.size()), int(m_stored.size() + m_copies.size())))
        return finishIfDone();
    // Deletions last, and only once every write has gone through.
    m_work += removals;
    emit listed(int(m_work.size()));
    emit progress(0, int(m_work.size()));
    if (m_work.isEmpty())
        return finishIfDone();
    // Nothing is written before the address shows itself a calendar for events.
    m_client.propfind(
        m_target.calendar, 0, collectionProps(), [this](const DavReply &reply) { verified(reply); });
}

bool CalendarSync::holdsBackRemovals(int removals, int ours)
{
    if (m_target.manyRemovalsAllowed || removals == 0 || removals * 2 <= ours)
        return false;
    m_removalsHeldBack = removals;
    const QString why = m_calendar->events().isEmpty()
        ? u"в расписании нет ни одного занятия на эти даты"_s
        : u"их больше нет в расписании, а это больше половины его событий в календаре"_s;
    fail(u"Синхронизация удалила бы из календаря события этого расписания за %1: %2 из %3, потому что %4. "
         u"Ничего не изменено."_s.arg(rangeText(m_range))
             .arg(removals)
             .arg(ours)
             .arg(why));
    return true;
}

void CalendarSync::verified(const DavReply &reply)
{
    if (!m_running)
        return;
    if (reply.status == 207) {
        const QList<DavResponse> responses = parseMultistatus(reply.body);
        if (!responses.isEmpty() && takesEvents(responses.first())) {
            m_verified = true;
            pump();
            return finishIfDone();
        }
    } else if (reply.status == 0 || reply.status == 401 || !reply.sslErrors.isEmpty()) {
        fail(problemText(reply));
        return finishIfDone();
    }
    // What lies behind the address, to name the calendars there.
    if (!m_finder) {
        m_finder = new CalendarFinder(m_client.network(), this);
        connect(m_finder, &CalendarFinder::finished, this, &CalendarSync::notACalendar);
    }
    m_finder->setLimits(m_limits);
    m_finder->find(m_target);
}

void CalendarSync::notACalendar(bool found, const QString &problem)
{
    if (!m_running)
        return;
    QList<FoundCalendar> calendars;
    if (found) {
        for (const FoundCalendar &calendar : m_finder->calendars())
            if (asCollection(calendar.url) != m_target.calendar)
                calendars << calendar;
    }
    m_calendarsFound = calendars;
    const QString address = shownAddress(m_target.calendar);
    fail(calendars.isEmpty()
            ? u"Адрес «%1» — не календарь для событий; синхронизация ничего туда не записала. %2"_s.arg(
                address, found ? u"Укажите адрес календаря."_s : problem)
            : u"Адрес «%1» — не календарь для событий, а учётная запись или папка календарей; синхронизация "
              u"ничего туда не записала. Календари там: %2. Укажите адрес одного из них."_s.arg(
                  address, calendarList(calendars)));
    finishIfDone();
}

void CalendarSync::pump()
{
    while (m_running && m_verified && m_error.isEmpty() && m_next < m_work.size()
        && m_client.inFlight() < Parallel) {
        if (m_work[m_next].kind == Work::Kind::Remove && m_writesInFlight > 0)
            return;
        issue(m_next++);
    }
}

void CalendarSync::issue(int index)
{
    Work &work = m_work[index];
    work.inFlight = true;
    const auto done = [this, index](const DavReply &reply) { answered(index, reply); };
    switch (work.kind) {
    case Work::Kind::Create:
        ++m_writesInFlight;
        m_client.put(work.url, m_calendar->object(work.event, 0), {}, done);
        break;
    case Work::Kind::Update:
        ++m_writesInFlight;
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
        if (work.kind != Work::Kind::Remove)
            ++m_writesInFlight;
        m_client.get(work.url, [this, index](const DavReply &again) { refetched(index, again); });
    } else {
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
        work.kind = Work::Kind::Create;
        work.etag.clear();
        issue(index);
        return;
    }
    const std::optional<ics::StoredEvent> stored = reply.succeeded() ? readEvent(reply.body) : std::nullopt;
    if (!reply.succeeded() || !stored || ics::dateOfUid(stored->uid, m_timetableId).isNull()) {
        fail(reply.succeeded() ? u"На сервере по адресу «%1» лежит чужое событие; оно не тронуто."_s.arg(
                 shownAddress(reply.url))
                               : problemText(reply));
        return finishIfDone();
    }
    work.etag = reply.etag;
    work.sequence = stored->sequence;
    if (isWrite && stored->digest == m_calendar->events().at(work.event).digest) {
        ++m_summary.unchanged;
        completed(index);
        pump();
        return finishIfDone();
    }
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
    if (m_error.isEmpty())
        m_error = message;
}

void CalendarSync::finishIfDone()
{
    if (!m_running || m_client.inFlight() > 0)
        return;
    if (m_error.isEmpty() && (m_next < m_work.size() || (!m_verified && !m_work.isEmpty())))
        return;
    m_running = false;
    if (m_error.isEmpty()) {
        emit finished(true, m_summary.text());
    } else {
        const bool any = m_summary.added + m_summary.changed + m_summary.removed > 0;
        emit finished(false, any ? m_error + u" Уже сделано: "_s + m_summary.text() + u'.' : m_error);
    }
}

} // namespace zlv::caldav
