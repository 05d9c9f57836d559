// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/davclient.h"
#include "exporters/syncjob.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/exportrange.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace zlv::ics {
struct Request;
}

namespace zlv {

namespace caldav {
class CalendarFinder;
class CalendarSync;
class PasswordStore;
} // namespace caldav

// "Синхронизация с календарём…": the stored server, user and calendar, the
// dates (the term, else the export's), the lesson length and reminder; the
// events of what is chosen, and where the choice is kept. The window stays
// until the student closes it; what it syncs is told in it.
struct SyncQuestion
{
    ProgramSettings::CalendarServer server;
    ExportRequest initial;
    RangeCheck rangeProblem;
    QString timetableId;
    // What the calendar of the schedule file's events for these dates is
    // made from; throws UserError.
    std::function<ics::Request(const ExportRequest &)> events;
    // Keeps server, user and calendar in the settings; throws UserError.
    std::function<void(const ProgramSettings::CalendarServer &)> remember;
    // What the sync last wrote to a calendar collection; throws UserError.
    caldav::ReadRecord written = {};
    // Keeps what a sync learnt, another device's changes before what it
    // wrote (TimetableDocument::takeBack); throws UserError.
    std::function<void(const TakenBack &, const QHash<QString, caldav::SyncRecord> &)> learnt = {};
    // The timetable as the student knows it: the name of a calendar made for it.
    QString timetableName = {};

    using Answer = Shown;
};

// "Синхронизация с календарём": the server's address, from which the
// calendars are found to pick one (or a new one made for the timetable) and
// a task list for the homework where the calendar takes no tasks, the
// user and the password (kept in the desktop's keyring, or asked each time
// where none answers), a certificate authority of the student's own, the
// dates, the lesson length and the reminder; "Синхронизировать" makes the
// calendar hold exactly these lessons, with a progress bar and "Отмена". A
// plain http:// address is refused until the student allows it, and a sync
// that would delete most of the timetable's events asks first. What another
// device changed is taken into the timetable once the sync is done.
class SyncDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SyncDialog)

public:
    SyncDialog(const SyncQuestion &question, QNetworkAccessManager &network, caldav::PasswordStore &passwords,
        QWidget *parent = nullptr);
    ~SyncDialog() override;

    void findCalendars(); // "Найти календари"
    void synchronize(); // "Синхронизировать"
    void reject() override; // "Закрыть", or "Отмена" while a sync runs

private:
    void readStoredPassword();
    void found(bool ok, const QString &problem);
    void listTaskLists();
    void created(bool ok, const QString &problem);
    void startSync(const QUrl &calendar);
    void finished(bool ok, const QString &message);
    void setBusy(bool busy);
    void showStatus(const QString &text);
    void showKeyringState(const QString &text);
    void showNote(QLabel *label, const QString &text);
    void addressEdited();
    void forgetConfirmation();
    // The address typed, its user name and password moved into their
    // fields; why it cannot be used, or empty.
    QString takeAddress(QUrl *address);
    QString plainHttpProblem(const QUrl &address) const;
    caldav::SyncTarget target(const QUrl &address) const;
    QString newCalendarName() const;
    ExportRequest request() const;

    SyncQuestion m_question;
    caldav::PasswordStore &m_passwords;
    caldav::CalendarFinder *m_finder = nullptr;
    caldav::CalendarSync *m_sync = nullptr;
    bool m_keyring = true; // a keyring answered
    int m_keyringWaits = 0; // questions to the keyring not yet answered
    bool m_removalsConfirmed = false; // "Удалить и синхронизировать" pressed

    QLineEdit *m_server = nullptr;
    QLabel *m_httpWarning = nullptr;
    QCheckBox *m_plainHttp = nullptr;
    QPushButton *m_find = nullptr;
    QComboBox *m_calendars = nullptr;
    QComboBox *m_taskLists = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_keyringState = nullptr;
    QLineEdit *m_caFile = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QSpinBox *m_length = nullptr;
    QComboBox *m_reminder = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_start = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace zlv
