// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace zlv::caldav {

// The scheme, host and port of an address, the port spelt out: "https://host:443".
QString originOf(const QUrl &url);
bool sameOrigin(const QUrl &a, const QUrl &b);

// An address as it may be shown or kept: no user name or password in it.
QString shownAddress(const QUrl &url);

// The collection's address with a closing slash, as its members' paths start.
QUrl asCollection(QUrl url);

// The address that an href of the server's names, when it lies inside the
// collection: the same origin, a path below the collection's once decoded,
// no "." or ".." among its parts, no user, query or fragment. Nothing for
// any other, so that a lying server cannot point a request elsewhere.
std::optional<QUrl> memberOf(const QUrl &collection, const QString &href);

} // namespace zlv::caldav
