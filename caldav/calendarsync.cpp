// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarsync.h"

#include "caldav/davaddress.h"
#include "exporters/takeback.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

// One request to make on the server. planSide() and takeEdits() fill m_work with these, issue()
// sends them, and the callbacks find them again by index. refetched() may turn a Create into an
// Update or the reverse in place, so kind, etag and sequence describe the next try, not the first
// plan.
struct CalendarSync::Work
{
    enum class Kind { Create, Update, Remove };
    Kind kind = Kind::Create;
    bool task = false; // of the calendar's tasks, else of its events
    int item = -1; // in the calendar's events or tasks; -1 for a removal
    QString uid; // empty for the removal of a second copy
    QUrl url;
    QByteArray etag;
    int sequence = 0; // the server's
    // Set on the first 412 or 404 that leads to a second read, so a second such answer ends in an
    // error instead of a loop.
    bool retried = false;
    bool inFlight = false;

    static Work of(Kind kind, bool task, int item, const QString &uid, const QUrl &url,
        const QByteArray &etag = {}, int sequence = 0)
    {
        Work work;
        work.kind = kind;
        work.task = task;
        work.item = item;
        work.uid = uid;
        work.url = url;
        work.etag = etag;
        work.sequence = sequence;
        return work;
    }
};

// An item as the server holds it. Its url and etag go into the Update or Remove that may follow,
// so they must come from the same answer as the event.
struct CalendarSync::ServerEvent
{
    QUrl url;
    QByteArray etag;
    int sequence = 0;
    ics::StoredEvent event;
};

// The events, or the tasks, in the collection they go to.
struct CalendarSync::Side
{
    bool tasks = false;
    QUrl url; // empty while they have nowhere to go
    QString key; // the collection's, as its record is kept
    SyncRecord before; // what was written of them there last time
    QHash<QString, int> made; // the calendar's, by UID
    QHash<QString, ServerEvent> stored; // this timetable's in the range, by UID
    QList<Work> copies; // removals of an item's second copies
    QSet<QString> listedUrls;
    int foreignListed = 0; // items of other UIDs in the UID filter's answer
    // The query used last. confirmMissing() asks for single events only after ByRange, since that
    // one can miss an event moved to another time.
    Listing listing = Listing::ByUid;
};

// An item changed or deleted only on another device since the last sync.
struct CalendarSync::Edit
{
    // Points at m_events or m_tasks; an Edit lives only inside plan(), while both stay in place.
    Side *side = nullptr;
    int item = -1;
    std::optional<ServerEvent> server; // nothing: deleted there
};

namespace {

// The name a new event gets in the collection: its UID, made safe for a path.
QString resourceName(const QString &uid)
{
    // A UID "a-1@b" becomes "a-1.b.ics". confirmMissing() builds the same name again to look for
    // an event it wrote earlier, so a change here would make it ask at the wrong place.
    QString name = uid;
    name.replace(u'@', u'.');
    return name + u".ics"_s;
}

// A collection as its record is kept.
QString recordKey(const QUrl &collection)
{
    // The user name is dropped, so the record is found again whether or not the address was typed
    // with one.
    return asCollection(collection.adjusted(QUrl::RemoveUserInfo)).toString(QUrl::FullyEncoded);
}

QString rangeText(const ics::Range &range)
{
    return range.from.toString(u"dd.MM.yyyy"_s) + u"–"_s + range.to.toString(u"dd.MM.yyyy"_s);
}

} // namespace

// Sorts one answer of a listing. Without calendar data or an etag the kind stays as constructed;
// data that can't be read is Unreadable. An item is Ours when its UID has a place in this
// timetable and both its parsed type and its UID agree with the side asked for. An Ours item may
// still have no url, when memberOf() gives none for its href; listedAnswer() then leaves it alone.
ListedItem readListed(const DavResponse &response, const ics::Calendar &calendar, const QString &timetableId,
    const QUrl &collection, bool tasks)
{
    ListedItem listed;
    const PropValue *data = response.prop(CalDavNs, u"calendar-data");
    const PropValue *etag = response.prop(DavNs, u"getetag");
    if (!data || !etag)
        return listed;
    listed.item = calendar.read(data->text.toUtf8());
    if (!listed.item) {
        listed.kind = ListedItem::Kind::Unreadable;
        return listed;
    }
    if (!ics::placeOfUid(listed.item->uid, timetableId) || listed.item->task != tasks
        || ics::isTaskUid(listed.item->uid) != tasks) {
        listed.kind = ListedItem::Kind::Foreign;
        return listed;
    }
    listed.kind = ListedItem::Kind::Ours;
    listed.url = memberOf(collection, response.href);
    listed.etag = etag->text.trimmed().toUtf8();
    return listed;
}

