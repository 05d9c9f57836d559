// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/passwordstore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {
namespace {

// Keeps passwords in the desktop's keyring through QtKeychain, all filed under this service name;
// with another name the stored ones would not be found. Reading and writing each start a job that
// reports through its callback once an event loop runs, and readPasswordNow() turns such a read
// into a wait. Both sides must build the key with passwordKey() to meet at the same entry.
const QString Service = u"zelovarika"_s;

} // namespace

void KeyringPasswordStore::read(const QString &key, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(Service);
    // The job has no parent and deletes itself after finished().
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    // The lambda holds only the callback, not the store, so the answer does not depend on the
    // store still existing.
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *finished) {
        PasswordAnswer answer;
        switch (finished->error()) {
        case QKeychain::NoError:
            answer.status = PasswordAnswer::Status::Found;
            answer.password = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
            break;
        case QKeychain::EntryNotFound:
            answer.status = PasswordAnswer::Status::NotStored;
            break;
        // Any other error, a request refused by the user included, counts as no keyring and
        // carries its reason.
        default:
            answer.status = PasswordAnswer::Status::NoKeyring;
            answer.problem = keyringProblem(finished->error());
            break;
        }
        done(answer);
    });
    job->start();
}

void KeyringPasswordStore::write(const QString &key, const QString &password, WriteDone done)
{
    auto *job = new QKeychain::WritePasswordJob(Service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *finished) {
        // keyringProblem() has a text for every code, so an empty string can only mean that the
        // password was stored.
        done(finished->error() == QKeychain::NoError ? QString() : keyringProblem(finished->error()));
    });
    job->start();
}

QString keyringProblem(int error)
{
    switch (error) {
    case QKeychain::AccessDeniedByUser:
        return u"запрос связки ключей отменён"_s;
    case QKeychain::AccessDenied:
        return u"связка ключей не дала доступа"_s;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return u"в системе нет службы связки ключей"_s;
    default:
        return u"связка ключей сообщила об ошибке"_s;
    }
}

// Only scheme, host and port remain of the address, so calendars at different paths of one server
// share a password, while another port has its own.
QString passwordKey(const QString &user, const QUrl &calendar)
{
    return user + u'@'
        + calendar
              .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
              .toString();
}

PasswordAnswer readPasswordNow(PasswordStore &store, const QString &key)
{
    QEventLoop loop;
    PasswordAnswer answer;
    bool answered = false;
    store.read(key, [&](const PasswordAnswer &given) {
        answer = given;
        answered = true;
        loop.quit();
    });
    // A store may answer before read() returns. quit() on a loop not yet running does nothing, so
    // exec() would then wait without end.
    if (!answered)
        loop.exec();
    return answer;
}

} // namespace zlv::caldav
