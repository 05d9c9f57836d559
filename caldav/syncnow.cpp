// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/syncnow.h"

#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"
#include "caldav/davaddress.h"
#include "caldav/passwordstore.h"
#include "storage/fileerror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace zlv::caldav {
namespace {

// The calendar named so among those found: its display name as written,
// else in any case.
const FoundCalendar *named(const QList<FoundCalendar> &calendars, const QString &name)
{
    // Two passes, so that an exact name wins over one differing in case that stands earlier in the
    // list. The result points into that list and lives no longer than it.
    for (const FoundCalendar &calendar : calendars)
        if (calendar.name == name)
            return &calendar;
    for (const FoundCalendar &calendar : calendars)
        if (calendar.name.compare(name, Qt::CaseInsensitive) == 0)
            return &calendar;
    return nullptr;
}

QString shown(const FoundCalendar &calendar)
{
    return u"«%1» (%2)"_s.arg(calendar.name, shownAddress(calendar.url));
}

} // namespace

SyncOutcome syncNow(const SyncJob &job)
{
    QString password = qEnvironmentVariable(PasswordVariable);
    // The variable wins over the keyring. With neither a user nor the variable, the password stays
    // empty and the sync goes on without one.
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

    // Built once and shared by both possible runs of the sync.
    const auto events = std::make_shared<const ics::Calendar>(job.timetable);
    // Taken up front because each return below carries it, the failures included.
    const QString notice = ics::unreadStartTimesMessage(events->unreadStartTimes());
    QNetworkAccessManager network;
    // Filled by position, so the order must follow the fields of SyncTarget; the two flags could
    // be swapped without a compiler error. job.force becomes manyRemovalsAllowed.
    SyncTarget target {
        job.calendar, job.user, password, job.caFile, job.plainHttpAllowed, job.force, job.taskList};
    SyncOutcome outcome;
    QEventLoop loop;

    // A calendar asked for by name: the calendars behind the address first.
    if (!job.calendarName.isEmpty()) {
        CalendarFinder finder(network);
        bool found = false;
        QObject::connect(&finder, &CalendarFinder::finished, &loop, [&](bool ok, const QString &problem) {
            found = ok;
            outcome.message = problem;
            loop.quit();
        });
        finder.find(target);
        // Waits only when find() has brought neither success nor a problem yet; a quit() given
        // before exec() would be lost.
        if (outcome.message.isEmpty() && !found)
            loop.exec();
        if (!found)
            return {false, outcome.message, notice};
        const FoundCalendar *chosen = named(finder.calendars(), job.calendarName);
        if (!chosen)
            return {false,
                u"Календаря «%1» по адресу «%2» нет. Календари там: %3."_s.arg(
                    job.calendarName, shownAddress(job.calendar), calendarList(finder.calendars())),
                notice};
        // From here on the sync works on the chosen calendar, not on the address given.
        target.calendar = chosen->url;
        outcome.calendar = shown(*chosen);
    }

    CalendarSync sync(network);
    QObject::connect(&sync, &CalendarSync::finished, &loop, [&](bool done, const QString &text) {
        outcome.done = done;
        outcome.message = text;
        loop.quit();
    });
    const auto run = [&] {
        sync.start(target, events, job.timetable.timetableId, job.timetable.range, job.written);
        // A sync that is over by the time start() returns has already given its signal, and
        // waiting for it would never end.
        if (sync.isRunning())
            loop.exec();
        // Overwritten by each run, so after a second run the outcome holds that run's figures.
        outcome.takenBack = sync.takenBack();
        outcome.written = sync.written();
    };
    run();
    // A server's or an account's address: its one calendar, as the window would find it.
    if (!outcome.done && sync.calendarsFound().size() == 1 && job.calendarName.isEmpty()) {
        target.calendar = sync.calendarsFound().first().url;
        outcome.calendar = shown(sync.calendarsFound().first());
        run();
    } else if (!outcome.done && sync.calendarsFound().size() > 1) {
        outcome.message += u" Или выберите его по имени: --calendar ИМЯ."_s;
    }
    // Checked after the possible second run, so the hint belongs to the message of the last one.
    // --force arrives here as job.force.
    if (!outcome.done && sync.removalsHeldBack() > 0)
        outcome.message += u" Если так и задумано, повторите с --force."_s;
    outcome.notice = notice;
    return outcome;
}

} // namespace zlv::caldav
