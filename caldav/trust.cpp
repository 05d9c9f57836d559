// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/trust.h"

#include <QDir>
#include <QSslCertificate>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

// Gathers extra certificate authorities from the environment and the named file and adds them to
// the system's in one TLS configuration. The result has a configuration only when some certificate
// was added.
Trust trustedServers(const QString &caFile)
{
    QList<QSslCertificate> added;
    if (const QString file = qEnvironmentVariable("SSL_CERT_FILE"); !file.isEmpty())
        added += QSslCertificate::fromPath(file, QSsl::Pem);
    for (const QString &folder : qEnvironmentVariable("SSL_CERT_DIR").split(u':', Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        // Files without a PEM certificate add nothing.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Readable))
            added += QSslCertificate::fromPath(dir.filePath(name), QSsl::Pem);
    }
    Trust trust;
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> named = QSslCertificate::fromPath(caFile, QSsl::Pem);
        // A bad named file sets the problem but does not stop here, so certificates from the
        // environment can still give a configuration beside it.
        if (named.isEmpty())
            trust.problem
                = u"В файле центра сертификации «%1» нет сертификата в формате PEM (или файл не "
                  u"читается). Укажите другой файл в окне «Синхронизация с календарём…»."_s.arg(caFile);
        added += named;
    }
    if (added.isEmpty())
        return trust;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // setCaCertificates() replaces the whole list, so the system's authorities have to be put back
    // in.
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + added);
    trust.configuration = configuration;
    return trust;
}

} // namespace zlv::caldav
