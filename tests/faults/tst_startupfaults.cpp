// SPDX-License-Identifier: GPL-3.0-or-later
#include "faultsupport.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "ui/main/mainlayout.h"
#include "ui/main/mainwindow.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// How a place is made unusable for the program, root or not.
enum class Spoil {
    Folder, // a folder of that name
    Fifo, // a named pipe of that name
    LinkToDevice, // a link to /dev/zero
    BelowRegularFile, // a path through a regular file
    ReadOnlyMount, // the folder mounted read-only
    FullFilesystem, // the folder a filesystem with no byte left
    UnreadableToUser, // a file the user may not read (the check runs as nobody when root)
};

QString statusPanel(const TForm1 &window, StatusPanel panel)
{
    return test::statusText(&window, u"StBar1"_s, static_cast<int>(panel));
}

QString label(const TForm1 &window, const QString &name)
{
    return test::child<QLabel>(&window, name)->text();
}

// The window goes on working after a failed start-up: a day button shows a day
// without a new error.
QString checkStillUsable(TForm1 &window, const test::Sandbox &box)
{
    const qsizetype errors = box.dialogs.errors.size();
    test::click(&window, u"Button1"_s);
    if (window.state().ViewCode != 1)
        return u"a day button does nothing after the failed start-up"_s;
    if (box.dialogs.errors.size() != errors)
        return u"a day button failed after the start-up: "_s + box.dialogs.errors.last();
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Spoil)

class StartUpFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void unwritableSettings_stopsStartUp_data();
    void unwritableSettings_stopsStartUp();
    void writableSettingsInReadOnlyFolder_startUpGoesOn();
    void unusableScheduleFile_isReportedAndKept_data();
    void unusableScheduleFile_isReportedAndKept();
};

void StartUpFaultsTest::unwritableSettings_stopsStartUp_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::newRow("settings path is a folder") << Spoil::Folder;
    QTest::newRow("settings path is a FIFO") << Spoil::Fifo;
    QTest::newRow("settings path below a regular file") << Spoil::BelowRegularFile;
    QTest::newRow("program folder mounted read-only") << Spoil::ReadOnlyMount;
    QTest::newRow("program folder on a full filesystem") << Spoil::FullFilesystem;
}

void StartUpFaultsTest::unwritableSettings_stopsStartUp()
{
    // The start-up writes "par" back first; when that fails it stops there: the
    // error box names the settings file, the schedule file is neither read nor
    // created, and the window stays usable.
    QFETCH(Spoil, spoil);
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"program"_s));
    const QString program = box.path(u"program"_s);
    QString settingsPath = program + u"/zlv1.ini"_s;
    QByteArray settings = "; mine\r\n[options]\r\npar=3\r\n";
    switch (spoil) {
    case Spoil::Folder:
        QVERIFY(QDir(program).mkdir(u"zlv1.ini"_s));
        settings.clear();
        break;
    case Spoil::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(settingsPath).constData(), 0600), 0);
        settings.clear();
        break;
    case Spoil::BelowRegularFile:
        box.write(u"program/plain"_s, "x");
        settingsPath = program + u"/plain/zlv1.ini"_s;
        settings.clear();
        break;
    default:
        box.write(u"program/zlv1.ini"_s, settings);
        break;
    }
    box.settings.setPath(settingsPath);
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());

    const auto check = [&]() -> QString {
        if (spoil == Spoil::ReadOnlyMount)
            test::mountReadOnly(program);
        else if (spoil == Spoil::FullFilesystem)
            test::mountFullFilesystem(program);
        TForm1 window(box.services());
        const QStringList expected {u"Unable to write to "_s + settingsPath + u'.'};
        if (box.dialogs.errors != expected)
            return u"errors shown: "_s + box.dialogs.errors.join(u" | "_s);
        if (!statusPanel(window, StatusPanel::ScheduleFilePanel).isEmpty()
            || label(window, u"Label29"_s) == u"v217"_s || window.state().ViewCode != 0)
            return u"the start-up went on after the failed write"_s;
        if (!settings.isEmpty() && box.read(u"program/zlv1.ini"_s) != settings)
            return u"the settings file changed"_s;
        return checkStillUsable(window, box);
    };
    ZLV_VERIFY_IN_CHILD(check, 30'000);
    QCOMPARE(box.read(u"zlv.zlv"_s), test::numberedScheduleFile());
}

