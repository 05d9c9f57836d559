// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/importdialog/importdialog.h"

#include "domain/weekparity.h"
#include "importer/feedsource.h"
#include "storage/fileerror.h"
#include "ui/common/controlkit.h"
#include "ui/common/errorbox.h"

#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

ImportDialog::ImportDialog(
    const ImportQuestion &question, Dialogs &dialogs, QWidget *parent, Importer importer)
    : QDialog(parent)
    , m_asked(question)
    , m_dialogs(dialogs)
    , m_services {nullptr, nullptr, &dialogs, nullptr, nullptr}
    , m_importer(std::move(importer))
{
    m_question.calendar = question.calendar;
    m_question.currentStartTimes = question.startTimes;
    setObjectName(u"ImportDialog"_s);
    setWindowTitle(u"Импорт из календаря"_s);

    m_source = new QLineEdit(this);
    m_source->setObjectName(u"SourceEdit"_s);
    m_source->setPlaceholderText(u"https://… или webcal://…"_s);
    m_source->setMinimumWidth(420);
    m_browse = new QPushButton(u"&Файл…"_s, this);
    m_browse->setObjectName(u"BrowseButton"_s);
    m_read = new QPushButton(u"&Прочитать"_s, this);
    m_read->setObjectName(u"ReadButton"_s);
    m_read->setDefault(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ImportProgress"_s);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName(u"SummaryText"_s);
    m_summary->setReadOnly(true);
    m_summary->setMinimumHeight(220);
    m_summary->setPlaceholderText(
        u"Вставьте адрес календаря группы (ссылку «добавить в календарь») или выберите файл .ics "
        u"и нажмите «Прочитать»."_s);
    m_buttons = makeOkCancelButtons(this);
    m_save = m_buttons->button(QDialogButtonBox::Ok);
    m_save->setObjectName(u"SaveButton"_s);
    m_save->setText(u"&Сохранить…"_s);
    m_save->setAutoDefault(false);
    m_save->setEnabled(false);
    // The offers come and go beside the box, which would show its buttons again.
    m_open = new QPushButton(u"Открыть это &расписание"_s, this);
    m_open->setObjectName(u"OpenButton"_s);
    m_open->setAutoDefault(false);
    m_open->hide();
    m_weeks = new QPushButton(u"&Чётность недель по календарю"_s, this);
    m_weeks->setObjectName(u"WeekTypeButton"_s);
    m_weeks->setAutoDefault(false);
    m_weeks->hide();

    auto *label = new QLabel(u"&Адрес календаря или файл iCalendar:"_s, this);
    label->setBuddy(m_source);
    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(m_browse);
    sourceRow->addWidget(m_read);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(sourceRow);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_weeks);
    buttonRow->addWidget(m_open);
    buttonRow->addWidget(m_buttons, 1);
    layout->addLayout(buttonRow);

    connect(m_read, &QPushButton::clicked, this, &ImportDialog::read);
    connect(m_source, &QLineEdit::returnPressed, this, &ImportDialog::read);
    connect(m_browse, &QPushButton::clicked, this, &ImportDialog::browse);
    // A summary stands for the source it was read from.
    connect(m_source, &QLineEdit::textEdited, this, &ImportDialog::dropResult);
    connectHandler(m_services, this, m_save, &QPushButton::clicked, &ImportDialog::save);
    connectHandler(m_services, this, m_open, &QPushButton::clicked, &ImportDialog::openSaved);
    connectHandler(m_services, this, m_weeks, &QPushButton::clicked, &ImportDialog::takeFeedWeeks);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ImportDialog::reject);
}

// A fetch still running is aborted with its object; a worker still running
// finishes on its own copies, and its result goes nowhere.
ImportDialog::~ImportDialog()
{
    stopReading();
}

void ImportDialog::browse()
{
    const QString path = m_dialogs.openFileName(
        this, {u"Календарь"_s, u"Календарь|*.ics;*.ical;*.ifb;*.icalendar"_s, m_source->text()});
    // With no path chosen, the field and an earlier result stay as they are.
    if (path.isEmpty())
        return;
    m_source->setText(path);
    read();
}

bool ImportDialog::isReading() const
{
    return m_fetch || m_import;
}

void ImportDialog::read()
{
    stopReading();
    const QString source = m_source->text().trimmed();
    dropResult();
    m_notice.clear();
    if (source.isEmpty()) {
        showText(u"Укажите адрес календаря или файл .ics."_s, false);
        return;
    }
    if (const std::optional<QUrl> address = import::feedAddress(source)) {
        // Network objects live on the thread that made them: the fetch runs
        // here, in Qt's own network thread, and only the import goes to a worker.
        m_fetch = new import::FeedFetch(this);
        connect(m_fetch, &import::FeedFetch::progress, this, [this](qint64 received, qint64 total) {
            const bool known = total > 0 && received <= total;
            m_progress->setRange(0, known ? 1000 : 0);
            if (known)
                m_progress->setValue(int(received * 1000 / total));
        });
        connect(m_fetch, &import::FeedFetch::finished, this, &ImportDialog::calendarArrived);
        showText(u"Загрузка календаря…"_s, true);
        m_fetch->start(*address);
        return;
    }
    startImport(source, {});
}

