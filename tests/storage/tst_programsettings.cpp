// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/usererror.h"
#include "storage/programsettings.h"
#include "support/fakes.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Checks ProgramSettings against an ini file in a sandbox: which values it accepts, what bytes it
// writes and when it reads the file. Each test, and each row, builds its own test::Sandbox, so the
// order does not matter. The tests write the file directly, behind the object's back, and compare
// raw bytes, so CRLF line ends and the order of keys count.
class ProgramSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void extrasRead_data();
    void extrasRead();
    void weekAnchor_roundTripAndRefusal();
    void scheduleFileName_storedSoItReadsBackWhole_data();
    void scheduleFileName_storedSoItReadsBackWhole();
    void scheduleFileName_outsideCodePage_refusedUnwritten();
    void oneReadPerObject_andAWriteReadsAgain();
};

void ProgramSettingsTest::extrasRead_data()
{
    QTest::addColumn<QByteArray>("extras");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("remind");
    QTest::addColumn<bool>("anchorSet");

    // These are the defaults that the refused values below fall back to: 90 minutes, no reminder,
    // no anchor.
    QTest::newRow("missing") << QByteArray() << 90 << 0 << false;
    QTest::newRow("set") << QByteArray("length=45\r\nremind=10\r\nanchor=2025-09-01\r\nanchorparity=2\r\n")
                         << 45 << 10 << true;
    QTest::newRow("half an hour, as the export offers") << QByteArray("remind=30\r\n") << 90 << 30 << false;
    // A key with an empty value counts as missing, and a parity without a date sets no anchor.
    QTest::newRow("empty") << QByteArray("length=\r\nremind=\r\nanchor=\r\nanchorparity=1\r\n") << 90 << 0
                           << false;
    QTest::newRow("not numbers") << QByteArray(
        "length=abc\r\nremind=x\r\nanchor=1.9.2025\r\nanchorparity=1\r\n")
                                 << 90 << 0 << false;
    // All four are well formed, yet 5 and 7 are refused, and parity 3 makes the valid date beside
    // it useless.
    QTest::newRow("out of range") << QByteArray(
        "length=5\r\nremind=7\r\nanchor=2025-09-01\r\nanchorparity=3\r\n")
                                  << 90 << 0 << false;
    QTest::newRow("anchor with a time: not a form the file is written with")
        << QByteArray("anchor=2025-09-01T10:00\r\nanchorparity=1\r\n") << 90 << 0 << false;
    QTest::newRow("anchor without leading zeros")
        << QByteArray("anchor=2025-9-1\r\nanchorparity=1\r\n") << 90 << 0 << false;
    QTest::newRow("no such day") << QByteArray(
        "length=241\r\nremind=-5\r\nanchor=2025-02-30\r\nanchorparity=1\r\n")
                                 << 90 << 0 << false;
}

void ProgramSettingsTest::extrasRead()
{
    QFETCH(QByteArray, extras);
    QFETCH(int, length);
    QFETCH(int, remind);
    QFETCH(bool, anchorSet);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, "[options]\r\npar=3\r\n[extras]\r\n" + extras);
    const ProgramSettings settings(box.settings);
    QCOMPARE(settings.lessonLength(), length);
    QCOMPARE(settings.reminderMinutes(), remind);
    QCOMPARE(settings.weekAnchor().isSet(), anchorSet);
    // Unusable extras must not disturb the other section: par=3 is still read.
    QCOMPARE(settings.lessonsPerDay(), 3);
}

void ProgramSettingsTest::weekAnchor_roundTripAndRefusal()
{
    test::Sandbox box;
    const ProgramSettings settings(box.settings);
    // A day inside the week names that week's Monday.
    box.write(u"zlv1.ini"_s, "[extras]\r\nanchor=2025-09-03\r\nanchorparity=2\r\n");
    // 3 September 2025 is a Wednesday, so the anchor moves back two days. The object was made
    // before the file was written, so this also relies on the read waiting for the first getter.
    QCOMPARE(settings.weekAnchor().monday, QDate(2025, 9, 1));

    settings.setWeekAnchor({QDate(2026, 12, 28), 1});
    // Both keys are replaced where they stand, with no trace of the old date or parity.
    QCOMPARE(box.read(u"zlv1.ini"_s), QByteArray("[extras]\r\nanchor=2026-12-28\r\nanchorparity=1\r\n"));
    QCOMPARE(settings.weekAnchor().parity, 1);

    // An anchor without a date clears the setting.
    settings.setWeekAnchor({});
    QVERIFY(!settings.weekAnchor().isSet());
}