void StartUpFaultsTest::writableSettingsInReadOnlyFolder_startUpGoesOn()
{
    // An administrator's program folder the user may not write, with a settings
    // file the user may: the write-back of "par" goes into the file in place and
    // the start-up loads the timetable.
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"program"_s));
    const QString program = box.path(u"program"_s);
    box.write(u"program/zlv1.ini"_s, "; mine\r\n[options]\r\npar=0x3\r\n");
    box.settings.setPath(program + u"/zlv1.ini"_s);
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    QCOMPARE(chmod(QFile::encodeName(program + u"/zlv1.ini"_s).constData(), 0666), 0);
    QCOMPARE(chmod(QFile::encodeName(program).constData(), 0555), 0);
    const auto reopen = qScopeGuard([&] { chmod(QFile::encodeName(program).constData(), 0755); });
    QCOMPARE(chmod(QFile::encodeName(box.path(QString())).constData(), 0755), 0);

    const auto check = [&]() -> QString {
        test::becomeUserWithoutRights();
        if (access(QFile::encodeName(program).constData(), W_OK) == 0)
            test::skip(u"the user may write the program folder whatever its permissions say"_s);
        TForm1 window(box.services());
        if (!box.dialogs.errors.isEmpty())
            return u"errors shown: "_s + box.dialogs.errors.join(u" | "_s);
        if (label(window, u"Label29"_s) != u"v217"_s)
            return u"the timetable was not loaded"_s;
        return QString();
    };
    ZLV_VERIFY_IN_CHILD(check, 30'000);
    QCOMPARE(box.read(u"program/zlv1.ini"_s), QByteArray("; mine\r\n[options]\r\npar=3\r\n"));
    QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {u"zlv1.ini"_s});
}

void StartUpFaultsTest::unusableScheduleFile_isReportedAndKept_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::newRow("schedule is a folder") << Spoil::Folder;
    QTest::newRow("schedule is a FIFO") << Spoil::Fifo;
    QTest::newRow("schedule is a link to /dev/zero") << Spoil::LinkToDevice;
    QTest::newRow("schedule unreadable to the user") << Spoil::UnreadableToUser;
}

void StartUpFaultsTest::unusableScheduleFile_isReportedAndKept()
{
    // The file exists but cannot be read: the start-up shows that error, not
    // the missing-file message, and creates nothing in its place.
    QFETCH(Spoil, spoil);
    test::Sandbox box;
    const QString name = u"mine.zlv"_s;
    const QString path = box.path(name);
    switch (spoil) {
    case Spoil::Folder:
        QVERIFY(QDir(box.path(QString())).mkpath(name));
        box.write(name + u"/inside"_s, "kept");
        break;
    case Spoil::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Spoil::LinkToDevice:
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
        break;
    default:
        box.write(name, test::numberedScheduleFile());
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        // The user's start-up saves the settings file into this folder.
        QCOMPARE(chmod(QFile::encodeName(box.path(QString())).constData(), 0777), 0);
        break;
    }
    box.write(u"zlv1.ini"_s, "[options]\r\nFname=" + QFile::encodeName(name) + "\r\npar=6\r\n");
    if (spoil == Spoil::UnreadableToUser) // the user's start-up writes "par" back
        QVERIFY(QFile::setPermissions(
            box.settingsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));

    const auto check = [&]() -> QString {
        if (spoil == Spoil::UnreadableToUser) {
            test::becomeUserWithoutRights();
            if (access(QFile::encodeName(box.path(QString())).constData(), W_OK | X_OK) != 0)
                test::skip(u"the user cannot reach the test's folder to keep its settings there"_s);
        }
        TForm1 window(box.services());
        if (box.dialogs.errors.size() != 1)
            return u"errors shown: "_s + box.dialogs.errors.join(u" | "_s);
        const QString error = box.dialogs.errors[0];
        if (!error.contains(name) || error.contains(u"не найден"_s))
            return u"the error does not say what is wrong with the file: "_s + error;
        if (statusPanel(window, StatusPanel::ScheduleFilePanel) != u"текущий файл: "_s + name)
            return u"the status bar does not name the file"_s;
        return checkStillUsable(window, box);
    };
    ZLV_VERIFY_IN_CHILD(check, 30'000);

    const QFileInfo after(path);
    switch (spoil) {
    case Spoil::Folder:
        QCOMPARE(box.read(name + u"/inside"_s), QByteArray("kept"));
        break;
    case Spoil::Fifo: {
        struct stat st;
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        break;
    }
    case Spoil::LinkToDevice:
        QCOMPARE(after.symLinkTarget(), u"/dev/zero"_s);
        break;
    default:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(box.read(name), test::numberedScheduleFile());
        break;
    }
}

QTEST_MAIN(StartUpFaultsTest)
#include "tst_startupfaults.moc"
