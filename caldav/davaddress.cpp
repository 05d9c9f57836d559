// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/davaddress.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {
namespace {

// Compares addresses by origin and decides which of a server's hrefs may be requested. originOf()
// reduces an address to scheme, host and port, sameOrigin() compares two of these, and memberOf()
// resolves an href against its collection and gives nothing when it leads out.
int defaultPort(const QString &scheme)
{
    return scheme == u"https"_s ? 443 : scheme == u"http"_s ? 80 : -1;
}

// No part that walks up or stays, and no backslash that a server may read as a slash.
bool plainPath(const QString &decoded)
{
    if (decoded.contains(u'\\'))
        return false;
    const QStringList parts = decoded.split(u'/');
    return std::none_of(
        parts.cbegin(), parts.cend(), [](const QString &part) { return part == u"."_s || part == u".."_s; });
}

} // namespace

QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme + u"://"_s + url.host().toLower() + u':' + QString::number(url.port(defaultPort(scheme)));
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return originOf(a) == originOf(b);
}

QString shownAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

QUrl asCollection(QUrl url)
{
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

std::optional<QUrl> memberOf(const QUrl &collection, const QString &href)
{
    const QUrl relative(href, QUrl::StrictMode);
    // Checked before resolved(), which folds dot parts away: x/../y.ics would come out as y.ics.
    if (href.isEmpty() || !relative.isValid() || !plainPath(relative.path(QUrl::FullyDecoded)))
        return std::nullopt;
    // Without the closing slash, a.ics against /cal/me would resolve to /cal/a.ics, and
    // /cal/menu/a.ics would pass the prefix test.
    const QUrl base = asCollection(collection);
    const QUrl url = base.resolved(relative);
    if (!url.isValid() || !sameOrigin(url, base) || !url.userInfo().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    const QString prefix = base.path(QUrl::FullyDecoded);
    // An equal length means the collection itself, which is no member.
    if (!plainPath(path) || !path.startsWith(prefix) || path.size() == prefix.size())
        return std::nullopt;
    return url;
}

} // namespace zlv::caldav
