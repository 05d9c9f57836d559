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

#include <any>
#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>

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

// Answers dialogs from queues. A feature's dialog answers what was queued
// for its question's type; a dialog that nobody expected fails the test
// (and counts as cancelled). File dialogs with nothing queued are counted.
class ScriptedDialogs final : public Dialogs
{
public:
    QQueue<QString> openAnswers;
    QQueue<QString> saveAnswers;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    QStringList errors; // texts of the error boxes shown
    QStringList errorCaptions;
    QStringList warnings; // texts of the warning boxes shown
    int unexpected = 0;

    // The next dialog for a Question answers this (nothing: cancelled).
    template<typename Question> void answer(std::optional<typename Question::Answer> next)
    {
        typed<Question>().answers.enqueue(std::any(std::move(next)));
    }
    // Each dialog for a Question answers this once its queue is empty.
    template<typename Question> void alwaysAnswer(std::optional<typename Question::Answer> every)
    {
        typed<Question>().always = std::any(std::move(every));
    }
    // What each dialog for a Question was asked, in order.
    template<typename Question> QList<Question> asked() const
    {
        QList<Question> questions;
        if (const auto found = m_scripts.find(std::type_index(typeid(Question))); found != m_scripts.end())
            for (const std::any &question : found->second.asked)
                questions.append(std::any_cast<const Question &>(question));
        return questions;
    }
    // Runs act on each Question asked, before it is answered.
    template<typename Question> void onAsk(std::function<void(const Question &)> act)
    {
        typed<Question>().act
            = [act = std::move(act)](const void *question) { act(*static_cast<const Question *>(question)); };
    }

    QString openFileName(QWidget *, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *, const FileDialogRequest &request) override;
    void showError(QWidget *, const QString &caption, const QString &text) override;
    void showWarning(QWidget *, const QString &, const QString &text) override { warnings.append(text); }

protected:
    void askQuestion(
        QWidget *parent, const std::type_info &type, const void *question, void *answer) override;

private:
    struct Script
    {
        QQueue<std::any> answers; // each a std::optional of the question's Answer
        std::any always;
        QList<std::any> asked;
        std::function<std::any(const void *question)> copy;
        std::function<void(const std::any &from, void *answer)> assign;
        std::function<void(const void *question)> act;
    };
    // The script of a Question, which knows how to keep one and answer it.
    template<typename Question> Script &typed()
    {
        using Answer = std::optional<typename Question::Answer>;
        Script &script = m_scripts[std::type_index(typeid(Question))];
        script.copy = [](const void *question) { return std::any(*static_cast<const Question *>(question)); };
        script.assign = [](const std::any &from, void *answer) {
            *static_cast<Answer *>(answer) = std::any_cast<const Answer &>(from);
        };
        return script;
    }

    std::unordered_map<std::type_index, Script> m_scripts;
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
