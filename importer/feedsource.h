// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "importer/calendarsource.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace zlv::import {

// Fetches one calendar over the network. A certificate the system does not
// trust, more redirects than allowed, a reply too large, too slow to start
// or to end all end it with an error that says which.
class FeedFetch final : public QObject
{
    Q_OBJECT

public:
    explicit FeedFetch(QObject *parent = nullptr);
    ~FeedFetch() override;

    void start(const QUrl &url, const FetchLimits &limits = {});
    void abort();

signals:
    // The bytes come so far and in all; total is -1 while the server has
    // not said how many.
    void progress(qint64 received, qint64 total);
    // error is empty on success; the message names the address and why.
    void finished(const QByteArray &body, const QString &error);

private:
    void fail(const QString &why);
    void done();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer; // no byte for too long
    QTimer *m_deadline; // the whole download too long
    QUrl m_url;
    FetchLimits m_limits;
    QByteArray m_body;
    QString m_failure;
    QStringList m_certificateErrors;
};

// An address fetched while the caller waits; throws UserError with the reason.
QByteArray fetchFeed(const QUrl &url, const FetchLimits &limits);

// readSource with fetchFeed for addresses.
QByteArray readSource(const QString &source, const FetchLimits &limits = {});

} // namespace zlv::import
