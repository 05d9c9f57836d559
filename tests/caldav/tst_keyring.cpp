// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/passwordstore.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// The password through the desktop's real Secret Service: a keyring daemon
// on the test's own session bus (with-keyring.sh).
class KeyringTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenPassword_readBack_othersNotStored();
};

void KeyringTest::writtenPassword_readBack_othersNotStored()
{
    caldav::KeyringPasswordStore keyring;
    const QString key = caldav::passwordKey(u"alice"_s, QUrl(u"https://cloud.example.org/dav/cal/term/"_s));
    // The key is made of the user, scheme and host. The path is dropped, so calendars of one
    // account on one server share a password.
    QCOMPARE(key, u"alice@https://cloud.example.org"_s);
    // An empty text means success, so the wait needs a starting value that no answer gives.
    QString problem = u"unanswered"_s;
    keyring.write(key, u"correct horse ёж"_s, [&](const QString &given) { problem = given; });
    QTRY_VERIFY_WITH_TIMEOUT(problem != u"unanswered"_s, 20000);
    QCOMPARE(problem, QString());

    const caldav::PasswordAnswer found = caldav::readPasswordNow(keyring, key);
    QCOMPARE(found.status, caldav::PasswordAnswer::Status::Found);
    QCOMPARE(found.password, u"correct horse ёж"_s);
    // Same host, another user: the lookup has to say "not stored" and not hand out alice's
    // password.
    QCOMPARE(caldav::readPasswordNow(keyring, u"bob@https://cloud.example.org"_s).status,
        caldav::PasswordAnswer::Status::NotStored);
}

QTEST_GUILESS_MAIN(KeyringTest)
#include "tst_keyring.moc"
