// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/importdialog/importdialog.h"

#include "importer/feedsource.h"
#include "storage/fileerror.h"
#include "ui/common/controlkit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

ImportDialog::ImportDialog(const ImportQuestion &question, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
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
    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName(u"SummaryText"_s);
    m_summary->setReadOnly(true);
    m_summary->setMinimumHeight(220);
    m_summary->setPlaceholderText(
        u"Вставьте адрес календаря группы (ссылку «добавить в календарь») или выберите файл .ics "
        u"и нажмите «Прочитать»."_s);
    m_buttons = makeOkCancelButtons(this);
    m_buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);

    auto *label = new QLabel(u"&Адрес календаря или файл iCalendar:"_s, this);
    label->setBuddy(m_source);
    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(m_browse);
    sourceRow->addWidget(m_read);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(sourceRow);
    layout->addWidget(m_summary, 1);
    layout->addWidget(m_buttons);

    connect(m_read, &QPushButton::clicked, this, &ImportDialog::read);
    connect(m_source, &QLineEdit::returnPressed, this, &ImportDialog::read);
    connect(m_browse, &QPushButton::clicked, this, &ImportDialog::browse);
    // A summary stands for the source it was read from.
    connect(m_source, &QLineEdit::textEdited, this, [this] {
        m_result.reset();
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    });
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_result)
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ImportDialog::~ImportDialog() = default; // a fetch still running is aborted with its object

void ImportDialog::browse()
{
    const QString path = m_dialogs.openFileName(
        this, {u"Календарь"_s, u"Календарь|*.ics;*.ical;*.ifb;*.icalendar"_s, m_source->text()});
    if (path.isEmpty())
        return;
    m_source->setText(path);
    read();
}

void ImportDialog::read()
{
    const QString source = m_source->text().trimmed();
    m_result.reset();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    if (source.isEmpty()) {
        showText(u"Укажите адрес календаря или файл .ics."_s, false);
        return;
    }
    if (const std::optional<QUrl> address = import::feedAddress(source)) {
        delete m_fetch;
        m_fetch = new import::FeedFetch(this);
        connect(m_fetch, &import::FeedFetch::finished, this, &ImportDialog::calendarArrived);
        showText(u"Загрузка календаря…"_s, true);
        m_fetch->start(*address);
        return;
    }
    try {
        calendarArrived(import::readSource(source), QString());
    } catch (const UserError &error) {
        calendarArrived({}, error.message());
    }
}

void ImportDialog::calendarArrived(const QByteArray &text, const QString &error)
{
    if (!error.isEmpty()) {
        showText(error, false);
        return;
    }
    try {
        import::Request request = m_question;
        request.source = text;
        m_result = import::importCalendar(request);
    } catch (const UserError &failure) {
        showText(failure.message(), false);
        return;
    }
    showText(m_result->summary.text()
            + u"\n\n«ОК» откроет редактор с этим расписанием; оно не сохранено, "
              u"пока вы не нажмёте там «Сохранить»."_s,
        false);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    m_buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void ImportDialog::showText(const QString &text, bool reading)
{
    m_summary->setPlainText(text);
    m_read->setEnabled(!reading);
    m_browse->setEnabled(!reading);
    m_source->setReadOnly(reading);
}

std::optional<ScheduleValues> askImport(QWidget *parent, const ImportQuestion &question, Dialogs &files)
{
    ImportDialog dialog(question, files, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.imported())
        return std::nullopt;
    return dialog.imported()->values;
}

} // namespace zlv