// The four event counts are always there; every other clause appears only when it has something to
// tell. Two events added and thirty left as they were give "добавлено 2, изменено 0, удалено 0,
// без изменений 30" and nothing more.
QString SyncSummary::text() const
{
    QString text = u"добавлено %1, изменено %2, удалено %3, без изменений %4"_s.arg(added)
                       .arg(changed)
                       .arg(removed)
                       .arg(unchanged);
    if (tasksAdded + tasksChanged + tasksRemoved + tasksUnchanged > 0)
        text += u"; задания: добавлено %1, изменено %2, удалено %3, без изменений %4"_s.arg(tasksAdded)
                    .arg(tasksChanged)
                    .arg(tasksRemoved)
                    .arg(tasksUnchanged);
    if (movedThere + cancelledThere > 0 || !conflicts.isEmpty()) {
        text += u"; с другого устройства: перенесено %1, отменено %2; конфликтов %3"_s.arg(movedThere)
                    .arg(cancelledThere)
                    .arg(conflicts.size());
        if (!conflicts.isEmpty())
            text += u" (оставлено как в программе: "_s + conflicts.join(u"; "_s) + u')';
    }
    if (tasksDoneThere + tasksRewrittenThere + tasksRemovedThere > 0)
        text += u"; задания с другого устройства: выполнено %1, изменено %2, удалено %3"_s.arg(tasksDoneThere)
                    .arg(tasksRewrittenThere)
                    .arg(tasksRemovedThere);
    if (writtenAgain > 0)
        text += u"; на сервере не нашлось сразу %1 событий расписания: похоже, календарь очищен, "
                u"и они записаны снова, а не отменены"_s.arg(writtenAgain);
    if (!tasksNotSynced.isEmpty())
        text += u"; задания не синхронизированы: "_s + tasksNotSynced;
    if (tasksRefused > 0)
        text += u"; сервер не принял заданий: %1"_s.arg(tasksRefused);
    if (outside > 0)
        text += u"; не тронуто событий, которые сервер назвал вне календаря: %1"_s.arg(outside);
    if (unreadable > 0)
        text += u"; не прочитано событий сервера: %1"_s.arg(unreadable);
    return text;
}

