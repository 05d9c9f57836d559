// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zlv::caldav {

// XML namespaces of WebDAV and CalDAV.
inline constexpr char16_t DavNs[] = u"DAV:";
inline constexpr char16_t CalDavNs[] = u"urn:ietf:params:xml:ns:caldav";

// A property name with its namespace.
struct PropName
{
    QString ns;
    QString name;

    bool operator<(const PropName &other) const { return ns != other.ns ? ns < other.ns : name < other.name; }
};

// What a multistatus answer says of one property that the server has.
struct PropValue
{
    QString text; // its text, with that of elements inside it
    QStringList hrefs; // <href> elements inside it
    QList<PropName> children; // the elements right inside it (resourcetype)
    QStringList names; // their "name" attributes (supported-calendar-component-set)
};

// One <response> of a multistatus answer.
struct DavResponse
{
    QString href;
    int status = 0; // of the response itself, when it gives one
    QMap<PropName, PropValue> props; // those with status 200

    const PropValue *prop(const char16_t *ns, const char16_t *name) const;
};

// The responses of a 207 answer; nothing for a body that is no multistatus.
QList<DavResponse> parseMultistatus(const QByteArray &body, bool *ok = nullptr);

// A PROPFIND body asking for these properties.
QByteArray propfindBody(const QList<PropName> &props);

// A calendar-query REPORT for the events whose UID contains this text,
// with their ETags and data.
QByteArray eventQueryBody(const QString &uidPart);
// The same for every event that touches the time from .. to (UTC), whatever
// its UID: for a server that cannot be trusted with the text match.
QByteArray rangeQueryBody(const QDateTime &from, const QDateTime &to);

// A calendar-query REPORT for the tasks (VTODO) whose UID contains this
// text, or for every task when it is empty.
QByteArray taskQueryBody(const QString &uidPart);

// An MKCALENDAR body: a calendar for events and tasks, shown under this name.
QByteArray mkcalendarBody(const QString &name);

} // namespace zlv::caldav
