// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/timetabledocument.h"
#include "domain/timesource.h"
#include "platform/notifier.h"
#include "storage/settingslocation.h"
#include "ui/common/dialogs.h"
#include "ui/common/services.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zlv::test {

class FixedTimeSource final : public TimeSource
{
public:
    explicit FixedTimeSource(QDateTime at = QDateTime(QDate(2024, 1, 3), QTime(9, 5, 7)))
        : m_now(std::move(at))
    { }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &at) { m_now = at; }

private:
    QDateTime m_now;
};

class FixedSettingsLocation final : public SettingsLocation
{
public:
    explicit FixedSettingsLocation(QString path)
        : m_path(std::move(path))
    { }
    // Asked once for each read of the file and each write.
    QString settingsFilePath() const override
    {
        ++asked;
        return m_path;
    }
    void setPath(const QString &path) { m_path = path; }
    mutable int asked = 0;

private:
    QString m_path;
};

// Answers dialogs from queues; an unexpected dialog counts as cancelled and
// is recorded so that the test can fail on it.
class ScriptedDialogs final : public Dialogs
{
public:
    QQueue<QString> openAnswers;
    QQueue<QString> saveAnswers;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    QStringList errors; // texts of the error boxes shown
    QStringList errorCaptions;
    QQueue<std::optional<int>> lessonLengthAnswers;
    QList<int> lessonLengthsOffered;
    QStringList warnings; // texts of the warning boxes shown
    int unexpected = 0;

    QQueue<std::optional<ExportRequest>> exportAnswers; // nullopt: cancelled
    QList<ExportQuestion> exportQuestions;
    QQueue<std::optional<WeekAnchor>> anchorAnswers;
    QList<WeekAnchor> anchorQuestions; // the stored choice each dialog opened on
    QQueue<std::optional<QList<StoredReplacement>>> replacementAnswers;
    QList<ReplacementsQuestion> replacementQuestions;
    QQueue<std::optional<TermDates>> termAnswers;
    QList<TermDates> termQuestions; // the stored term each dialog opened on
    QQueue<std::optional<ScheduleValues>> importAnswers; // nullopt: cancelled
    QList<ImportQuestion> importQuestions;
    QList<SyncQuestion> syncQuestions;
    int printPreviews = 0;
    // When set, each print preview paints its pages into this PDF file.
    QString printPreviewPdf;

    QString openFileName(QWidget *, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *, const FileDialogRequest &request) override;
    void showError(QWidget *, const QString &caption, const QString &text) override;
    void showWarning(QWidget *, const QString &, const QString &text) override { warnings.append(text); }
    std::optional<ExportRequest> askExport(QWidget *, const ExportQuestion &question) override;
    std::optional<ScheduleValues> askImport(QWidget *, const ImportQuestion &question) override;
    void showSync(QWidget *, const SyncQuestion &question) override { syncQuestions.append(question); }
    std::optional<WeekAnchor> askWeekAnchor(
        QWidget *, const WeekAnchor &current, const QDate &today) override;
    std::optional<QList<StoredReplacement>> editReplacements(
        QWidget *, const ReplacementsQuestion &question) override;
    std::optional<TermDates> askTermDates(QWidget *, const TermDates &current, const QDate &today) override;
    void showPrintPreview(QWidget *, const QPageLayout &page, const PagePainter &paint) override;
    std::optional<int> lessonLength(QWidget *, int minutes) override;
};

// Keeps what would have gone to the desktop and answers later, as the
// service would: shown, or no service.
class RecordingNotifier final : public Notifier
{
public:
    bool serviceAnswers = true;
    QList<DesktopNotification> sent;
    QList<bool> told; // what the callers were told, in order

    void notify(const DesktopNotification &notification, Delivered delivered) override;

private:
    QObject m_answers; // answers still to come go with the notifier
};

// A temporary folder standing in for the program's folder and the current
// folder, with fake services pointing into it.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("zlv1.ini")); }
    QByteArray read(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;

    FixedTimeSource time;
    FixedSettingsLocation settings {QString()};
    ScriptedDialogs dialogs;
    RecordingNotifier notifier;
    TimetableDocument timetable {settings};
    Services services() { return {&time, &settings, &dialogs, &notifier, &timetable}; }

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    QByteArray m_previousConfig; // null when XDG_CONFIG_HOME was not set
};

// 222 CR LF lines "v1" .. "v222": every value tells its line.
QByteArray numberedScheduleFile();

// The subject of a lesson in numberedScheduleFile(): "v" and its line.
QString numberedSubject(int parity, int day, int lesson);

} // namespace zlv::test
