// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/exportrange.h"

#include <QDialog>

#include <functional>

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

    using Answer = Shown;
};

// "Синхронизация с календарём": the server's address, from which the
// calendars are found to pick one, the user and the password (kept in the
// desktop's keyring, or asked each time where none answers), the dates,
// the lesson length and the reminder; "Синхронизировать" makes the calendar
// hold exactly these lessons, with a progress bar and "Отмена".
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
    void finished(bool ok, const QString &message);
    void setBusy(bool busy);
    void showStatus(const QString &text);
    ExportRequest request() const;

    SyncQuestion m_question;
    caldav::PasswordStore &m_passwords;
    caldav::CalendarFinder *m_finder = nullptr;
    caldav::CalendarSync *m_sync = nullptr;
    bool m_keyring = true; // a keyring answered

    QLineEdit *m_server = nullptr;
    QPushButton *m_find = nullptr;
    QComboBox *m_calendars = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_keyringState = nullptr;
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
