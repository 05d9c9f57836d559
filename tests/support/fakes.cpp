// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <string>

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

void RecordingNotifier::notify(const DesktopNotification &notification, Delivered delivered)
{
    sent.append(notification);
    const bool shown = serviceAnswers;
    // The answer arrives from the event loop, never inside notify(), and keeps the serviceAnswers
    // value of the call. With m_answers as context, destroying the notifier drops pending answers,
    // so the captured this cannot dangle.
    QTimer::singleShot(0, &m_answers, [this, delivered = std::move(delivered), shown] {
        told.append(shown);
        delivered(shown);
    });
}

void ScriptedDialogs::askQuestion(QWidget *, const std::type_info &type, const void *question, void *answer)
{
    const auto found = m_scripts.find(std::type_index(type));
    // A script can exist with no answer, since onAsk() alone creates one. An always answer of
    // nullopt still has a value here: it means cancel every time.
    if (found == m_scripts.end() || (found->second.answers.isEmpty() && !found->second.always.has_value())) {
        ++unexpected;
        QTest::qFail((std::string("a dialog nobody expected: ") + type.name()).c_str(), __FILE__, __LINE__);
        return;
    }
    Script &script = found->second;
    // The copy is kept and act runs before the answer is picked, so act may still change the
    // queue.
    script.asked.append(script.copy(question));
    if (script.act)
        script.act(question);
    script.assign(script.answers.isEmpty() ? script.always : script.answers.dequeue(), answer);
}

Sandbox::Sandbox()
    : m_previousCurrent(QDir::currentPath())
    , m_previousConfig(
          qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? qgetenv("XDG_CONFIG_HOME") : QByteArray())
{
    QVERIFY(m_dir.isValid());
    // The path can only be set here: settings is declared before m_dir and so is built before the
    // folder exists.
    settings.setPath(settingsPath());
    QDir::setCurrent(m_dir.path());
    // What the program writes into the user's configuration (the session's
    // autostart entry) stays in the sandbox.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
}

Sandbox::~Sandbox()
{
    // This body runs before m_dir is destroyed, so the process has left the folder by the time it
    // is removed.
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
    // The index counts from zero and lines from one: index 0 is "v1".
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
