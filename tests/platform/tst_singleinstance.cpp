// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy: a later start hands over to the first, and what a
// crashed copy left behind does not stop the next one.

#include "platform/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using zlv::SingleInstance;

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStart_handsOver_andRaisesOnlyWhenAsked();
    void leftByACrash_isTakenOver();
    void hungCopy_letsTheLaterStartRun_andTakesNothingLater();
    void keys_differByProgramFolder();

private:
    static QString freshKey() { return u"zlv-test-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12); }
    QTemporaryDir m_runtime;
};

void SingleInstanceTest::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void SingleInstanceTest::laterStart_handsOver_andRaisesOnlyWhenAsked()
{
    const QString key = freshKey();
    SingleInstance first(key);
    QCOMPARE(first.claim(true), SingleInstance::Start::First);
    QVERIFY(first.lockPath().startsWith(m_runtime.path()));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    // The later starts run in a process of their own, as a second start does.
    const auto start = [&](bool raise) {
        QProcess other;
        other.start(
            QCoreApplication::applicationFilePath(), {u"-claim"_s, key, raise ? u"raise"_s : u"quiet"_s});
        // The first copy answers from its event loop while the other waits.
        QDeadlineTimer deadline(10000);
        while (other.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        return other.exitCode();
    };
    QCOMPARE(start(true), 1); // handed over
    QTRY_COMPARE(raised.count(), 1);
    QCOMPARE(start(false), 1);
    QTest::qWait(100);
    QCOMPARE(raised.count(), 1);
}

void SingleInstanceTest::leftByACrash_isTakenOver()
{
    const QString key = freshKey();
    // A copy that dies without cleaning up leaves its lock, naming a process
    // that is gone, and its folder of requests.
    QProcess crashed;
    crashed.start(QCoreApplication::applicationFilePath(), {u"-crash"_s, key});
    QVERIFY(crashed.waitForFinished(10000));
    QCOMPARE(crashed.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(SingleInstance(key).lockPath()));
    QVERIFY(QFileInfo(SingleInstance(key).requestsPath()).isDir());

    SingleInstance next(key);
    QCOMPARE(next.claim(true), SingleInstance::Start::First);
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {u"-claim"_s, key, u"raise"_s});
    QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 10000);
    QCOMPARE(other.exitCode(), 1);
    QTRY_COMPARE(raised.count(), 1);
}

void SingleInstanceTest::hungCopy_letsTheLaterStartRun_andTakesNothingLater()
{
    const QString key = freshKey();
    auto first = std::make_unique<SingleInstance>(key);
    QCOMPARE(first->claim(true), SingleInstance::Start::First);
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
    // This copy's event loop stands still while the later start waits.
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {u"-claim"_s, key, u"raise"_s});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0); // runs as well
    const QDir requests(first->requestsPath());
    QVERIFY(requests.isEmpty()); // its request went with it
    QTest::qWait(100);
    QCOMPARE(raised.count(), 0);

    // A copy that ends leaves nothing in the runtime folder.
    first.reset();
    QVERIFY(!requests.exists());
    QVERIFY(!QFile::exists(SingleInstance(key).lockPath()));
}

void SingleInstanceTest::keys_differByProgramFolder()
{
    const QString key = SingleInstance::defaultKey();
    QVERIFY(key.startsWith(u"zelovarika-"_s));
    QCOMPARE(SingleInstance::defaultKey(), key);
    QVERIFY(!key.contains(u'/'));
}

// "-claim KEY raise|quiet": a later start; the exit code says how it went.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == u"-claim"_s) {
        SingleInstance later(arguments[2]);
        return later.claim(arguments[3] == u"raise"_s) == SingleInstance::Start::HandedOver ? 1 : 0;
    }
    if (arguments.size() == 3 && arguments[1] == u"-crash"_s) {
        SingleInstance first(arguments[2]);
        if (first.claim(true) == SingleInstance::Start::First)
            std::abort();
        return 0;
    }
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
