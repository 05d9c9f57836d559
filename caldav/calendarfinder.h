// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davclient.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace zlv::caldav {

struct FoundCalendar
{
    QUrl url;
    QString name; // its display name, else the last part of its path
};

// The event calendars behind an address: the calendar collection itself,
// or a server or account address, from which /.well-known/caldav, the
// current user's principal and its calendar home lead to the calendars.
class CalendarFinder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarFinder)

public:
    explicit CalendarFinder(QNetworkAccessManager &network, QObject *parent = nullptr);

    void find(const QUrl &address, const QString &user, const QString &password);
    void cancel() { m_client.abortAll(); }

    // What the last search found.
    const QList<FoundCalendar> &calendars() const { return m_calendars; }

signals:
    // ok: calendars() holds at least one; else what went wrong and what to do.
    void finished(bool ok, const QString &problem);

private:
    enum class Step { Address, Principal, Home };
    void ask(const QUrl &url, Step step);
    void answered(const DavReply &reply, Step step);
    void tryWellKnown(const DavReply &reply);
    void found(const QList<FoundCalendar> &calendars);
    void failed(const QString &problem);

    DavClient m_client;
    QUrl m_address;
    bool m_triedWellKnown = false;
    int m_redirects = 0;
    QList<FoundCalendar> m_calendars;
};

} // namespace zlv::caldav