// Both sides exist from here on, so the other methods dereference them unchecked; start() puts
// fresh ones in their place.
CalendarSync::CalendarSync(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_client(network)
    , m_events(std::make_unique<Side>())
    , m_tasks(std::make_unique<Side>())
{ }

CalendarSync::~CalendarSync()
{
    // Cleared before the aborts: a callback that they set off sees it and returns, without
    // emitting or planning anything on an object being destroyed.
    m_running = false;
    m_client.abortAll();
    if (m_finder)
        m_finder->cancel();
}

void CalendarSync::setLimits(const DavLimits &limits)
{
    // Kept as well, because the finder is made later, in verified(), and gets its limits there.
    m_limits = limits;
    m_client.setLimits(limits);
}

const RequestCounts &CalendarSync::counts() const
{
    return m_client.counts();
}

// Resets the state of the last run, loads the records and asks for the events; the rest runs in
// callbacks: listedAnswer(), findTaskList(), confirmMissing(), plan(), pump(). With no reader in
// written, no item counts as known, so wherever the server differs the program's version is
// written.
void CalendarSync::start(const SyncTarget &target, std::shared_ptr<const ics::Calendar> calendar,
    const QString &timetableId, const ics::Range &range, const ReadRecord &written)
{
    Q_ASSERT(!m_running);
    m_target = target;
    m_target.calendar = asCollection(target.calendar.adjusted(QUrl::RemoveUserInfo));
    if (!target.taskList.isEmpty())
        m_target.taskList = asCollection(target.taskList.adjusted(QUrl::RemoveUserInfo));
    m_calendar = std::move(calendar);
    m_timetableId = timetableId;
    m_range = range;
    m_work.clear();
    // The callbacks of list() hold a reference to a Side, so the sides may be replaced only
    // between runs, when no listing is under way.
    m_events = std::make_unique<Side>();
    m_tasks = std::make_unique<Side>();
    m_tasks->tasks = true;
    m_written.clear();
    m_takenBack = {};
    m_verified = false;
    m_calendarsFound.clear();
    m_removalsHeldBack = 0;
    m_confirming = 0;
    m_next = m_done = m_writesInFlight = 0;
    m_error.clear();
    m_summary = {};

    m_events->url = m_target.calendar;
    m_events->key = recordKey(m_target.calendar);
    for (qsizetype i = 0; i < m_calendar->events().size(); ++i)
        m_events->made.insert(m_calendar->events()[i].uid, int(i));
    for (qsizetype i = 0; i < m_calendar->tasks().size(); ++i)
        m_tasks->made.insert(m_calendar->tasks()[i].uid, int(i));
    if (written) {
        // An entry in m_written, even an empty one, is what turns record keeping on for a
        // collection: planSide(), takeEdits() and wrote() change existing entries and add none.
        m_written.insert(m_events->key, written(m_events->key));
        if (const QString key = recordKey(m_target.taskList);
            !m_target.taskList.isEmpty() && key != m_events->key)
            m_written.insert(key, written(key));
    }
    // One collection may hold both events and tasks under one record; the form of the UID tells
    // which side an entry belongs to.
    for (const auto &[uid, item] : m_written.value(m_events->key).asKeyValueRange())
        if (!ics::isTaskUid(uid))
            m_events->before.insert(uid, item);

    // Set before useTarget(), since finishIfDone() does nothing while it is false and a refused
    // target would never be reported.
    m_running = true;
    if (const QString problem = m_client.useTarget(m_target); !problem.isEmpty()) {
        fail(problem);
        return finishIfDone();
    }
    list(*m_events, Listing::ByUid);
}

void CalendarSync::cancel()
{
    if (!m_running)
        return;
    // The message goes in before the aborts: fail() keeps the first one, so the errors of aborted
    // requests can't replace it, and a set error keeps pump() from sending more.
    fail(u"Синхронизация отменена."_s);
    m_client.abortAll();
    if (m_finder)
        m_finder->cancel();
    finishIfDone();
}

// Whether this sync may touch the UID. An item the program has now is in scope whatever its date;
// any other must be of this timetable with its date in the range, both ends included. Events of
// other weeks are thus never taken for stale ones.
bool CalendarSync::inScope(const Side &side, const QString &uid) const
{
    if (side.made.contains(uid))
        return true;
    const std::optional<LessonPlace> place = ics::placeOfUid(uid, m_timetableId);
    return place && place->date >= m_range.from && place->date <= m_range.to;
}

// Events are asked for by the timetable's UID suffix or by time; tasks by the same suffix, or with
// an empty suffix on the second try. The choice is stored in the side for confirmMissing().
void CalendarSync::list(Side &side, Listing listing)
{
    side.listing = listing;
    QByteArray body;
    if (side.tasks) {
        body = taskQueryBody(listing == Listing::ByUid ? ics::uidSuffix(m_timetableId) : QString());
    } else if (listing == Listing::ByUid) {
        body = eventQueryBody(ics::uidSuffix(m_timetableId));
    } else {
        // The dates are local and the query is in UTC, so a day is added at both ends. For 1 to 7
        // September it asks from 31 August 00:00 to 9 September 00:00, which covers any offset;
        // inScope() drops what is too much.
        const QDateTime from(m_range.from.addDays(-1), QTime(0, 0), Qt::UTC);
        const QDateTime to(m_range.to.addDays(2), QTime(0, 0), Qt::UTC);
        body = rangeQueryBody(from, to);
    }
    m_client.report(side.url, body,
        [this, &side, listing](const DavReply &reply) { listedAnswer(side, reply, listing); });
}

// Runs once or twice for a side. The second answer adds to what the first left in stored, copies
// and listedUrls, so nothing is counted or removed twice.
void CalendarSync::listedAnswer(Side &side, const DavReply &reply, Listing listing)
{
    if (!m_running)
        return;
    // A calendar query is answered with 207. Another success, such as a plain 200 page, means that
    // something other than CalDAV lives at this address.
    if (reply.status != 207) {
        fail(reply.succeeded()
                ? u"По адресу «%1» нет календаря CalDAV. Укажите адрес календаря или сервера."_s.arg(
                    shownAddress(side.url))
                : problemText(reply));
        return finishIfDone();
    }
    bool ok = false;
    const QList<DavResponse> responses = parseMultistatus(reply.body, &ok);
    if (!ok) {
        fail(u"Ответ сервера по адресу «%1» не похож на календарь CalDAV. Проверьте адрес календаря."_s.arg(
            shownAddress(side.url)));
        return finishIfDone();
    }

    // This timetable's events (or tasks) in the range, as the server has
    // them; each UID is checked here whatever the server's filter did.
    for (const DavResponse &response : responses) {
        const ListedItem listed = readListed(response, *m_calendar, m_timetableId, side.url, side.tasks);
        if (listed.kind == ListedItem::Kind::Skipped)
            continue;
        if (listed.kind == ListedItem::Kind::Unreadable) {
            // The range's listing holds every event of the first again.
            if (!side.listedUrls.contains(response.href))
                ++m_summary.unreadable;
            side.listedUrls.insert(response.href);
            continue;
        }
        if (listed.kind == ListedItem::Kind::Foreign) {
            // Counted for the UID query alone: there it shows that the filter wasn't applied,
            // while in a listing by range others' events are expected.
            side.foreignListed += listing == Listing::ByUid;
            continue;
        }
        const ics::StoredEvent &item = *listed.item;
        if (!inScope(side, item.uid))
            continue;
        const std::optional<QUrl> &url = listed.url;
        if (!url) {
            m_summary.outside += !side.listedUrls.contains(response.href);
            side.listedUrls.insert(response.href);
            continue;
        }
        const QString key = url->toString(QUrl::FullyEncoded);
        if (side.listedUrls.contains(key) || side.listedUrls.contains(response.href))
            continue; // listed already, by this answer or the first
        side.listedUrls << key << response.href;
        const ServerEvent found {*url, listed.etag, item.sequence, item};
        // The first object listed under a UID stays and is compared with the program's; any
        // further one is to be removed. That removal carries an empty UID, so wrote() doesn't drop
        // the record of the copy that stays.
        if (side.stored.contains(item.uid))
            side.copies.append(Work::of(Work::Kind::Remove, side.tasks, -1, {}, found.url, found.etag));
        else
            side.stored.insert(item.uid, found);
    }

    // A filter that let others' items through, or found none of this
    // timetable's, may have missed some of them: the whole range again (all
    // the tasks, which have no time of their own to ask by).
    if (listing == Listing::ByUid && (side.stored.isEmpty() || side.foreignListed > 0))
        return list(side, Listing::ByRange);
    if (side.tasks)
        return confirmMissing();
    findTaskList();
}

// Tasks are looked into when the program has some or when a record still names one; the second
// case lets old tasks be deleted after the last one is gone from the timetable. Otherwise
// m_tasks->url stays empty and plan() skips that side.
void CalendarSync::findTaskList()
{
    const auto holdsTasks = [](const SyncRecord &record) {
        return std::any_of(record.keyBegin(), record.keyEnd(), &ics::isTaskUid);
    };
    bool involved = !m_calendar->tasks().isEmpty();
    for (const SyncRecord &record : std::as_const(m_written))
        involved = involved || holdsTasks(record);
    if (!involved)
        return confirmMissing();
    // Whether the calendar takes tasks; the answer shows it a calendar for
    // events too, before anything is written.
    m_client.propfind(m_target.calendar, 0, collectionProps(),
        [this](const DavReply &reply) { verified(reply, [this, reply] { taskListAnswer(reply, true); }); });
}

// Called first with the calendar's own properties, and again with the chosen task list's when the
// calendar takes no tasks. A calendar that takes them wins over the chosen list. If neither does,
// the reason goes into the summary and the events are synced without the tasks.
void CalendarSync::taskListAnswer(const DavReply &reply, bool calendarItself)
{
    if (!m_running)
        return;
    const QList<DavResponse> responses
        = reply.status == 207 ? parseMultistatus(reply.body) : QList<DavResponse>();
    if (!responses.isEmpty() && takesTasks(responses.first())) {
        m_tasks->url = calendarItself ? m_target.calendar : m_target.taskList;
        m_tasks->key = recordKey(m_tasks->url);
        for (const auto &[uid, item] : m_written.value(m_tasks->key).asKeyValueRange())
            if (ics::isTaskUid(uid))
                m_tasks->before.insert(uid, item);
        return list(*m_tasks, Listing::ByUid);
    }
    QString why;
    if (calendarItself && m_target.taskList.isEmpty()) {
        why = u"календарь не принимает задачи, а список задач для них не выбран"_s;
    } else if (calendarItself && !sameOrigin(m_target.taskList, m_target.calendar)) {
        // Tested before the list is asked, so a list on another server gets no request.
        why = u"список задач «%1» не на том сервере, что календарь"_s.arg(shownAddress(m_target.taskList));
    } else if (calendarItself) {
        m_client.propfind(m_target.taskList, 0, collectionProps(),
            [this](const DavReply &answer) { taskListAnswer(answer, false); });
        return;
    } else {
        why = reply.status == 207 || reply.succeeded()
            ? u"«%1» — не список задач"_s.arg(shownAddress(m_target.taskList))
            : problemText(reply);
    }
    // With no tasks in the program an old record alone led here, and there is nothing to tell the
    // user about.
    if (!m_calendar->tasks().isEmpty())
        m_summary.tasksNotSynced = why;
    confirmMissing();
}

// The last step before plan(). The events asked for are those the program has, the record knows
// and the listing lacks; the found ones are added to stored as if listed.
void CalendarSync::confirmMissing()
{
    // Listed by their time, events that another device moved far away are
    // missing like deleted ones: each is asked for where it was written
    // before it counts as deleted. So many missing at once are left to plan().
    Side &side = *m_events;
    QStringList missing;
    int written = 0;
    if (side.listing == Listing::ByRange) {
        for (auto made = side.made.cbegin(); made != side.made.cend(); ++made) {
            if (!side.before.contains(made.key()))
                continue;
            ++written;
            if (!side.stored.contains(made.key()))
                missing << made.key();
        }
    }
    // With 10 written and 5 missing, 5 * 2 is not above 10 and each is asked for; with 6 missing
    // none is. A single missing event is always asked for, even if it was the only one written.
    // planSide() uses the same bounds to tell an emptied calendar, so the two have to change
    // together.
    if (missing.isEmpty() || (missing.size() >= 2 && missing.size() * 2 > written))
        return plan();
    for (const QString &uid : std::as_const(missing)) {
        // Counts the answers still to come; the one that brings it to zero goes on to plan(), so
        // planning sees them all.
        ++m_confirming;
        const QUrl url = side.url.resolved(QUrl(resourceName(uid)));
        m_client.get(url, [this, uid, url](const DavReply &reply) {
            --m_confirming;
            if (!m_running)
                return;
            if (reply.succeeded()) {
                const std::optional<ics::StoredEvent> item = m_calendar->read(reply.body);
                // Anything else at that address, or data that can't be read, leaves the UID
                // missing, and plan() treats it as deleted there.
                if (item && item->uid == uid && !item->task)
                    m_events->stored.insert(uid, {url, reply.etag, item->sequence, *item});
            } else if (reply.status != 404 && reply.status != 410) {
                fail(problemText(reply));
            }
            if (m_confirming == 0 && m_error.isEmpty())
                return plan();
            finishIfDone();
        });
    }
}

// Turns the listings into m_work. The order matters: the events' side is planned before the tasks'
// side, which reads its result; the check on removals comes before anything is taken over or sent;
// and the writes that takeEdits() adds come before the removals.
void CalendarSync::plan()
{
    QList<Edit> edits;
    QList<Work> removals;
    planSide(*m_events, edits, removals);
    // Taken before the tasks add theirs, so the check weighs event removals against events only.
    const int eventRemovals = int(removals.size());
    if (!m_tasks->url.isEmpty())
        planSide(*m_tasks, edits, removals);
    if (holdsBackRemovals(eventRemovals, int(m_events->stored.size() + m_events->copies.size()))) {
        m_written.clear(); // nothing of it is to be kept
        m_work.clear();
        return finishIfDone();
    }
    takeEdits(edits);
    // Deletions last, and only once every write has gone through.
    m_work += removals;
    qCDebug(syncLog) << "to write" << m_work.size() - removals.size() << "to remove" << removals.size()
                     << "changed elsewhere" << edits.size();
    emit listed(int(m_work.size()));
    emit progress(0, int(m_work.size()));
    // With nothing to write the sync ends here in success, and the address needs no further check.
    if (m_work.isEmpty())
        return finishIfDone();
    if (m_verified) {
        pump();
        return finishIfDone();
    }
    // Nothing is written before the address shows itself a calendar for events.
    m_client.propfind(m_target.calendar, 0, collectionProps(),
        [this](const DavReply &reply) { verified(reply, [this] { pump(); }); });
}

// Compares three versions of each item: the program's, the one recorded at the last write and the
// server's. Changed only there, it becomes an Edit; changed here or on both sides, it becomes an
// Update with the program's version. What the server has and the program lacks becomes a removal.
void CalendarSync::planSide(Side &side, QList<Edit> &edits, QList<Work> &removals)
{
    const QList<ics::LessonEvent> &items = side.tasks ? m_calendar->tasks() : m_calendar->events();
    SyncRecord *record = m_written.contains(side.key) ? &m_written[side.key] : nullptr;
    const auto remember = [record](const QString &uid, const WrittenItem &item) {
        if (record)
            record->insert(uid, item);
    };
    int &unchanged = side.tasks ? m_summary.tasksUnchanged : m_summary.unchanged;
    // Starts with everything found on the server and loses each item the program also has; what
    // remains has no counterpart here.
    QHash<QString, ServerEvent> stale = side.stored;
    QList<int> goneThere; // written, unchanged here and deleted on the server
    int written = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        const ics::LessonEvent &item = items[i];
        const auto before = side.before.constFind(item.uid);
        const bool known = before != side.before.cend();
        written += known;
        const auto found = side.stored.constFind(item.uid);
        // Not on the server: if written before and unchanged here, it was deleted there. If
        // written before and changed here since, it is a conflict and is created again. If never
        // written, it is simply new.
        if (found == side.stored.cend()) {
            if (known && before->digest == item.digest) {
                goneThere << i;
                continue;
            }
            if (known)
                conflict(side, item, u"удалено на другом устройстве"_s);
            m_work.append(Work::of(Work::Kind::Create, side.tasks, i, item.uid,
                side.url.resolved(QUrl(resourceName(item.uid)))));
            continue;
        }
        const ServerEvent &server = *found;
        stale.remove(item.uid);
        // Equal digests need no write even when there is no record of the item; it is adopted, and
        // the record learns its etag.
        if (server.event.digest == item.digest) {
            ++unchanged;
            remember(item.uid, {server.etag, item.digest, item.fields});
            continue;
        }
        // What is there was never written by this sync: as the program has it.
        const Work update = Work::of(
            Work::Kind::Update, side.tasks, i, item.uid, server.url, server.etag, server.event.sequence);
        if (!known) {
            m_work.append(update);
            continue;
        }
        // Another device changed what a student sees; the program, anything it wrote.
        const bool theirs = server.event.fields != before->fields && server.event.fields != item.fields;
        const bool ours = item.digest != before->digest;
        if (!theirs && !ours) {
            ++unchanged;
            // The recorded fields are kept, not the item's. After takeEdits() they may be the
            // server's, and later changes elsewhere must be measured against them.
            remember(item.uid, {server.etag, item.digest, before->fields});
        } else if (theirs && !ours) {
            edits.append({&side, i, server});
        } else {
            if (theirs)
                conflict(side, item);
            m_work.append(update);
        }
    }

    // So many of what was written gone at once is a calendar emptied or
    // made anew, not the lessons cancelled: they are written again.
    const bool emptied = side.tasks ? m_summary.writtenAgain > 0 && m_tasks->key == m_events->key
                                    : goneThere.size() >= 2 && goneThere.size() * 2 > written;
    for (const int i : std::as_const(goneThere)) {
        if (emptied) {
            m_work.append(Work::of(Work::Kind::Create, side.tasks, i, items[i].uid,
                side.url.resolved(QUrl(resourceName(items[i].uid)))));
            m_summary.writtenAgain += !side.tasks;
        } else {
            edits.append({&side, i, std::nullopt});
        }
    }

    for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
        if (m_calendar->movedAway().contains(it.key()))
            continue; // kept by the sync of the range it went to
        const auto before = side.before.constFind(it.key());
        // An item that was edited elsewhere is removed all the same, but the summary names it, so
        // the edit doesn't vanish silently.
        if (before != side.before.cend() && it->event.fields != before->fields) {
            // Always set here: readListed() lets no UID without a place into stored, and those
            // confirmMissing() adds belong to items of the program, which never stay in stale.
            const std::optional<LessonPlace> place = ics::placeOfUid(it.key(), m_timetableId);
            conflict(side, {it.key(), place->date, {}, place->row, it->event.summary},
                side.tasks ? u"в программе этого задания больше нет"_s
                           : u"в программе этого занятия больше нет"_s);
        }
        removals.append(Work::of(Work::Kind::Remove, side.tasks, -1, it.key(), it->url, it->etag));
    }
    removals += side.copies;
    // What was written and is gone from both sides is forgotten.
    if (record)
        for (auto it = side.before.cbegin(); it != side.before.cend(); ++it)
            if (!side.made.contains(it.key()) && !side.stored.contains(it.key()) && inScope(side, it.key())
                && !m_calendar->movedAway().contains(it.key()))
                record->remove(it.key());
}

