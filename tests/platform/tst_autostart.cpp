// SPDX-License-Identifier: GPL-3.0-or-later
// The session's autostart entry: written where the desktop looks for it,
// valid, starting this program in the notification area, and removed again.

#include "model/usererror.h"
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Drives the autostart functions against real files, with XDG_CONFIG_HOME pointed at a temporary
// folder so that the user's own entries stay untouched. The tests share that folder and run in the
// order declared, so each has to leave the entry switched off for the next. The first one also
// needs desktop-file-validate on the machine.
class AutostartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void turnOn_writesAValidEntry_turnOff_removesIt_data();
    void turnOn_writesAValidEntry_turnOff_removesIt();
    void hiddenEntry_isOff();
    void unwritableFolder_isReported();

private:
    QTemporaryDir m_config;
};

// Qt Test calls this before the other tests, so the variable is set before the first entry path is
// looked up.
void AutostartTest::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void AutostartTest::turnOn_writesAValidEntry_turnOff_removesIt_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec"); // as the entry writes it
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << u"/home/student/.local/lib/zelovarika/zelovarika"_s
                           << u"\"/home/student/.local/lib/zelovarika/zelovarika\" --minimized"_s
                           << u"/home/student"_s;
    // Exec is escaped twice, once as a quoted argument and once as a string value: a quote ends up
    // behind two backslashes, and one backslash becomes four. The folder goes into Path, which is
    // no quoted argument, so its backslash is only doubled.
    QTest::newRow("blanks, quotes, dollars and backslashes")
        << u"/home/Мой диск/a\"b$c`d\\e/zelovarika"_s
        << u"\"/home/Мой диск/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/zelovarika\" --minimized"_s
        << u"/home/Мой диск/x\\y"_s;
}

void AutostartTest::turnOn_writesAValidEntry_turnOff_removesIt()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QFETCH(QString, folder);
    const QString path = m_config.filePath(u"autostart/io.github.zelovarika.Zelovarika.desktop"_s);
    QCOMPARE(autostart::entryPath(), path);
    // Also proves that the row before cleaned up after itself.
    QVERIFY(!autostart::isOn());

    autostart::turnOn(program, folder);
    QVERIFY(autostart::isOn());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QVERIFY(lines.contains(u"[Desktop Entry]"_s));
    QVERIFY(lines.contains(u"Type=Application"_s));
    QVERIFY2(lines.contains(u"Exec="_s + exec), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"Path="_s + QString(folder).replace(u"\\"_s, u"\\\\"_s)));
    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {path});
    // This is false as well when the tool cannot be started, hence the message.
    QVERIFY2(validate.waitForFinished(), "desktop-file-validate is needed");
    // Exit code 0 is not enough: a mere remark on the output fails the row too.
    QVERIFY2(validate.exitCode() == 0 && validate.readAllStandardOutput().trimmed().isEmpty(),
        validate.readAllStandardOutput().constData());

    autostart::turnOff();
    QVERIFY(!QFile::exists(path));
    QVERIFY(!autostart::isOn());
    autostart::turnOff(); // nothing to remove is no failure
}

void AutostartTest::hiddenEntry_isOff()
{
    autostart::turnOn(u"/usr/bin/zelovarika"_s, u"/tmp"_s);
    QFile file(autostart::entryPath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    // The file is still there, so isOn() has to read the key; looking for the file alone would
    // answer true.
    QVERIFY(!autostart::isOn());
    autostart::turnOn(u"/usr/bin/zelovarika"_s, u"/tmp"_s); // switched on again: rewritten whole
    QVERIFY(autostart::isOn());
    autostart::turnOff();
}

void AutostartTest::unwritableFolder_isReported()
{
    // A file where the autostart folder should be.
    QVERIFY(QDir(m_config.filePath(u"autostart"_s)).removeRecursively());
    // A plain file in the folder's place stops even root, whom a read-only folder would let
    // through.
    QFile blocker(m_config.filePath(u"autostart"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(UserError, autostart::turnOn(u"/usr/bin/zelovarika"_s, u"/tmp"_s));
    // After the failure the state must read as off, without a second exception.
    QVERIFY(!autostart::isOn());
    QVERIFY(blocker.remove());
}

QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
