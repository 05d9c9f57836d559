// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/syncdialog/syncdialog.h"

#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"
#include "caldav/passwordstore.h"
#include "exporters/calendarexport.h"
#include "storage/fileerror.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Runs the calendar synchronization window: its fields give the address, the user and the lesson
// options, and two child workers do the network work. findCalendars() passes the address to the
// finder, and found() turns its results into the calendar choices. synchronize() then checks the
// dates, builds the events through m_question and starts the sync, whose progress and result come
// back as signals. setBusy() brackets both jobs, so the fields cannot change while one runs.
// readStoredPassword() depends on the user and the selected calendar, so it runs at the end of
// construction and again after a successful search.
QString reminderText(int minutes)
{
    return minutes == 0 ? u"Без напоминания"_s : u"За %1 минут"_s.arg(minutes);
}

} // namespace

SyncDialog::SyncDialog(const SyncQuestion &question, QNetworkAccessManager &network,
    caldav::PasswordStore &passwords, QWidget *parent)
    : QDialog(parent)
    , m_question(question)
    , m_passwords(passwords)
    , m_finder(new caldav::CalendarFinder(network, this))
    , m_sync(new caldav::CalendarSync(network, this))
{
    setObjectName(u"SyncDialog"_s);
    setWindowTitle(u"Синхронизация с календарём"_s);

    // With no server stored, the calendar's own address stands in, since a search accepts either.
    m_server
        = new QLineEdit(question.server.server.isEmpty() ? question.server.calendar : question.server.server);
    m_server->setObjectName(u"CalDavServer"_s);
    m_server->setPlaceholderText(u"https://сервер/ или адрес календаря"_s);
    m_find = new QPushButton(u"&Найти календари"_s);
    m_find->setObjectName(u"FindCalendars"_s);
    m_calendars = new QComboBox;
    m_calendars->setObjectName(u"Calendars"_s);
    // The remembered calendar is offered at once, its address being both label and data, so a sync
    // can start without a new search.
    if (!question.server.calendar.isEmpty())
        m_calendars->addItem(question.server.calendar, question.server.calendar);
    m_user = new QLineEdit(question.server.user);
    m_user->setObjectName(u"CalDavUser"_s);
    m_password = new QLineEdit;
    m_password->setObjectName(u"CalDavPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_keyringState = new QLabel;
    m_keyringState->setObjectName(u"KeyringState"_s);
    m_keyringState->setWordWrap(true);

    m_from = new QDateEdit(question.initial.from);
    m_from->setObjectName(u"SyncFrom"_s);
    m_to = new QDateEdit(question.initial.to);
    m_to->setObjectName(u"SyncTo"_s);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd.MM.yyyy"_s);
    }
    m_length = new QSpinBox;
    m_length->setObjectName(u"SyncLength"_s);
    m_length->setRange(ProgramSettings::MinLessonLength, ProgramSettings::MaxLessonLength);
    m_length->setValue(question.initial.lengthMinutes);
    m_length->setSuffix(u" мин"_s);
    m_reminder = new QComboBox;
    m_reminder->setObjectName(u"SyncReminder"_s);
    for (int minutes : ics::ReminderChoices)
        m_reminder->addItem(reminderText(minutes), minutes);
    // A stored value that is not among the choices gives index -1, so nothing is selected and
    // request() then reads the missing data as 0, no reminder.
    m_reminder->setCurrentIndex(m_reminder->findData(question.initial.reminderMinutes));

    m_progress = new QProgressBar;
    m_progress->setObjectName(u"SyncProgress"_s);
    // A range of 0 to 1 with value 0 draws an idle, empty bar; 0 to 0 would make Qt show the
    // moving busy indicator.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel;
    m_status->setObjectName(u"SyncStatus"_s);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // ActionRole keeps a click from accepting and closing the dialog, which has to stay open to
    // show progress and the result.
    m_start = m_buttons->addButton(u"&Синхронизировать"_s, QDialogButtonBox::ActionRole);
    m_start->setObjectName(u"StartSync"_s);
    m_buttons->button(QDialogButtonBox::Close)->setObjectName(u"CloseSync"_s);

    auto *serverRow = new QHBoxLayout;
    serverRow->addWidget(m_server, 1);
    serverRow->addWidget(m_find);
    auto *form = new QFormLayout;
    form->addRow(u"&Сервер:"_s, serverRow);
    form->addRow(u"&Календарь:"_s, m_calendars);
    form->addRow(u"&Пользователь:"_s, m_user);
    form->addRow(u"Па&роль:"_s, m_password);
    form->addRow(QString(), m_keyringState);
    form->addRow(u"&С:"_s, m_from);
    form->addRow(u"&По:"_s, m_to);
    form->addRow(u"&Длительность пары:"_s, m_length);
    form->addRow(u"&Напоминание:"_s, m_reminder);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    resize(520, sizeHint().height());

    connect(m_find, &QPushButton::clicked, this, &SyncDialog::findCalendars);
    connect(m_start, &QPushButton::clicked, this, &SyncDialog::synchronize);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SyncDialog::reject);
    connect(m_finder, &caldav::CalendarFinder::finished, this, &SyncDialog::found);
    connect(m_sync, &caldav::CalendarSync::progress, this, [this](int done, int total) {
        // The maximum is kept at 1 or more so that an empty job does not turn the bar into a busy
        // indicator. With total 0 the bar is drawn full (1 of 1); with 3 of 12 it stands at a
        // quarter.
        m_progress->setRange(0, std::max(total, 1));
        m_progress->setValue(total == 0 ? 1 : done);
    });
    connect(m_sync, &caldav::CalendarSync::finished, this, &SyncDialog::finished);
    readStoredPassword();
}