// Asks takeBack() which of the changes made elsewhere the timetable can accept. The answers match
// the questions by position. An accepted change is counted and recorded; a refused one becomes a
// conflict and a write of the program's version. The calendar itself isn't altered; the changes
// are left in m_takenBack.
void CalendarSync::takeEdits(const QList<Edit> &edits)
{
    if (edits.isEmpty())
        return;
    QList<ics::ServerEdit> asked;
    for (const Edit &edit : edits) {
        const ics::LessonEvent &item
            = (edit.side->tasks ? m_calendar->tasks() : m_calendar->events())[edit.item];
        asked.append({item.uid, edit.server ? std::optional(edit.server->event) : std::nullopt});
    }
    const ics::TakeBack back = ics::takeBack(*m_calendar, asked);
    for (qsizetype j = 0; j < edits.size(); ++j) {
        const Edit &edit = edits[j];
        const Side &side = *edit.side;
        const ics::LessonEvent &item = (side.tasks ? m_calendar->tasks() : m_calendar->events())[edit.item];
        const ics::Taken &taken = back.taken[j];
        if (taken.what == ics::Taken::What::Refused) {
            // Written as the program has it.
            conflict(side, item, taken.why);
            // An item changed there is overwritten under the etag just listed; one deleted there
            // is created anew.
            m_work.append(edit.server ? Work::of(Work::Kind::Update, side.tasks, edit.item, item.uid,
                              edit.server->url, edit.server->etag, edit.server->event.sequence)
                                      : Work::of(Work::Kind::Create, side.tasks, edit.item, item.uid,
                                          side.url.resolved(QUrl(resourceName(item.uid)))));
            continue;
        }
        switch (taken.what) {
        case ics::Taken::What::Moved:
            ++m_summary.movedThere;
            break;
        case ics::Taken::What::Cancelled:
            ++m_summary.cancelledThere;
            break;
        case ics::Taken::What::Done:
            ++m_summary.tasksDoneThere;
            break;
        case ics::Taken::What::Rewritten:
            ++m_summary.tasksRewrittenThere;
            break;
        case ics::Taken::What::Removed:
            ++m_summary.tasksRemovedThere;
            break;
        case ics::Taken::What::Refused:
            break;
        }
        // The server's copy is what was written now, so that it is taken once.
        if (const auto record = m_written.find(side.key); record != m_written.end()) {
            if (edit.server)
                record->insert(item.uid, {edit.server->etag, item.digest, edit.server->event.fields});
            else
                record->remove(item.uid);
        }
    }
    m_takenBack = back.changes;
}

