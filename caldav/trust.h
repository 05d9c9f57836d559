// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace zlv::caldav {

// The certificate authorities a calendar server's certificate may come from:
// the system's, those of SSL_CERT_FILE (a PEM file) and SSL_CERT_DIR (folders
// of PEM files, separated by ":"), as other programs honour them, and the
// file named in the sync's settings. Nothing when none is added: the system's
// alone, as Qt loads them. A named file that holds no certificate gives its
// problem, in Russian.
struct Trust
{
    std::optional<QSslConfiguration> configuration;
    QString problem;
};
Trust trustedServers(const QString &caFile);

} // namespace zlv::caldav
