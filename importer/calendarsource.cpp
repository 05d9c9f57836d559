// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/calendarsource.h"

#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QFile>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace zlv::import {

// Turns what the user names as a calendar into its bytes, from disk or through a fetcher the
// caller supplies. The text before "://" decides: http, https and webcal forms become a URL, and
// any other source is read as a file path. Failures on the file side leave as UserError naming the
// source.
std::optional<QUrl> feedAddress(const QString &source)
{
    const QString trimmed = source.trimmed();
    const qsizetype colon = trimmed.indexOf(u"://"_s);
    // -1 means no "://" at all, 0 an empty scheme; both are left to be read as paths.
    if (colon <= 0)
        return std::nullopt;
    const QString scheme = trimmed.left(colon).toLower();
    const bool webcal = scheme == u"webcal"_s || scheme == u"webcals"_s;
    if (scheme != u"https"_s && scheme != u"http"_s && !webcal)
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    if (webcal)
        url.setScheme(u"https"_s);
    return url;
}

QByteArray readSource(const QString &source, const FeedReader &fetch, const FetchLimits &limits)
{
    if (const std::optional<QUrl> url = feedAddress(source))
        return fetch(*url, limits);

    const auto cannotRead = [&source](const QString &reason) {
        return UserError(u"Не удалось прочитать календарь «%1»: %2"_s.arg(source, reason));
    };
    if (isSpecialFile(source))
        throw cannotRead(fileErrorReason(source, 0));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(fileErrorReason(source, errno, file.errorString()));
    if (file.size() > limits.bytes)
        throw cannotRead(u"файл больше %1 МБ"_s.arg(limits.bytes / (qint64(1024) * 1024)));
    // One byte past the limit is enough to tell an oversized file, even if it grew after the size
    // check: with 10 MB, at most 10485761 bytes are held.
    QByteArray bytes = file.read(limits.bytes + 1);
    if (file.error() != QFile::NoError)
        throw cannotRead(fileErrorReason(source, errno, file.errorString()));
    if (bytes.size() > limits.bytes)
        throw cannotRead(u"файл больше %1 МБ"_s.arg(limits.bytes / (qint64(1024) * 1024)));
    return bytes;
}

} // namespace zlv::import