// Only names the item for the summary, as in "01.09.2025, пара 2 «Физика» — удалено на другом
// устройстве"; the caller decides what is written.
void CalendarSync::conflict(const Side &side, const ics::LessonEvent &item, const QString &why)
{
    QString name
        = u"%1, пара %2 «%3»"_s.arg(item.date.toString(u"dd.MM.yyyy"_s)).arg(item.row).arg(item.subject);
    if (side.tasks)
        name = u"задание к "_s + name;
    if (!why.isEmpty())
        name += u" — "_s + why;
    qCDebug(syncLog) << "conflict:" << name;
    m_summary.conflicts << name;
}

// Stops the whole sync when more than half of this timetable's events in the calendar would go. Of
// 10, 5 may be removed (10 <= 10) but 6 may not; a calendar with a single event is held back too,
// since 2 > 1. manyRemovalsAllowed lifts the limit.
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

// Goes on with next once the address has shown itself to be a calendar for events, and remembers
// that in m_verified, without which pump() sends nothing. With no HTTP status, a refused login or
// a TLS error it fails at once, as a search would meet the same obstacle. Any other answer starts
// the finder, and notACalendar() ends the sync.
void CalendarSync::verified(const DavReply &reply, const std::function<void()> &next)
{
    if (!m_running)
        return;
    if (reply.status == 207) {
        const QList<DavResponse> responses = parseMultistatus(reply.body);
        if (!responses.isEmpty() && takesEvents(responses.first())) {
            m_verified = true;
            next();
            return finishIfDone();
        }
    } else if (reply.status == 0 || reply.status == 401 || !reply.sslErrors.isEmpty()) {
        fail(problemText(reply));
        return finishIfDone();
    }
    // What lies behind the address, to name the calendars there.
    if (!m_finder) {
        // Made once and reused by later syncs. It sends through a client of its own, so
        // m_client.inFlight() doesn't count its requests.
        m_finder = new CalendarFinder(m_client.network(), this);
        connect(m_finder, &CalendarFinder::finished, this, &CalendarSync::notACalendar);
    }
    m_finder->setLimits(m_limits);
    m_finder->find(m_target);
}

