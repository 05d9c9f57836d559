// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/syncdialog/syncdialog.h"

#include "caldav/calendarfinder.h"
#include "caldav/calendarsync.h"
#include "caldav/davaddress.h"
#include "caldav/passwordstore.h"
#include "exporters/calendarexport.h"
#include "storage/fileerror.h"

#include <QCheckBox>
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

// The calendar list's item that makes a new calendar rather than naming one.
constexpr int NewCalendarRole = Qt::UserRole + 1;

// The start button shows StartText until a sync holds back removals; ConfirmText then makes the
// next press the confirmation.
const QString StartText = u"&Синхронизировать"_s;
const QString ConfirmText = u"&Удалить и синхронизировать"_s;

QString reminderText(int minutes)
{
    return minutes == 0 ? u"Без напоминания"_s : u"За %1 минут"_s.arg(minutes);
}

QLabel *labelFor(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Collects the server, account and dates and runs a sync onto a CalDAV calendar without blocking
// the window. The find button starts m_finder, which answers in found() and so fills the calendar
// list. The start button goes through synchronize(), and through created() when a new calendar is
// asked for, to startSync(); m_sync then reports to finished(). Each of these steps turns the
// controls off with setBusy() and its answer turns them on again. The functions in m_question link
// the dialog to the settings and the timetable.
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

    m_server
        = new QLineEdit(question.server.server.isEmpty() ? question.server.calendar : question.server.server);
    m_server->setObjectName(u"CalDavServer"_s);
    m_server->setPlaceholderText(u"https://сервер/ или адрес календаря"_s);
    m_find = new QPushButton(u"&Найти календари"_s);
    m_find->setObjectName(u"FindCalendars"_s);
    m_httpWarning = new QLabel(u"Адрес без шифрования (http://): пароль и расписание пойдут по сети открытым "
                               u"текстом, и их прочтёт любой, кто видит эту сеть."_s);
    m_httpWarning->setObjectName(u"PlainHttpWarning"_s);
    m_httpWarning->setWordWrap(true);
    m_plainHttp = new QCheckBox(u"Всё равно соединяться &без шифрования"_s);
    m_plainHttp->setObjectName(u"AllowPlainHttp"_s);
    m_calendars = new QComboBox;
    m_calendars->setObjectName(u"Calendars"_s);
    // The calendar of the last sync is offered at once with its address as data, so a sync can
    // start without a search.
    if (!question.server.calendar.isEmpty())
        m_calendars->addItem(question.server.calendar, question.server.calendar);
    m_taskLists = new QComboBox;
    m_taskLists->setObjectName(u"TaskLists"_s);
    listTaskLists();
    m_user = new QLineEdit(question.server.user);
    m_user->setObjectName(u"CalDavUser"_s);
    m_password = new QLineEdit;
    m_password->setObjectName(u"CalDavPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_keyringState = new QLabel;
    m_keyringState->setObjectName(u"KeyringState"_s);
    m_keyringState->setWordWrap(true);
    m_caFile = new QLineEdit(question.server.caFile);
    m_caFile->setObjectName(u"CalDavCaFile"_s);
    m_caFile->setPlaceholderText(u"файл PEM, если сертификат сервера выдан своим центром"_s);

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
    // The range comes before the value, because a spin box cuts a value to its present range: 120
    // set under the default upper limit of 99 would become 99.
    m_length->setRange(ProgramSettings::MinLessonLength, ProgramSettings::MaxLessonLength);
    m_length->setValue(question.initial.lengthMinutes);
    m_length->setSuffix(u" мин"_s);
    m_reminder = new QComboBox;
    m_reminder->setObjectName(u"SyncReminder"_s);
    for (int minutes : ics::ReminderChoices)
        m_reminder->addItem(reminderText(minutes), minutes);
    m_reminder->setCurrentIndex(m_reminder->findData(question.initial.reminderMinutes));

    m_progress = new QProgressBar;
    m_progress->setObjectName(u"SyncProgress"_s);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel;
    m_status->setObjectName(u"SyncStatus"_s);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_start = m_buttons->addButton(StartText, QDialogButtonBox::ActionRole);
    m_start->setObjectName(u"StartSync"_s);
    m_buttons->button(QDialogButtonBox::Close)->setObjectName(u"CloseSync"_s);

    auto *serverRow = new QHBoxLayout;
    serverRow->addWidget(m_server, 1);
    serverRow->addWidget(m_find);
    auto *form = new QFormLayout;
    form->addRow(labelFor(u"&Сервер:"_s, m_server), serverRow);
    form->addRow(QString(), m_httpWarning);
    form->addRow(QString(), m_plainHttp);
    form->addRow(u"&Календарь:"_s, m_calendars);
    form->addRow(u"Список &задач:"_s, m_taskLists);
    form->addRow(u"&Пользователь:"_s, m_user);
    form->addRow(u"Па&роль:"_s, m_password);
    form->addRow(QString(), m_keyringState);
    form->addRow(u"Центр с&ертификации:"_s, m_caFile);
    form->addRow(u"&С:"_s, m_from);
    form->addRow(u"&По:"_s, m_to);
    form->addRow(u"&Длительность пары:"_s, m_length);
    form->addRow(u"&Напоминание:"_s, m_reminder);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    // Called by hand, as the signal is connected only below. It must come after the layouts have
    // given the two http widgets a parent, since showing a widget without one opens it as a
    // separate window, and before sizeHint(), which leaves hidden rows out.
    addressEdited();
    resize(520, sizeHint().height());

    connect(m_find, &QPushButton::clicked, this, &SyncDialog::findCalendars);
    connect(m_start, &QPushButton::clicked, this, &SyncDialog::synchronize);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SyncDialog::reject);
    connect(m_server, &QLineEdit::textChanged, this, &SyncDialog::addressEdited);
    // A permission to remove events holds for the calendar and dates it was given for, so a change
    // of either takes it back.
    connect(m_calendars, &QComboBox::currentIndexChanged, this, &SyncDialog::forgetConfirmation);
    connect(m_from, &QDateEdit::dateChanged, this, &SyncDialog::forgetConfirmation);
    connect(m_to, &QDateEdit::dateChanged, this, &SyncDialog::forgetConfirmation);
    connect(m_finder, &caldav::CalendarFinder::finished, this, &SyncDialog::found);
    connect(m_finder, &caldav::CalendarFinder::created, this,
        [this](bool ok, const caldav::FoundCalendar &, const QString &problem) { created(ok, problem); });
    // A job with nothing to do shows as a full bar: total 0 gives the range 0 to 1 with value 1. A
    // range of 0 to 0 would show a moving busy bar instead.
    connect(m_sync, &caldav::CalendarSync::progress, this, [this](int done, int total) {
        m_progress->setRange(0, std::max(total, 1));
        m_progress->setValue(total == 0 ? 1 : done);
    });
    connect(m_sync, &caldav::CalendarSync::finished, this, &SyncDialog::finished);
    readStoredPassword();
}