SyncDialog::~SyncDialog()
{
    // Both workers are children of the dialog and would be deleted only later, in QObject's
    // destructor, so they are cancelled here while the dialog's own members still exist.
    m_sync->cancel();
    m_finder->cancel();
}

void SyncDialog::readStoredPassword()
{
    const QString calendar = m_calendars->currentData().toString();
    // The key is made from the user and the calendar address, so without both there is nothing to
    // look up.
    if (m_user->text().isEmpty() || calendar.isEmpty())
        return;
    // The answer may come after the dialog is gone; the QPointer is then null and the callback
    // leaves without touching any widget.
    QPointer<SyncDialog> self(this);
    m_passwords.read(
        caldav::passwordKey(m_user->text(), QUrl(calendar)), [self](const caldav::PasswordAnswer &answer) {
            if (!self)
                return;
            // Only an empty field is filled, so a password typed before the answer arrives is
            // kept.
            if (answer.status == caldav::PasswordAnswer::Status::Found && self->m_password->text().isEmpty()) {
                self->m_password->setText(answer.password);
                self->m_keyringState->setText(u"Пароль взят из связки ключей."_s);
            } else if (answer.status == caldav::PasswordAnswer::Status::NoKeyring) {
                // From here on synchronize() skips writing the password.
                self->m_keyring = false;
                self->m_keyringState->setText(
                    u"Связка ключей не отвечает (%1): пароль не сохраняется, его "
                    u"придётся вводить при каждой синхронизации."_s.arg(answer.problem));
            }
        });
}

void SyncDialog::findCalendars()
{
    // fromUserInput() completes a bare host name with a scheme, so "cloud.example.org" passes the
    // check below, while an ftp address is refused.
    const QUrl address = QUrl::fromUserInput(m_server->text().trimmed());
    if (!address.isValid() || (address.scheme() != u"https"_s && address.scheme() != u"http"_s))
        return showStatus(u"Укажите адрес сервера или календаря, например https://cloud.example.org/."_s);
    setBusy(true);
    showStatus(u"Ищу календари…"_s);
    m_finder->find(address, m_user->text(), m_password->text());
}