// Ends the sync with an error whatever the search found: the calendars serve as suggestions, and
// none is picked for the user. The address itself is left out of them, having just failed the
// check.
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
    // Both values go into one arg() call. A shown address may hold sequences such as "%20", which
    // a second, chained arg() could take for a placeholder.
    fail(calendars.isEmpty()
            ? u"Адрес «%1» — не календарь для событий; синхронизация ничего туда не записала. %2"_s.arg(
                address, found ? u"Укажите адрес календаря."_s : problem)
            : u"Адрес «%1» — не календарь для событий, а учётная запись или папка календарей; синхронизация "
              u"ничего туда не записала. Календари там: %2. Укажите адрес одного из них."_s.arg(
                  address, calendarList(calendars)));
    finishIfDone();
}

// Fills the free slots, up to Parallel requests at a time, and is called again as answers arrive.
// m_next only grows, so an item is started here once; its second try goes through issue()
// directly.
void CalendarSync::pump()
{
    while (m_running && m_verified && m_error.isEmpty() && m_next < m_work.size()
        && m_client.inFlight() < Parallel) {
        // A write still under way may yet fail, and its error must stop the removals. The answer
        // to the last write calls pump() again.
        if (m_work[m_next].kind == Work::Kind::Remove && m_writesInFlight > 0)
            return;
        issue(m_next++);
    }
}