SyncDialog::~SyncDialog()
{
    // The finder and the sync are children, deleted only after this class's own members are gone.
    // Cancelling them here ends their work while the dialog is still whole.
    m_sync->cancel();
    m_finder->cancel();
}

void SyncDialog::addressEdited()
{
    const bool plain = m_server->text().trimmed().startsWith(u"http://"_s, Qt::CaseInsensitive);
    m_httpWarning->setVisible(plain);
    m_plainHttp->setVisible(plain);
    // Consent to an open connection goes away with the http address, so a later http address needs
    // a fresh tick.
    if (!plain)
        m_plainHttp->setChecked(false);
}

void SyncDialog::forgetConfirmation()
{
    m_removalsConfirmed = false;
    m_start->setText(StartText);
}

// Asks the keyring for the password of the present user and calendar; without both there is no key
// to ask by. The answer may come later, so m_keyringWaits counts the open requests and
// synchronize() looks at it.
void SyncDialog::readStoredPassword()
{
    const QString calendar = m_calendars->currentData().toString();
    if (m_user->text().isEmpty() || calendar.isEmpty())
        return;
    ++m_keyringWaits;
    // The answer can arrive after the dialog is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<SyncDialog> self(this);
    m_passwords.read(
        caldav::passwordKey(m_user->text(), QUrl(calendar)), [self](const caldav::PasswordAnswer &answer) {
            if (!self)
                return;
            --self->m_keyringWaits;
            if (answer.status == caldav::PasswordAnswer::Status::Found
                && self->m_password->text().isEmpty()) {
                self->m_password->setText(answer.password);
                self->showKeyringState(u"Пароль взят из связки ключей."_s);
            } else if (answer.status == caldav::PasswordAnswer::Status::NoKeyring) {
                // From here on startSync() no longer tries to store the password.
                self->m_keyring = false;
                self->showKeyringState(u"Связка ключей не отвечает (%1): пароль не сохраняется, его "
                                       u"придётся вводить при каждой синхронизации."_s.arg(answer.problem));
            } else {
                self->showKeyringState(QString());
            }
        });
    // An answer given within read() has already brought the count down and set its own note, so
    // the waiting text must not cover it.
    if (m_keyringWaits > 0)
        showKeyringState(u"Пароль ищется в связке ключей. Если она открыла своё окно (пароль связки или "
                         u"новая связка ключей), ответьте в нём."_s);
}

