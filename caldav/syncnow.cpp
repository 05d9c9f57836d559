// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/syncnow.h"

#include "caldav/calendarsync.h"
#include "caldav/passwordstore.h"
#include "storage/fileerror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {

// Finds the password, runs a single CalendarSync in a local event loop and returns what it
// reported. The environment variable goes first, and the keyring is asked only when that is empty
// and the job names a user.
SyncOutcome syncNow(const SyncJob &job)
{
    QString password = qEnvironmentVariable(PasswordVariable);
    if (password.isEmpty() && !job.user.isEmpty()) {
        KeyringPasswordStore keyring;
        const PasswordAnswer answer = readPasswordNow(keyring, passwordKey(job.user, job.calendar));
        if (answer.status != PasswordAnswer::Status::Found)
            throw UserError((answer.status == PasswordAnswer::Status::NoKeyring
                                    ? u"связка ключей не отвечает (%1)"_s.arg(answer.problem)
                                    : u"в связке ключей нет пароля для «%1»"_s.arg(job.user))
                + u"; задайте пароль в переменной окружения %1 или сохраните его в окне "
                  u"«Синхронизация с календарём…»."_s.arg(QString::fromLatin1(PasswordVariable)));
        password = answer.password;
    }

    const auto events = std::make_shared<const ics::Calendar>(job.timetable);
    // Declared before sync, which uses it, and so destroyed after it.
    QNetworkAccessManager network;
    CalendarSync sync(network);
    QEventLoop loop;
    SyncOutcome outcome;
    QObject::connect(&sync, &CalendarSync::finished, &loop, [&](bool done, const QString &text) {
        // The notice comes from the calendar built here, so it is given whether the sync succeeded
        // or not.
        outcome = {done, text, ics::unreadStartTimesMessage(events->unreadStartTimes())};
        loop.quit();
    });
    sync.start({job.calendar, job.user, password}, events, job.timetable.timetableId, job.timetable.range);
    // A sync that ended within start() has already filled outcome, and waiting for another signal
    // would hang.
    if (sync.isRunning())
        loop.exec();
    return outcome;
}

} // namespace zlv::caldav