void SyncDialog::found(bool ok, const QString &problem)
{
    setBusy(false);
    // A failed search leaves the earlier choices in the list, because it is cleared only after
    // this check.
    if (!ok)
        return showStatus(problem);
    m_calendars->clear();
    // Both values go into a single arg() call, so a "%2" inside a calendar's name is not taken for
    // a placeholder. The full address travels as item data, which synchronize() and
    // readStoredPassword() read.
    for (const caldav::FoundCalendar &calendar : m_finder->calendars())
        m_calendars->addItem(u"%1 (%2)"_s.arg(calendar.name, calendar.url.path()), calendar.url.toString());
    showStatus(u"Найдено календарей: %1. Выберите календарь и нажмите «Синхронизировать»."_s.arg(
        m_finder->calendars().size()));
    // Filling the list changed the selected calendar, and with it the key the password is stored
    // under.
    readStoredPassword();
}

ExportRequest SyncDialog::request() const
{
    return {m_from->date(), m_to->date(), m_length->value(), m_reminder->currentData().toInt()};
}

void SyncDialog::synchronize()
{
    const QUrl calendar(m_calendars->currentData().toString());
    if (calendar.isEmpty())
        return showStatus(u"Сначала найдите календари на сервере и выберите один."_s);
    const ExportRequest asked = request();
    // An empty string means the range is acceptable; otherwise the text is shown and nothing is
    // remembered, stored or sent.
    if (const QString problem = m_question.rangeProblem(asked.from, asked.to); !problem.isEmpty())
        return showStatus(problem);
    std::shared_ptr<const ics::Calendar> events;
    // A UserError from either call ends the attempt before the password is written or the sync
    // starts, so the dialog stays editable with the message shown.
    try {
        m_question.remember({m_server->text().trimmed(), m_user->text(), calendar.toString()});
        events = std::make_shared<const ics::Calendar>(m_question.events(asked));
    } catch (const UserError &error) {
        return showStatus(error.message());
    }
    if (m_keyring && !m_password->text().isEmpty()) {
        // The callback touches only this label, so it guards the label itself rather than the
        // dialog.
        QPointer<QLabel> state(m_keyringState);
        m_passwords.write(caldav::passwordKey(m_user->text(), calendar), m_password->text(),
            [state](const QString &problem) {
                if (state && !problem.isEmpty())
                    state->setText(u"Пароль не сохранён в связке ключей: %1"_s.arg(problem));
            });
    }
    // The busy state and the status are set before start(), so that whatever finished() sets
    // afterwards is what remains.
    setBusy(true);
    // The total is not known yet, so the bar runs as a busy indicator until the first progress
    // signal gives a real range.
    m_progress->setRange(0, 0);
    showStatus(u"Синхронизация…"_s);
    m_sync->start({calendar, m_user->text(), m_password->text()}, events, m_question.timetableId,
        {asked.from, asked.to});
    // The notice goes into the keyring label because finished() overwrites the status line. The
    // shared pointer held here keeps the events readable after start().
    if (const QString notice = ics::unreadStartTimesMessage(events->unreadStartTimes()); !notice.isEmpty())
        m_keyringState->setText(notice);
}

void SyncDialog::finished(bool ok, const QString &message)
{
    setBusy(false);
    // A maximum still at 0 means no progress signal came, and the busy indicator would go on
    // moving after the end; a bar with a real range keeps its last value.
    if (m_progress->maximum() == 0)
        m_progress->setRange(0, 1);
    showStatus(ok ? u"Готово: "_s + message + u'.' : message);
}

// Esc and the window's close button also arrive here through QDialog, so during a sync they cancel
// it and leave the dialog open; a further call once it has stopped closes the dialog.
void SyncDialog::reject()
{
    if (m_sync->isRunning())
        return m_sync->cancel();
    QDialog::reject();
}

void SyncDialog::setBusy(bool busy)
{
    // The Close button is left out of the list on purpose: it must stay clickable, as it is the
    // way to reject() and so to cancelling.
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_server, m_find, m_calendars, m_user, m_password, m_from, m_to, m_length, m_reminder, m_start})
        control->setEnabled(!busy);
    m_buttons->button(QDialogButtonBox::Close)->setText(busy ? u"Отмена"_s : u"Закрыть"_s);
}

void SyncDialog::showStatus(const QString &text)
{
    m_status->setText(text);
}

} // namespace zlv
