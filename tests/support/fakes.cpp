// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakes.h"
#include "exporters/calendarexport.h"

#include "model/lesson.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace zlv::test {

QString ScriptedDialogs::openFileName(QWidget *, const FileDialogRequest &request)
{
    openRequests.append(request);
    if (openAnswers.isEmpty()) {
        ++unexpected;
        return QString();
    }
    return openAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(QWidget *, const FileDialogRequest &request)
{
    saveRequests.append(request);
    if (saveAnswers.isEmpty()) {
        ++unexpected;
        return QString();
    }
    return saveAnswers.dequeue();
}

void ScriptedDialogs::showError(QWidget *, const QString &caption, const QString &text)
{
    errorCaptions.append(caption);
    errors.append(text);
}

std::optional<int> ScriptedDialogs::lessonLength(QWidget *, int minutes)
{
    lessonLengthsOffered.append(minutes);
    if (lessonLengthAnswers.isEmpty()) {
        ++unexpected;
        return std::nullopt;
    }
    return lessonLengthAnswers.dequeue();
}

void RecordingNotifier::notify(const DesktopNotification &notification, Delivered delivered)
{
    sent.append(notification);
    const bool shown = serviceAnswers;
    QTimer::singleShot(0, &m_answers, [this, delivered = std::move(delivered), shown] {
        told.append(shown);
        delivered(shown);
    });
}

namespace {

template<typename Answer>
std::optional<Answer> nextAnswer(QQueue<std::optional<Answer>> &answers, int &unexpected)
{
    if (answers.isEmpty()) {
        ++unexpected;
        return std::nullopt;
    }
    return answers.dequeue();
}

} // namespace

std::optional<ExportRequest> ScriptedDialogs::askExport(QWidget *, const ExportQuestion &question)
{
    exportQuestions.append(question);
    return nextAnswer(exportAnswers, unexpected);
}

std::optional<WeekAnchor> ScriptedDialogs::askWeekAnchor(QWidget *, const WeekAnchor &current, const QDate &)
{
    anchorQuestions.append(current);
    return nextAnswer(anchorAnswers, unexpected);
}

std::optional<QList<StoredReplacement>> ScriptedDialogs::editReplacements(
    QWidget *, const ReplacementsQuestion &question)
{
    replacementQuestions.append(question);
    return nextAnswer(replacementAnswers, unexpected);
}

std::optional<TermDates> ScriptedDialogs::askTermDates(QWidget *, const TermDates &current, const QDate &)
{
    termQuestions.append(current);
    return nextAnswer(termAnswers, unexpected);
}

std::optional<ScheduleValues> ScriptedDialogs::askImport(QWidget *, const ImportQuestion &question)
{
    importQuestions.append(question);
    return nextAnswer(importAnswers, unexpected);
}

void ScriptedDialogs::showPrintPreview(QWidget *, const QPageLayout &page, const PagePainter &paint)
{
    ++printPreviews;
    if (printPreviewPdf.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printPreviewPdf);
    printer.setPageLayout(page);
    paint(&printer);
}

Sandbox::Sandbox()
    : m_previousCurrent(QDir::currentPath())
    , m_previousConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? qgetenv("XDG_CONFIG_HOME") : QByteArray())
{
    QVERIFY(m_dir.isValid());
    settings.setPath(settingsPath());
    QDir::setCurrent(m_dir.path());
    // What the program writes into the user's configuration (the session's
    // autostart entry) stays in the sandbox.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
}

Sandbox::~Sandbox()
{
    QDir::setCurrent(m_previousCurrent);
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

QByteArray Sandbox::read(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void Sandbox::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString numberedSubject(int parity, int day, int lesson)
{
    return u'v' + QString::number(lessonValueIndex(parity, day, lesson, Field::Subject) + 1);
}

QByteArray numberedScheduleFile()
{
    QByteArray bytes;
    for (int i = 1; i <= 222; ++i)
        bytes += "v" + QByteArray::number(i) + "\r\n";
    return bytes;
}

} // namespace zlv::test
