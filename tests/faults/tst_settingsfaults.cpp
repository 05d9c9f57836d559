// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settingsfile.h"
#include "support/fakes.h"

#include "model/usererror.h"

#include <QLockFile>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Bytes no settings file was ever meant to hold, the same on every run.
QByteArray garbage(qsizetype size, quint32 seed)
{
    // A generator with a fixed seed gives the same bytes each time, so a failure can be repeated.
    QRandomGenerator random(seed);
    // Left unfilled, because the loop below sets every byte. The bound of 256 is exclusive, giving
    // 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

class SettingsFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFile_readsByTheRules_data();
    void damagedFile_readsByTheRules();
    void badNumber_givesDefault_data();
    void badNumber_givesDefault();
    void writeBack_keepsEveryOtherByte_data();
    void writeBack_keepsEveryOtherByte();
    void twoProgramsWriting_loseNoWrite();
    void lock_staleIsTakenOver_heldIsTheWriteError();
};

void SettingsFaultsTest::twoProgramsWriting_loseNoWrite()
{
    // Two processes, each adding keys of its own and counting in one key of
    // its own: at the end every key is there and each count is the last.
    constexpr int kWrites = 200;
    test::Sandbox box;
    const QString path = box.settingsPath();
    // Written before the children start; the last checks read it back to see that 800 writes by
    // others left it alone.
    SettingsFile(path).WriteString(u"options"_s, u"par"_s, u"6"_s);
    QList<pid_t> children;
    for (const char16_t *name : {u"a", u"b"}) {
        // Both children are started before either is waited for, so that their writes overlap.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const QString prefix = QString::fromUtf16(name);
            // No exception may leave the child, or it would go on as a second copy of the test
            // program. It becomes exit code 1, which the parent reports as a failed write.
            try {
                for (int i = 0; i < kWrites; ++i) {
                    // A new SettingsFile for each write, as separate runs would have. One child
                    // writes a0 to a199, the other b0 to b199, so no key is shared and any that is
                    // missing was lost.
                    SettingsFile(path).WriteString(
                        u"keys"_s, prefix + QString::number(i), QString::number(i));
                    SettingsFile(path).WriteInteger(u"counts"_s, prefix, i);
                    usleep(1000); // a program writes between a student's actions, far less often
                }
            } catch (...) {
                _exit(1);
            }
            // Leaves at once, without running destructors on the child's copies of the test's
            // objects, box among them.
            _exit(0);
        }
        children.append(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a write failed");
    }

    const SettingsFile settings(path);
    // Counts the keys that are missing or wrong. The default of -1 equals no index, so a missing
    // key cannot pass for a written one.
    int lost = 0;
    for (const QString &prefix : {u"a"_s, u"b"_s}) {
        for (int i = 0; i < kWrites; ++i)
            lost += settings.ReadInteger(u"keys"_s, prefix + QString::number(i), -1) == i ? 0 : 1;
        // The loop ends at 199, so a smaller number would mean that an older state of the file was
        // written over a newer one.
        QCOMPARE(settings.ReadInteger(u"counts"_s, prefix, -1), kWrites - 1);
    }
    QCOMPARE(lost, 0);
    QCOMPARE(settings.ReadInteger(u"options"_s, u"par"_s, 0), 6);
    // The last writer must have let go of the lock, which removes its file.
    QVERIFY(!QFile::exists(path + u".lock"_s));
}