void ProgramSettingsTest::scheduleFileName_storedSoItReadsBackWhole_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("plain") << u"/home/u/a.zlv"_s << QByteArray("fname=/home/u/a.zlv");
    // One byte per letter, as in Windows-1251: E4 is д and F0 is р. The slash and the dot are no
    // hex digits, so they end the escapes.
    QTest::newRow("Cyrillic") << u"/д/р.zlv"_s << QByteArray("fname=/\xE4/\xF0.zlv");
    // The quotes keep the last blank from being lost on reading; the row below shows that a
    // leading quote mark needs them too.
    QTest::newRow("blank at the end") << u"/a/b.zlv "_s << QByteArray("fname=\"/a/b.zlv \"");
    QTest::newRow("quote at the start") << u"'x.zlv"_s << QByteArray("fname=\"'x.zlv\"");
}

void ProgramSettingsTest::scheduleFileName_storedSoItReadsBackWhole()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, stored);
    test::Sandbox box;
    const ProgramSettings settings(box.settings);
    settings.setScheduleFileName(path);
    // Looking at the raw bytes shows the added quotes, which the getter takes off again.
    QCOMPARE(box.read(u"zlv1.ini"_s), "[options]\r\n" + stored + "\r\n");
    QCOMPARE(settings.scheduleFileName(), path);
}

void ProgramSettingsTest::scheduleFileName_outsideCodePage_refusedUnwritten()
{
    test::Sandbox box;
    const ProgramSettings settings(box.settings);
    // The first path has letters with no byte in the code page; the second has a line break, which
    // would split the value over two lines of the file.
    for (const QString &path : {u"/a/日本.zlv"_s, u"/a/b\nc.zlv"_s}) {
        QVERIFY_THROWS_EXCEPTION(UserError, settings.setScheduleFileName(path));
        // The refusal has to come before any writing, so not even an empty file may appear.
        QVERIFY(!QFile::exists(box.settingsPath()));
    }
}

void ProgramSettingsTest::oneReadPerObject_andAWriteReadsAgain()
{
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, "[options]\r\npar=4\r\n[extras]\r\nlength=45\r\nremind=10\r\n");
    // Set to zero so that only the requests made by the object below are counted.
    box.settings.asked = 0;
    const ProgramSettings settings(box.settings);
    QCOMPARE(settings.lessonsPerDay(), 4);
    QCOMPARE(settings.lessonLength(), 45);
    QCOMPARE(settings.reminderMinutes(), 10);
    // A value missing from the file must not cause another read either.
    QVERIFY(!settings.weekAnchor().isSet());
    QVERIFY(!settings.termDates().isSet());
    // The list has its full size although the file holds no replacements.
    QCOMPARE(settings.storedReplacements().size(), ProgramSettings::ReplacementCapacity);
    // Six getters, one request: the first reads the file and the others use what it kept.
    QCOMPARE(box.settings.asked, 1);

    // Another program changes the file: this action keeps what it read, the next one sees it.
    box.write(u"zlv1.ini"_s, "[options]\r\npar=2\r\n[extras]\r\nlength=45\r\nremind=10\r\n");
    QCOMPARE(settings.lessonsPerDay(), 4);
    QCOMPARE(ProgramSettings(box.settings).lessonsPerDay(), 2);

    // A write edits the file as it is then, and the reads after it read it again.
    settings.setLessonLength(60);
    // par=2 must survive. Had the write started from the values kept earlier, par=4 would come
    // back and undo the other program's change.
    QCOMPARE(
        box.read(u"zlv1.ini"_s), QByteArray("[options]\r\npar=2\r\n[extras]\r\nlength=60\r\nremind=10\r\n"));
    // The write drops what was kept, so this turns from 4 to 2 although only the length was set.
    QCOMPARE(settings.lessonsPerDay(), 2);
    QCOMPARE(settings.lessonLength(), 60);
}

QTEST_GUILESS_MAIN(ProgramSettingsTest)
#include "tst_programsettings.moc"
