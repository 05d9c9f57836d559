// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace zlv::import {

// What a calendar may take to arrive.
struct FetchLimits
{
    int redirects = 5;
    int timeoutMs = 30000; // with no byte arriving
    int deadlineMs = 120000; // for the whole download, however it trickles
    qint64 bytes = qint64(10) * 1024 * 1024;
};

// The address a source names: "webcal://" (and "webcals://") read as
// "https://"; nothing for a source that is a file's path. Only https, http
// and webcal are addresses.
std::optional<QUrl> feedAddress(const QString &source);

// Fetches an address while the caller waits (fetchFeed, on Qt Network);
// throws UserError with the reason.
using FeedReaderFunction = QByteArray (*)(const QUrl &url, const FetchLimits &limits);
using FeedReader = std::function<QByteArray(const QUrl &url, const FetchLimits &limits)>;

// The calendar a source names: a file read whole, or an address fetched by
// fetch. Throws UserError with the reason.
QByteArray readSource(const QString &source, const FeedReader &fetch, const FetchLimits &limits = {});

} // namespace zlv::import