void SettingsFaultsTest::lock_staleIsTakenOver_heldIsTheWriteError()
{
    test::Sandbox box;
    const QString path = box.settingsPath();
    const QString lockPath = path + u".lock"_s;

    // A program that died holding the lock leaves its file behind.
    const pid_t dead = fork();
    QVERIFY(dead >= 0);
    if (dead == 0) {
        QLockFile lock(lockPath);
        // The exit code is worked out first, which takes the lock; _exit then skips the destructor
        // of lock, so the file stays behind.
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Also needed for the takeover: until it is waited for, an ended child keeps its process id
    // and would still seem to exist.
    QCOMPARE(waitpid(dead, &status, 0), dead);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(lockPath));
    SettingsFile(path).WriteString(u"options"_s, u"par"_s, u"3"_s);
    QCOMPARE(box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=3\r\n"));

    // A program that holds it and never lets go: the write gives up in a few seconds.
    int ready[2];
    // The child reports through the pipe that it has tried the lock, so the parent cannot start
    // its write too early.
    QCOMPARE(pipe(ready), 0);
    const pid_t holder = fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        QLockFile lock(lockPath);
        const char mark = lock.tryLock(0) ? 'y' : 'n';
        if (::write(ready[1], &mark, 1) != 1)
            _exit(1);
        // Keeps the process and its lock object alive until the parent kills it, so the lock
        // belongs to a living owner and is not stale.
        pause();
        _exit(0);
    }
    char mark = 0;
    // Waits here until the child has sent its mark.
    QCOMPARE(::read(ready[0], &mark, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    QString error;
    // The message is kept and compared later, because a failing QCOMPARE leaves the function at
    // once and the holder would stay behind, still paused.
    try {
        SettingsFile(path).WriteString(u"options"_s, u"par"_s, u"4"_s);
    } catch (const UserError &e) {
        error = e.message();
    }
    ::kill(holder, SIGKILL);
    QCOMPARE(waitpid(holder, &status, 0), holder);
    QCOMPARE(mark, 'y');
    QCOMPARE(error, u"Unable to write to "_s + path);
    // The write that was given up must leave the earlier value, not a half-written file.
    QCOMPARE(box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=3\r\n"));
}

void SettingsFaultsTest::damagedFile_readsByTheRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fname"); // ReadString("options", "Fname", "zlv.zlv")
    QTest::addColumn<int>("par"); // ReadInteger("options", "par", 6)

    const QByteArray noise = garbage(64 * 1024, 1);
    QTest::newRow("binary garbage") << noise << u"zlv.zlv"_s << 6;
    // The line breaks around the section keep the noise from joining its first and last lines.
    QTest::newRow("garbage around the section")
        << noise + "\r\n[options]\r\npar=3\r\nFname=x.zlv\r\n" + noise << u"x.zlv"_s << 3;
    // The length is given because the text holds NUL bytes, at the first of which it would
    // otherwise end. The NUL stays inside Fname, while as a value for par it is no number and
    // gives the default.
    QTest::newRow("NUL bytes in the value")
        << QByteArray("[options]\r\nFname=a\0b\r\npar=\0\r\n", 28) << u"a\0b"_s << 6;
    // Names match whatever their case, so PAR repeats par; the earlier line wins.
    QTest::newRow("duplicate keys: the first counts")
        << QByteArray("[options]\r\npar=2\r\nPAR=5\r\nFname=one\r\nfname=two\r\n") << u"one"_s << 2;
    // The second section is not read even for a key that the first lacks: Fname gives its default,
    // not "late".
    QTest::newRow("duplicate sections: the first counts")
        << QByteArray("[options]\r\npar=2\r\n[OPTIONS]\r\npar=4\r\nFname=late\r\n") << u"zlv.zlv"_s << 2;
    QTest::newRow("100 000-character Fname is cut to 2047")
        << "[options]\r\nFname=" + QByteArray(100'000, 'q') + "\r\n"
        << QString(2047, u'q') << 6;
    // The quotes are taken off and do not count towards the 2047 characters.
    QTest::newRow("quoted 100 000-character Fname") << "[options]\r\nFname=\"" + QByteArray(100'000, 'q')
            + "\"\r\n" << QString(2047, u'q') << 6;
    // The long line is passed over as a whole, and the key after it is still found.
    QTest::newRow("100 000-character line without an equals sign")
        << "[options]\r\n" + QByteArray(100'000, 'k') + "\r\npar=1\r\n"
        << u"zlv.zlv"_s << 1;
    // The name counts as a section even without its closing bracket.
    QTest::newRow("section header never closed") << QByteArray("[options\r\npar=5\r\n") << u"zlv.zlv"_s << 5;
    // The lone CR closes the first header, so that section counts and the later one with par=4
    // does not.
    QTest::newRow("CR alone ends a line")
        << QByteArray("[options]\rpar=5\r\n[options]\r\npar=4\r\n") << u"zlv.zlv"_s << 5;
}

void SettingsFaultsTest::damagedFile_readsByTheRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, fname);
    QFETCH(int, par);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, file);
    const SettingsFile settings(box.settingsPath());
    QCOMPARE(settings.ReadString(u"options"_s, u"Fname"_s, u"zlv.zlv"_s), fname);
    QCOMPARE(settings.ReadInteger(u"options"_s, u"par"_s, 6), par);
    // Reading must not repair or rewrite a damaged file.
    QCOMPARE(box.read(u"zlv1.ini"_s), file);
}

void SettingsFaultsTest::badNumber_givesDefault_data()
{
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("99999999999") << QByteArray("99999999999");
    // One below the smallest 32-bit integer, -2147483648.
    QTest::newRow("-2147483649") << QByteArray("-2147483649");
    QTest::newRow("0x alone") << QByteArray("0x");
    QTest::newRow("0X alone") << QByteArray("0X");
    // This is 2 to the power of 32; keeping only the low 32 bits would wrongly give 0.
    QTest::newRow("0x beyond 32 bits") << QByteArray("0x100000000");
    QTest::newRow("a second 0x") << QByteArray("0x0x10");
    QTest::newRow("$0x10") << QByteArray("$0x10");
    QTest::newRow("blank after 0x") << QByteArray("0x 5");
    QTest::newRow("blank after $") << QByteArray("$ 5");
    QTest::newRow("sign after $") << QByteArray("$-5");
    // Eight bytes, the NUL included. Reading that stopped at the NUL would give 255.
    QTest::newRow("hex then NUL") << QByteArray("$FF\0junk", 8);
    // Written in two pieces because "\03" would be read as a single octal escape; the value is 1,
    // 2, NUL, 3.
    QTest::newRow("decimal then NUL") << QByteArray("12\0"
                                                    "3",
        4);
    // Without a prefix this is not hexadecimal, and the leading 1 is not taken by itself either.
    QTest::newRow("hex letter in decimal") << QByteArray("1f");
    QTest::newRow("Arabic-Indic digit") << QByteArray("\xD9\xA3"); // not a digit in code page 1251 either
}

void SettingsFaultsTest::badNumber_givesDefault()
{
    QFETCH(QByteArray, value);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, "[options]\r\npar=" + value + "\r\n");
    QCOMPARE(SettingsFile(box.settingsPath()).ReadInteger(u"options"_s, u"par"_s, 6), 6);
}

void SettingsFaultsTest::writeBack_keepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("head"); // before the par line
    QTest::addColumn<QByteArray>("tail"); // after it

    const QByteArray noise = garbage(16 * 1024, 2);
    QTest::newRow("garbage before and after") << noise + "\r\n[options]\r\n"
                                              << "\r\n" + noise;
    // Later lines named par, in the same section and in a second one, must stay: only the first is
    // replaced.
    QTest::newRow("duplicate sections and keys")
        << QByteArray("[options]\r\n") << QByteArray("\r\npar=7\r\n[options]\r\npar=1\r\n");
}

void SettingsFaultsTest::writeBack_keepsEveryOtherByte()
{
    // Start-up reads 99999999999 as 6 and writes 6 back in its place.
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, head + "par=99999999999" + tail);
    const SettingsFile settings(box.settingsPath());
    settings.WriteInteger(u"options"_s, u"par"_s, settings.ReadInteger(u"options"_s, u"par"_s, 6));
    // The value shrinks from eleven characters to one, so the tail has to move up by ten bytes
    // without any other change.
    QCOMPARE(box.read(u"zlv1.ini"_s), head + "par=6" + tail);
}

// Starts the tests without a GUI application, since nothing here draws or needs a font.
QTEST_GUILESS_MAIN(SettingsFaultsTest)
#include "tst_settingsfaults.moc"
