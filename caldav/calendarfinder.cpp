// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/calendarfinder.h"

#include "caldav/davaddress.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {
namespace {

constexpr int MaxRedirects = 5;

// The resourcetype property lists its kinds as child elements, and both the namespace and the name
// have to match. A response without the property counts as no calendar.
bool isCalendar(const DavResponse &response)
{
    const PropValue *type = response.prop(DavNs, u"resourcetype");
    if (!type)
        return false;
    for (const PropName &child : type->children)
        if (child.ns == QStringView(CalDavNs) && child.name == u"calendar"_s)
            return true;
    return false;
}

// An absent property and one without an href both come back as an empty string, so callers need
// only one isEmpty() check.
QString firstHref(const DavResponse &response, const char16_t *ns, const char16_t *name)
{
    const PropValue *value = response.prop(ns, name);
    return value && !value->hrefs.isEmpty() ? value->hrefs.first() : QString();
}

// A calendar with a blank display name is shown by the last folder of its address: "/alice/work/"
// splits into "", "alice", "work", "", and section -2 is "work".
FoundCalendar calendarOf(const DavResponse &response, const QUrl &url)
{
    const PropValue *name = response.prop(DavNs, u"displayname");
    QString shown = name ? name->text.trimmed() : QString();
    if (shown.isEmpty())
        shown = url.path().section(u'/', -2, -2);
    return {url, shown};
}

} // namespace

// Every step asks for this same set, so one answer can show whether the address is itself a
// calendar, names the calendar home or only names the principal.
QList<PropName> collectionProps()
{
    return {{QString::fromUtf16(DavNs), u"resourcetype"_s}, {QString::fromUtf16(DavNs), u"displayname"_s},
        {QString::fromUtf16(DavNs), u"current-user-principal"_s},
        {QString::fromUtf16(CalDavNs), u"calendar-home-set"_s},
        {QString::fromUtf16(CalDavNs), u"supported-calendar-component-set"_s}};
}

namespace {

// A calendar that names no components takes any.
bool takes(const DavResponse &response, const QString &component)
{
    if (!isCalendar(response))
        return false;
    const PropValue *components = response.prop(CalDavNs, u"supported-calendar-component-set");
    return !components || components->names.isEmpty() || components->names.contains(component);
}

} // namespace

bool takesEvents(const DavResponse &response)
{
    return takes(response, u"VEVENT"_s);
}

bool takesTasks(const DavResponse &response)
{
    return takes(response, u"VTODO"_s);
}

QString calendarList(const QList<FoundCalendar> &calendars)
{
    QStringList shown;
    for (const FoundCalendar &calendar : calendars)
        shown << u"«%1» (%2)"_s.arg(calendar.name, shownAddress(calendar.url));
    return shown.join(u", "_s);
}