// Returns an empty text when the address can be used, otherwise the problem to show. The address
// is handed out even when the check for an open connection then refuses it, so callers must go by
// the text.
QString SyncDialog::takeAddress(QUrl *address)
{
    QUrl typed = QUrl::fromUserInput(m_server->text().trimmed());
    if (!typed.isValid() || (typed.scheme() != u"https"_s && typed.scheme() != u"http"_s))
        return u"Укажите адрес сервера или календаря, например https://cloud.example.org/."_s;
    // A user name and password typed into the address go into their own
    // fields: the address is shown and kept without them.
    if (!typed.userInfo().isEmpty()) {
        // A name or password already in its field is kept, and the one from the address is
        // dropped.
        if (m_user->text().isEmpty())
            m_user->setText(typed.userName());
        if (m_password->text().isEmpty())
            m_password->setText(typed.password());
        typed = typed.adjusted(QUrl::RemoveUserInfo);
        m_server->setText(typed.toString());
    }
    *address = typed;
    return plainHttpProblem(typed);
}

QString SyncDialog::plainHttpProblem(const QUrl &address) const
{
    if (address.scheme() != u"http"_s || m_plainHttp->isChecked())
        return QString();
    return u"Адрес «%1» без шифрования: пароль и расписание пойдут по сети открытым текстом. Укажите адрес "
           u"https:// или, если это ваша сеть, отметьте «Всё равно соединяться без шифрования»."_s.arg(
               caldav::shownAddress(address));
}

caldav::SyncTarget SyncDialog::target(const QUrl &address) const
{
    caldav::SyncTarget target {address, m_user->text(), m_password->text(), m_caFile->text().trimmed()};
    target.plainHttpAllowed = m_plainHttp->isChecked();
    // The confirmation is read here, so startSync() has to build the target before it clears the
    // flag.
    target.manyRemovalsAllowed = m_removalsConfirmed;
    target.taskList = QUrl(m_taskLists->currentData().toString());
    return target;
}

QString SyncDialog::newCalendarName() const
{
    return m_question.timetableName.isEmpty() ? u"Расписание"_s : m_question.timetableName;
}

void SyncDialog::findCalendars()
{
    QUrl address;
    if (const QString problem = takeAddress(&address); !problem.isEmpty())
        return showStatus(problem);
    setBusy(true);
    showStatus(u"Ищу календари…"_s);
    m_finder->find(target(address));
}

void SyncDialog::listTaskLists()
{
    // The homework goes into the calendar where it takes tasks; else into
    // the list chosen here, of those found or the one chosen before.
    const QString chosen
        = m_taskLists->count() > 0 ? m_taskLists->currentData().toString() : m_question.server.taskList;
    // The choice is read before the list is cleared. On the first call, from the constructor, the
    // box is empty and the stored setting is used; later calls keep the present choice.
    m_taskLists->clear();
    m_taskLists->addItem(u"В календаре, если он принимает задачи"_s, QString());
    for (const caldav::FoundCalendar &list : m_finder->taskLists())
        m_taskLists->addItem(
            u"%1 (%2)"_s.arg(list.name, list.url.path()), list.url.toString(QUrl::FullyEncoded));
    // A chosen list that the search did not return is added by its address, so that the choice
    // isn't lost.
    if (!chosen.isEmpty() && m_taskLists->findData(chosen) < 0)
        m_taskLists->addItem(chosen, chosen);
    m_taskLists->setCurrentIndex(std::max(0, m_taskLists->findData(chosen)));
}

