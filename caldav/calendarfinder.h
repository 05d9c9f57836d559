// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davclient.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace zlv::caldav {

struct SyncTarget;

struct FoundCalendar
{
    QUrl url;
    QString name; // its display name, else the last part of its path
};

// The properties that tell a calendar for events from any other collection.
QList<PropName> collectionProps();
// A calendar collection that takes events: its resourcetype says calendar,
// and its supported-calendar-component-set, where the server gives one,
// names VEVENT.
bool takesEvents(const DavResponse &response);
// A calendar collection that takes tasks (VTODO), as takesEvents asks.
bool takesTasks(const DavResponse &response);
// "«Учёба» (https://host/alice/term/), «Личное» (…)"
QString calendarList(const QList<FoundCalendar> &calendars);

// The event calendars behind an address: the calendar collection itself,
// or a server or account address, from which /.well-known/caldav, the
// current user's principal and its calendar home lead to the calendars.
// Every step stays on the address's origin: a redirect or an href to
// another server stops the search, the password unsent.
class CalendarFinder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarFinder)

public:
    explicit CalendarFinder(QNetworkAccessManager &network, QObject *parent = nullptr);

    // Looks behind where.calendar with its user, password and trust.
    void find(const SyncTarget &where);
    void cancel() { m_client.abortAll(); }
    void setLimits(const DavLimits &limits) { m_client.setLimits(limits); }

    // What the last search found.
    const QList<FoundCalendar> &calendars() const { return m_calendars; }
    // The calendars there that take tasks, where the search went through
    // the calendar home; for a calendar's own address none.
    const QList<FoundCalendar> &taskLists() const { return m_taskLists; }
    // The calendar home the last search went through; empty when the
    // address was a calendar's own.
    const QUrl &home() const { return m_home; }

    // A new calendar for events in home(), shown under this name.
    void create(const QString &name);

signals:
    // ok: calendars() holds at least one; else what went wrong and what to do.
    void finished(bool ok, const QString &problem);
    // ok: calendar is made and the first of calendars().
    void created(bool ok, const caldav::FoundCalendar &calendar, const QString &problem);

private:
    enum class Step { Address, Principal, Home };
    void ask(const QUrl &url, Step step);
    void answered(const DavReply &reply, Step step);
    void tryWellKnown(const DavReply &reply);
    bool leavesOrigin(const QUrl &next);
    void found(const QList<FoundCalendar> &calendars);
    void failed(const QString &problem);

    DavClient m_client;
    QUrl m_address;
    QUrl m_home;
    bool m_triedWellKnown = false;
    int m_redirects = 0;
    QList<FoundCalendar> m_calendars;
    QList<FoundCalendar> m_taskLists;
};

} // namespace zlv::caldav