CalendarFinder::CalendarFinder(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_client(network)
{ }

// The list is stored before the signal goes out, so a directly connected slot already meets the
// new one.
void CalendarFinder::found(const QList<FoundCalendar> &calendars)
{
    m_calendars = calendars;
    emit finished(true, QString());
}

// Only the calendars are cleared. A home found before the failure stays, so create() can still be
// used when the home held no event calendar.
void CalendarFinder::failed(const QString &problem)
{
    m_calendars.clear();
    emit finished(false, problem);
}

void CalendarFinder::find(const SyncTarget &where)
{
    // This address, without user name and password, is the origin that every later redirect and
    // href is compared with.
    m_address = where.calendar.adjusted(QUrl::RemoveUserInfo);
    m_home.clear();
    m_calendars.clear();
    m_taskLists.clear();
    m_triedWellKnown = false;
    m_redirects = 0;
    // A refused target is reported from inside find(), so finished can arrive before find()
    // returns.
    if (const QString problem = m_client.useTarget(where); !problem.isEmpty())
        return failed(problem);
    ask(m_address, Step::Address);
}

void CalendarFinder::ask(const QUrl &url, Step step)
{
    // Depth 1 lists what the home contains; the other steps ask only about the resource itself.
    m_client.propfind(url, step == Step::Home ? 1 : 0, collectionProps(),
        [this, step](const DavReply &reply) { answered(reply, step); });
}

void CalendarFinder::tryWellKnown(const DavReply &reply)
{
    // The well-known path gets one try per search. When it fails too, a 2xx answer carries no
    // error of its own to quote, hence the separate text.
    if (m_triedWellKnown)
        return failed(reply.status == 207 || reply.succeeded()
                ? u"По адресу «%1» не найден календарь CalDAV. Укажите адрес календаря или сервера."_s.arg(
                    shownAddress(m_address))
                : problemText(reply));
    m_triedWellKnown = true;
    ask(m_address.resolved(QUrl(u"/.well-known/caldav"_s)), Step::Address);
}

// When this returns true the failure has already been signalled, so the caller must just return.
bool CalendarFinder::leavesOrigin(const QUrl &next)
{
    if (sameOrigin(next, m_address))
        return false;
    failed(u"Сервер «%1» отсылает к другому серверу «%2»; пароль туда не отправлен. Если вы доверяете "
           u"этому серверу, укажите его адрес в поле «Сервер» и найдите календари снова."_s.arg(
               m_address.host(), shownAddress(next.adjusted(QUrl::RemovePath | QUrl::RemoveQuery))));
    return true;
}

void CalendarFinder::answered(const DavReply &reply, Step step)
{
    if (reply.cancelled)
        return;
    // The count runs over the whole search, not per step. A sixth redirect is no longer followed
    // and drops to the status check below.
    if (reply.status >= 300 && reply.status < 400 && reply.location.isValid() && m_redirects < MaxRedirects) {
        const QUrl next = reply.url.resolved(reply.location);
        // Never from an encrypted connection to a plain one.
        if (reply.url.scheme() == u"https"_s && next.scheme() != u"https"_s)
            return failed(u"Сервер перенаправляет с https на незащищённый адрес «%1»; синхронизация не "
                          u"выполнена."_s.arg(shownAddress(next)));
        if (leavesOrigin(next))
            return;
        ++m_redirects;
        return ask(next, step);
    }
    if (reply.status != 207) {
        // A refused login, a missing HTTP status or a certificate error would not be cured by
        // another path, so these are reported at once.
        if (step == Step::Address && reply.status != 401 && reply.status != 0 && reply.sslErrors.isEmpty())
            return tryWellKnown(reply);
        return failed(problemText(reply));
    }
    const QList<DavResponse> responses = parseMultistatus(reply.body);
    if (responses.isEmpty())
        return step == Step::Address ? tryWellKnown(reply) : failed(problemText(reply));

    if (step == Step::Home) {
        // Taken from the reply, so it is the address after redirects; create() puts new calendars
        // under it.
        m_home = reply.url;
        QList<FoundCalendar> calendars;
        m_taskLists.clear();
        for (const DavResponse &response : responses) {
            const QUrl url = reply.url.resolved(QUrl(response.href));
            // Entries on another origin are left out without failing the search.
            if (!sameOrigin(url, m_address))
                continue;
            // A collection that takes both events and tasks, or names no components, lands in both
            // lists.
            if (takesEvents(response))
                calendars << calendarOf(response, url);
            if (takesTasks(response))
                m_taskLists << calendarOf(response, url);
        }
        if (calendars.isEmpty())
            return failed(u"На сервере нет календарей для событий. Создайте календарь в веб-интерфейсе "
                          u"сервера или на телефоне и найдите календари снова."_s);
        return found(calendars);
    }

    const DavResponse &self = responses.first();
    // The search ends here without a home, so m_home stays empty and create() must not be called
    // after this result.
    if (step == Step::Address && takesEvents(self))
        return found({calendarOf(self, reply.url)});
    if (const QString home = firstHref(self, CalDavNs, u"calendar-home-set"); !home.isEmpty()) {
        const QUrl next = reply.url.resolved(QUrl(home));
        return leavesOrigin(next) ? void() : ask(next, Step::Home);
    }
    // Followed only from the Address step, so one principal can't lead on to another.
    if (const QString principal = firstHref(self, DavNs, u"current-user-principal");
        !principal.isEmpty() && step == Step::Address) {
        const QUrl next = reply.url.resolved(QUrl(principal));
        return leavesOrigin(next) ? void() : ask(next, Step::Principal);
    }
    if (step == Step::Address)
        return tryWellKnown(reply);
    failed(u"Сервер не назвал, где лежат календари пользователя. Укажите адрес самого календаря."_s);
}

void CalendarFinder::create(const QString &name)
{
    // Needs a search that reached the home listing.
    Q_ASSERT(!m_home.isEmpty());
    // Resolving replaces whatever follows the last slash, so the home must end in one to stay in
    // the path. The UUID keeps calendars with equal names at different addresses.
    const QUrl url = asCollection(m_home).resolved(
        QUrl(u"zelovarika-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'/'));
    m_client.mkcalendar(url, mkcalendarBody(name), [this, url, name](const DavReply &reply) {
        if (reply.cancelled)
            return;
        // Only 201 counts as created. Another 2xx is no error to problemText's caller, so its
        // number is shown instead.
        if (reply.status != 201) {
            emit created(false, {},
                reply.succeeded()
                    ? u"Сервер не создал календарь (ответ %1). Создайте его в веб-интерфейсе сервера."_s.arg(
                        reply.status)
                    : problemText(reply));
            return;
        }
        const FoundCalendar calendar {url, name};
        // The new calendar goes first in the list, before created is emitted.
        m_calendars.prepend(calendar);
        emit created(true, calendar, QString());
    });
}

} // namespace zlv::caldav