// Sends one item, the first time or again from refetched(). m_work no longer grows once pump()
// runs, so the index kept in the callback stays good.
void CalendarSync::issue(int index)
{
    Work &work = m_work[index];
    work.inFlight = true;
    const auto done = [this, index](const DavReply &reply) { answered(index, reply); };
    const auto object = [this, &work](int sequence) {
        return work.task ? m_calendar->taskObject(work.item, sequence)
                         : m_calendar->object(work.item, sequence);
    };
    switch (work.kind) {
    case Work::Kind::Create:
        ++m_writesInFlight;
        m_client.put(work.url, object(0), {}, done);
        break;
    case Work::Kind::Update:
        ++m_writesInFlight;
        // The sequence goes one above the server's, 3 to 4 for instance, so that calendar programs
        // take this as the newer revision.
        m_client.put(work.url, object(work.sequence + 1), work.etag, done);
        break;
    case Work::Kind::Remove:
        m_client.remove(work.url, work.etag, done);
        break;
    }
}

// Not for removals: their item is -1.
const ics::LessonEvent &CalendarSync::itemOf(const Work &work) const
{
    return (work.task ? m_calendar->tasks() : m_calendar->events())[work.item];
}

CalendarSync::Side &CalendarSync::sideOf(const Work &work)
{
    return work.task ? *m_tasks : *m_events;
}

// Brings the record up to date after each finished request, so a sync that breaks off halfway
// still knows what it wrote. Second copies, with their empty UID, and collections without a record
// are passed over.
void CalendarSync::wrote(const Work &work, const QByteArray &etag)
{
    const auto record = m_written.find(sideOf(work).key);
    if (work.uid.isEmpty() || record == m_written.end())
        return;
    if (work.kind == Work::Kind::Remove)
        record->remove(work.uid);
    else
        record->insert(work.uid, {etag, itemOf(work).digest, itemOf(work).fields});
}