void SyncDialog::found(bool ok, const QString &problem)
{
    setBusy(false);
    // A failed search leaves no list from before to pick from.
    m_calendars->clear();
    if (!ok)
        return showStatus(problem);
    // A new calendar for the timetable first, where the calendars' home is
    // known; only the calendar chosen before is chosen again.
    if (!m_finder->home().isEmpty()) {
        // This item has no address, only the role that marks it. It must stay at index 0, where
        // created() fills in the address.
        m_calendars->addItem(u"Новый календарь «%1»"_s.arg(newCalendarName()));
        m_calendars->setItemData(0, true, NewCalendarRole);
    }
    for (const caldav::FoundCalendar &calendar : m_finder->calendars())
        m_calendars->addItem(
            u"%1 (%2)"_s.arg(calendar.name, calendar.url.path()), calendar.url.toString(QUrl::FullyEncoded));
    if (const int before = m_calendars->findData(m_question.server.calendar); before >= 0)
        m_calendars->setCurrentIndex(before);
    else
        m_calendars->setCurrentIndex(0);
    listTaskLists();
    showStatus(u"Найдено календарей: %1. Выберите календарь и нажмите «Синхронизировать»."_s.arg(
        m_finder->calendars().size()));
    // The keyring key is made from the calendar's address too, so the password is looked up again
    // for the new choice.
    readStoredPassword();
}

ExportRequest SyncDialog::request() const
{
    return {m_from->date(), m_to->date(), m_length->value(), m_reminder->currentData().toInt()};
}

void SyncDialog::synchronize()
{
    const bool makeNew = m_calendars->currentData(NewCalendarRole).toBool();
    const QUrl calendar(m_calendars->currentData().toString());
    if (calendar.isEmpty() && !makeNew)
        return showStatus(u"Сначала найдите календари на сервере и выберите один."_s);
    // The address tested is the one the sync or the creation will use, which can differ from the
    // one typed.
    if (const QString problem = plainHttpProblem(makeNew ? m_finder->home() : calendar); !problem.isEmpty())
        return showStatus(problem);
    // Without this a sync would start with an empty password while the stored one may be on its
    // way. A typed password lets it go ahead, and so does an empty one once the keyring has
    // answered.
    if (m_keyringWaits > 0 && m_password->text().isEmpty())
        return showStatus(
            u"Связка ключей ещё не ответила. Если она открыла своё окно (пароль связки или новая "
            u"связка ключей), ответьте в нём, или введите пароль здесь."_s);
    const ExportRequest asked = request();
    // The dates are checked before create() is called, so that a refused range doesn't leave a new
    // calendar on the server.
    if (const QString problem = m_question.rangeProblem(asked.from, asked.to); !problem.isEmpty())
        return showStatus(problem);
    if (!makeNew)
        return startSync(calendar);
    setBusy(true);
    showStatus(u"Создаю календарь «%1»…"_s.arg(newCalendarName()));
    m_finder->create(newCalendarName());
}

void SyncDialog::created(bool ok, const QString &problem)
{
    setBusy(false);
    if (!ok)
        return showStatus(problem);
    // The new calendar takes the place of the choice that made it.
    const caldav::FoundCalendar &made = m_finder->calendars().first();
    // With the role off and an address set, the next press syncs to this calendar instead of
    // creating another one.
    m_calendars->setItemData(0, false, NewCalendarRole);
    m_calendars->setItemData(0, made.url.toString(QUrl::FullyEncoded));
    m_calendars->setItemText(0, u"%1 (%2)"_s.arg(made.name, made.url.path()));
    startSync(made.url);
}