void ImportDialog::calendarArrived(const QByteArray &text, const QString &error)
{
    m_fetch->deleteLater();
    m_fetch = nullptr;
    if (!error.isEmpty()) {
        showText(error, false);
        return;
    }
    startImport({}, text);
}

// Reads the file at path, unless the text came already, and builds the
// timetable from it on a worker thread. The calendar import is plain code
// on its own data; what it shares (the calendar library's zone table, the
// code page's converters) is guarded or kept per thread.
void ImportDialog::startImport(const QString &path, const QByteArray &text)
{
    import::Request request = m_question;
    request.source = text;
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    m_stopped = stopped;
    m_import = new QFutureWatcher<Outcome>(this);
    connect(m_import, &QFutureWatcher<Outcome>::finished, this, [this, watcher = m_import] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        m_import = nullptr;
        importDone(outcome);
    });
    m_import->setFuture(QtConcurrent::run([request, path, stopped, importer = m_importer]() mutable {
        Outcome outcome;
        try {
            if (!path.isEmpty())
                request.source = import::readSource(path, import::FeedReader());
            if (!*stopped)
                outcome.result = importer(request);
            outcome.source = request.source;
        } catch (...) {
            outcome.error = describeFailure(std::current_exception());
        }
        return outcome;
    }));
    m_progress->setRange(0, 0);
    showText(u"Чтение календаря…"_s, true);
}

void ImportDialog::importDone(const Outcome &outcome)
{
    if (!outcome.result) {
        showText(outcome.error, false);
        return;
    }
    m_result = outcome.result;
    m_sourceText = outcome.source;
    showText(m_notice + m_result->summary.text()
            + u"\n\n«Сохранить…» запишет это расписание в новый файл, с неделями занятий, "
              u"преподавателями и изменениями на отдельные даты; после этого его можно открыть."_s,
        false);
    m_weeks->setVisible(m_result->summary.feedWeeks.isSet() && m_asked.setWeeks);
    m_save->setEnabled(true);
    m_save->setFocus();
}

void ImportDialog::dropResult()
{
    m_result.reset();
    m_sourceText.clear();
    m_savedPath.clear();
    m_save->setEnabled(false);
    m_open->hide();
    m_weeks->hide();
}

void ImportDialog::save()
{
    if (!m_result || !m_asked.save)
        return;
    const QString path = m_dialogs.saveFileName(this,
        {u"Сохранить расписание"_s, u"Расписание|*.zlv"_s,
            m_savedPath.isEmpty() ? m_asked.offeredPath : m_savedPath});
    if (path.isEmpty())
        return;
    m_asked.save(path, *m_result);
    m_savedPath = path;
    m_summary->appendPlainText(u"\nСохранено в «%1»."_s.arg(path));
    // Nothing is left to cancel once the file is written.
    m_buttons->button(QDialogButtonBox::Cancel)->setText(u"Закрыть"_s);
    m_open->setVisible(bool(m_asked.open));
    m_open->setFocus();
}

void ImportDialog::openSaved()
{
    if (m_savedPath.isEmpty() || !m_asked.open)
        return;
    m_asked.open(m_savedPath);
    accept();
}

// The lessons go into the two weeks by the week type: read again by the
// one just set, so that what is saved is what the window will show.
void ImportDialog::takeFeedWeeks()
{
    if (!m_result || !m_result->summary.feedWeeks.isSet() || !m_asked.setWeeks)
        return;
    const WeekAnchor weeks = m_result->summary.feedWeeks;
    m_asked.setWeeks(weeks);
    m_question.calendar.anchor = weeks;
    m_notice = u"Чётность недель установлена по календарю: неделя с %1 — %2.\n\n"_s.arg(
        import::summaryDate(weeks.monday), QString::fromUtf16(parityWord(weeks.parity)));
    const QByteArray source = m_sourceText;
    dropResult();
    startImport({}, source);
}

void ImportDialog::reject()
{
    if (!isReading())
        return QDialog::reject();
    stopReading();
    showText(u"Чтение календаря отменено."_s, false);
}

// The fetch is aborted; the worker cannot be stopped midway, so it is let
// go: it finishes on its own copies and nothing hears of its result.
void ImportDialog::stopReading()
{
    if (m_stopped)
        *m_stopped = true;
    m_stopped.reset();
    delete m_fetch;
    m_fetch = nullptr;
    if (m_import) {
        m_import->disconnect(this);
        m_import->deleteLater();
        m_import = nullptr;
    }
}

void ImportDialog::showText(const QString &text, bool reading)
{
    m_summary->setPlainText(text);
    m_progress->setVisible(reading);
    m_read->setEnabled(!reading);
    m_browse->setEnabled(!reading);
    m_source->setReadOnly(reading);
}

std::optional<Shown> askImport(QWidget *parent, const ImportQuestion &question, Dialogs &dialogs)
{
    ImportDialog dialog(question, dialogs, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Shown {};
}

} // namespace zlv