void CalendarSync::answered(int index, const DavReply &reply)
{
    Work &work = m_work[index];
    // Counted down before the test of m_running, and up again below if the object is read once
    // more: until that is settled the removals keep waiting.
    if (work.kind != Work::Kind::Remove)
        --m_writesInFlight;
    work.inFlight = false;
    if (!m_running)
        return;
    const auto count = [this](const Work &done) {
        switch (done.kind) {
        case Work::Kind::Create:
            ++(done.task ? m_summary.tasksAdded : m_summary.added);
            break;
        case Work::Kind::Update:
            ++(done.task ? m_summary.tasksChanged : m_summary.changed);
            break;
        case Work::Kind::Remove:
            ++(done.task ? m_summary.tasksRemoved : m_summary.removed);
            break;
        }
    };
    if (reply.succeeded() || (work.kind == Work::Kind::Remove && reply.status == 404)) {
        count(work); // a deleted one may be gone already
        wrote(work, reply.etag);
        completed(index);
    } else if ((reply.status == 412 || reply.status == 404) && !work.retried && m_error.isEmpty()) {
        // Changed or removed on the server since the listing: read it
        // again and try once more.
        work.retried = true;
        work.inFlight = true;
        if (work.kind != Work::Kind::Remove)
            ++m_writesInFlight;
        m_client.get(work.url, [this, index](const DavReply &again) { refetched(index, again); });
    } else if (work.task
        && (reply.status == 403 || reply.status == 405 || reply.status == 409 || reply.status == 415)) {
        ++m_summary.tasksRefused; // a server that takes no tasks there after all; the events go on
        completed(index);
    } else {
        fail(problemText(reply));
    }
    pump();
    finishIfDone();
}

// Second half of a retry, with the object's present state. If it is gone, a removal is done and a
// write becomes a Create; if it is there, the item goes out again with the fresh etag and
// sequence. A Create that met an existing object becomes an Update.
void CalendarSync::refetched(int index, const DavReply &reply)
{
    Work &work = m_work[index];
    if (work.kind != Work::Kind::Remove)
        --m_writesInFlight;
    work.inFlight = false;
    if (!m_running)
        return;
    // Another request failed while this one was being read; no new write may follow.
    if (!m_error.isEmpty())
        return finishIfDone();
    const bool isWrite = work.kind != Work::Kind::Remove;
    if (reply.status == 404) {
        if (!isWrite) {
            ++(work.task ? m_summary.tasksRemoved : m_summary.removed);
            wrote(work, {});
            completed(index);
            return finishIfDone();
        }
        work.kind = Work::Kind::Create;
        work.etag.clear();
        issue(index);
        return;
    }
    const std::optional<ics::StoredEvent> stored
        = reply.succeeded() ? m_calendar->read(reply.body) : std::nullopt;
    // Another timetable's item, an event in place of a task or data that can't be read is not
    // overwritten; the sync stops instead.
    if (!reply.succeeded() || !stored || !ics::placeOfUid(stored->uid, m_timetableId)
        || stored->task != work.task) {
        fail(reply.succeeded() ? u"На сервере по адресу «%1» лежит чужое событие; оно не тронуто."_s.arg(
                 shownAddress(reply.url))
                               : problemText(reply));
        return finishIfDone();
    }
    work.etag = reply.etag;
    work.sequence = stored->sequence;
    // The server already has exactly what was to be written, so the item counts as unchanged and
    // nothing is sent.
    if (isWrite && stored->digest == itemOf(work).digest) {
        ++(work.task ? m_summary.tasksUnchanged : m_summary.unchanged);
        wrote(work, reply.etag);
        completed(index);
        pump();
        return finishIfDone();
    }
    if (isWrite)
        work.kind = Work::Kind::Update;
    issue(index);
}

// Called once for an item when it is settled, whether written, refused or found unchanged; a retry
// doesn't count twice, so a successful sync ends at the full total.
void CalendarSync::completed(int)
{
    ++m_done;
    emit progress(m_done, int(m_work.size()));
}

// Keeps the first error, as later ones tend to follow from it. It doesn't end the sync: the caller
// must go on to finishIfDone().
void CalendarSync::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

// The one place that emits finished(). It waits for requests under way even after an error. While
// m_work is still empty and there is no error, it takes an idle client for success, so a step that
// goes on must have sent its next request before calling this.
void CalendarSync::finishIfDone()
{
    if (!m_running || m_client.inFlight() > 0)
        return;
    if (m_error.isEmpty() && (m_next < m_work.size() || (!m_verified && !m_work.isEmpty())))
        return;
    // Cleared before the signal, so that a slot may call start() again.
    m_running = false;
    if (m_error.isEmpty()) {
        emit finished(true, m_summary.text());
    } else {
        // Looks at actual writes and removals only; unchanged items don't make a failed sync
        // report work done.
        const bool any = m_summary.added + m_summary.changed + m_summary.removed + m_summary.tasksAdded
                + m_summary.tasksChanged + m_summary.tasksRemoved
            > 0;
        emit finished(false, any ? m_error + u" Уже сделано: "_s + m_summary.text() + u'.' : m_error);
    }
}

} // namespace zlv::caldav