// Reads the fields again instead of taking them from synchronize(). They were disabled while a
// calendar was being created, so they still hold what was checked there.
void SyncDialog::startSync(const QUrl &calendar)
{
    const ExportRequest asked = request();
    std::shared_ptr<const ics::Calendar> events;
    // Saving the settings and reading the timetable can both end in a UserError. The controls are
    // still on at this point, so showing the message is enough.
    try {
        const QUrl taskList(m_taskLists->currentData().toString());
        m_question.remember({caldav::shownAddress(QUrl::fromUserInput(m_server->text().trimmed())),
            m_user->text(), caldav::shownAddress(calendar), m_caFile->text().trimmed(),
            taskList.isEmpty() ? QString() : caldav::shownAddress(taskList)});
        events = std::make_shared<const ics::Calendar>(m_question.events(asked));
    } catch (const UserError &error) {
        return showStatus(error.message());
    }
    // The sync doesn't wait for the keyring: a password that can't be stored costs only a note.
    if (m_keyring && !m_password->text().isEmpty()) {
        ++m_keyringWaits;
        QPointer<SyncDialog> self(this);
        m_passwords.write(caldav::passwordKey(m_user->text(), calendar), m_password->text(),
            [self](const QString &problem) {
                if (!self)
                    return;
                --self->m_keyringWaits;
                self->showKeyringState(problem.isEmpty()
                        ? QString()
                        : u"Пароль не сохранён в связке ключей: %1."_s.arg(problem));
            });
        if (m_keyringWaits > 0)
            showKeyringState(u"Пароль сохраняется в связке ключей. Если она открыла своё окно (пароль связки "
                             u"или новая связка ключей), ответьте в нём; синхронизация идёт и без этого."_s);
    }
    setBusy(true);
    // A range of 0 to 0 shows a moving bar until the first progress report brings a total.
    m_progress->setRange(0, 0);
    showStatus(u"Синхронизация…"_s);
    const caldav::SyncTarget to = target(calendar);
    // Comes after target() has taken the confirmation over, so that it serves this start only and
    // later removals have to be confirmed anew.
    forgetConfirmation();
    try {
        m_sync->start(to, events, m_question.timetableId, {asked.from, asked.to}, m_question.written);
    } catch (const UserError &error) {
        // A sync that did not start is undone here: the controls come back on and the bar stops
        // moving.
        setBusy(false);
        m_progress->setRange(0, 1);
        return showStatus(error.message());
    }
    if (const QString notice = ics::unreadStartTimesMessage(events->unreadStartTimes()); !notice.isEmpty())
        showKeyringState(notice);
}

void SyncDialog::finished(bool ok, const QString &message)
{
    setBusy(false);
    // A maximum of 0 means that no total ever came and the bar would go on moving. A bar that has
    // a total keeps its last value.
    if (m_progress->maximum() == 0)
        m_progress->setRange(0, 1);
    // What another device changed goes into the timetable, done or not.
    QString notTaken;
    try {
        // The function may be unset. A failure to write the timetable is caught and kept as text,
        // because the outcome of the sync itself still has to be handled below.
        if (m_question.learnt)
            m_question.learnt(m_sync->takenBack(), m_sync->written());
    } catch (const UserError &error) {
        notTaken = u" Изменения с другого устройства не записаны в расписание: "_s + error.message();
    }
    // With 12 removals held back, for example, the flag is set, the next press passes it on
    // through target(), and startSync() clears it again. Changing the calendar or a date before
    // that press clears it too.
    if (!ok && m_sync->removalsHeldBack() > 0) {
        m_removalsConfirmed = true;
        m_start->setText(ConfirmText);
        return showStatus(message + u" Если так и задумано, нажмите «Удалить и синхронизировать»."_s);
    }
    showStatus((ok ? u"Готово: "_s + message + u'.' : message) + notTaken);
}

// Serves the button and the Escape key alike. While a sync runs, a press only cancels it and the
// window stays open to show the outcome; with no sync running it closes the dialog.
void SyncDialog::reject()
{
    if (m_sync->isRunning())
        return m_sync->cancel();
    QDialog::reject();
}

void SyncDialog::setBusy(bool busy)
{
    // The Close button is left out, since it is the way to stop a running sync. The list's type is
    // spelled out because the controls are of different classes.
    for (QWidget *control : std::initializer_list<QWidget *> {m_server, m_find, m_plainHttp, m_calendars,
             m_taskLists, m_user, m_password, m_caFile, m_from, m_to, m_length, m_reminder, m_start})
        control->setEnabled(!busy);
    m_buttons->button(QDialogButtonBox::Close)->setText(busy ? u"Отмена"_s : u"Закрыть"_s);
}

void SyncDialog::showStatus(const QString &text)
{
    showNote(m_status, text);
}

void SyncDialog::showKeyringState(const QString &text)
{
    showNote(m_keyringState, text);
}

// heightForWidth() gives the height the layout needs at the present width. The dialog only grows:
// a need of 400 at a height of 360 resizes it to 400, while a need of 300 changes nothing.
void SyncDialog::showNote(QLabel *label, const QString &text)
{
    label->setText(text);
    // A longer text wraps onto more lines: the dialog grows to show them whole.
    if (const int needed = heightForWidth(width()); needed > height())
        resize(width(), needed);
}

} // namespace zlv
