// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson.h"
#include "model/usererror.h"
#include "storage/codepage.h"
#include "storage/schedulefile.h"
#include "support/fakes.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Drives the schedule file reader and writer over real files in a test::Sandbox: raw bytes go in
// through box.write, come back from schedulefile::read as ScheduleValues, and what
// schedulefile::write leaves is compared as bytes or read again. The format is positional, with
// line n holding value n - 1, so one line too many or too few would shift the lessons after it;
// many checks guard just that. The tests share no state, and Qt Test pairs read() with the rows of
// read_data() by name.
class ScheduleFileTest : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void lineNumbers_matchTheFileLayout();
    void allByteValues_roundTrip();
    void write_givesCrLfLines();
    void unencodableText_becomesQuestionMark_andKeepsLines();
    void missingFile_throws();
    void folder_throwsWithoutHanging();
    void fifo_throwsWithoutHanging();
    void write_replacesAtomically_keepsLinkAndPermissions();
    void write_belowARegularFile_failsAndWritesNothing();
    void createEmpty_givesZeroBytes();
    void write_refusesWhatReadingWouldRefuse();
};

void ScheduleFileTest::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // first values; the rest must be empty

    QTest::newRow("zero bytes") << QByteArray() << QStringList();
    // Either line end closes a value, and the one after the last line opens no further value.
    QTest::newRow("LF only") << QByteArray("a\nb\nc\n") << QStringList {u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << QStringList {u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QStringList {u"a"_s, u"b"_s};
    QTest::newRow("blanks kept") << QByteArray("  x  \r\n\t\r\n") << QStringList {u"  x  "_s, u"\t"_s};
    // A CR ends a line just when LF follows it, so these bytes are one value of three characters.
    QTest::newRow("lone CR is text") << QByteArray("a\rb\r\n") << QStringList {u"a\rb"_s};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nz\r\n") << QStringList {QString(), QString(), u"z"_s};
    // The literal is split because a hex escape swallows the hex digits after it, and the c would
    // join \x1A. The b before the mark counts as a value; c and d are not read.
    QTest::newRow("Ctrl+Z ends the file") << QByteArray("a\r\nb\x1A"
                                                        "c\r\nd\r\n")
                                          << QStringList {u"a"_s, u"b"_s};
    QTest::newRow("Cyrillic") << QByteArray("\xEB\xE5\xEA\xF6\xE8\xFF\r\n") << QStringList {u"лекция"_s};
    QTest::newRow("300 characters") << QByteArray(300, 'x') + "\r\n" << QStringList {QString(300, u'x')};
}

void ScheduleFileTest::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    test::Sandbox box;
    box.write(u"s.zlv"_s, bytes);

    const ScheduleValues values = schedulefile::read(box.path(u"s.zlv"_s));
    // Runs over the full count rather than the expected list, so text in a later value fails too:
    // "a\r\nb" must leave the other 220 empty. A null QString compares equal to an empty one.
    for (int i = 0; i < ScheduleValueCount; ++i)
        QCOMPARE(values[i], i < expected.size() ? expected[i] : QString());
}

void ScheduleFileTest::lineNumbers_matchTheFileLayout()
{
    // Indexes count from 0 and file lines from 1, hence the + 1.
    QCOMPARE(lessonValueIndex(1, 1, 1, Field::Subject) + 1, 1);
    QCOMPARE(lessonValueIndex(1, 6, 4, Field::Subject) + 1, 100);
    QCOMPARE(lessonValueIndex(2, 1, 1, Field::Subject) + 1, 109);
    QCOMPARE(lessonValueIndex(2, 6, 6, Field::Room) + 1, 216);
    QCOMPARE(startTimeValueIndex(1) + 1, 217);
    QCOMPARE(startTimeValueIndex(6) + 1, 222);

    // A 100-line file fills the numerator week up to Saturday lesson 4's subject;
    // 230 lines read as their first 222.
    test::Sandbox box;
    QByteArray bytes = test::numberedScheduleFile();
    for (int i = 223; i <= 230; ++i)
        bytes += "extra" + QByteArray::number(i) + "\r\n";
    box.write(u"long.zlv"_s, bytes);
    const ScheduleValues all = schedulefile::read(box.path(u"long.zlv"_s));
    for (int i = 0; i < ScheduleValueCount; ++i)
        QCOMPARE(all[i], u"v"_s + QString::number(i + 1));

    bytes.truncate(bytes.indexOf("v101\r\n"));
    box.write(u"short.zlv"_s, bytes);
    Timetable table;
    table.assign(schedulefile::read(box.path(u"short.zlv"_s)));
    QCOMPARE(table.at(1, 6, 4).Subject, u"v100"_s);
    QCOMPARE(table.at(1, 6, 4).Kind, QString());
    QCOMPARE(table.at(2, 1, 1).Subject, QString());
}

void ScheduleFileTest::allByteValues_roundTrip()
{
    // Every byte but the two that end lines and the file, a lone CR among them,
    // and a CR right before a line end, which is part of the value too.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != 26)
            bytes += char(b);
    bytes += "\r\r\n";
    for (int line = 2; line <= ScheduleValueCount; ++line)
        bytes += "\xC0\x98\xFF line " + QByteArray::number(line) + "\r\n";

    test::Sandbox box;
    box.write(u"in.zlv"_s, bytes);
    schedulefile::write(box.path(u"out.zlv"_s), schedulefile::read(box.path(u"in.zlv"_s)));
    QCOMPARE(box.read(u"out.zlv"_s), bytes);

    // Single bytes include 10 and 26, which a value in a file cannot carry. Getting the same byte
    // back means that no two bytes decode to the same character.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        QCOMPARE(cp1251::encode(cp1251::decode(one)), one);
    }
}

void ScheduleFileTest::write_givesCrLfLines()
{
    ScheduleValues values;
    values.fill(u"-"_s);
    values[0] = u"Матанализ"_s;
    values[221] = QString();
    test::Sandbox box;
    schedulefile::write(box.path(u"w.zlv"_s), values);

    const QByteArray bytes = box.read(u"w.zlv"_s);
    QVERIFY(bytes.startsWith("\xCC\xE0\xF2\xE0\xED\xE0\xEB\xE8\xE7\r\n-\r\n"));
    QVERIFY(bytes.endsWith("-\r\n\r\n"));
    QCOMPARE(bytes.count("\r\n"), 222);
}

void ScheduleFileTest::unencodableText_becomesQuestionMark_andKeepsLines()
{
    ScheduleValues values;
    // Two characters give two question marks, while the emoji gives one although it takes two
    // UTF-16 units.
    values[0] = u"日本 \U0001F600 ok"_s;
    // A line end inside a value would push the later values down a line. LF and CR LF each turn
    // into one space.
    values[1] = u"two\nlines\r\nhere"_s;
    values[2] = u"ctrl\x1Az"_s;
    // Shows that neither the line ends nor the Ctrl+Z in the values before it moved or cut off
    // what follows.
    values[3] = u"after"_s;
    // A character Unicode lets be ignored and a lone surrogate count too.
    values[4] = u"a\u034Fb"_s + QChar(char16_t(0xD800));
    test::Sandbox box;
    schedulefile::write(box.path(u"u.zlv"_s), values);

    const ScheduleValues back = schedulefile::read(box.path(u"u.zlv"_s));
    QCOMPARE(back[0], u"?? ? ok"_s);
    QCOMPARE(back[1], u"two lines here"_s);
    QCOMPARE(back[2], u"ctrl?z"_s);
    QCOMPARE(back[3], u"after"_s);
    QCOMPARE(back[4], u"a?b?"_s);
    QCOMPARE(box.read(u"u.zlv"_s).count("\r\n"), 222);
    // Looks at the raw bytes, since the reader would stop at such a byte instead of returning it.
    QVERIFY(!box.read(u"u.zlv"_s).contains('\x1A'));
    QVERIFY(!cp1251::canEncode(u"\u034F"));
}

void ScheduleFileTest::missingFile_throws()
{
    test::Sandbox box;
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::read(box.path(u"nope.zlv"_s)));
}

void ScheduleFileTest::folder_throwsWithoutHanging()
{
    test::Sandbox box;
    // An empty name stands for the sandbox folder itself.
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::read(box.path(QString())));
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::write(box.path(QString()), ScheduleValues()));
}

void ScheduleFileTest::fifo_throwsWithoutHanging()
{
    test::Sandbox box;
    const QByteArray fifo = QFile::encodeName(box.path(u"pipe.zlv"_s));
    // Opening a pipe for reading normally blocks until somebody opens the other end, which nobody
    // does here. Both calls therefore have to refuse it without waiting.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::read(box.path(u"pipe.zlv"_s)));
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::write(box.path(u"pipe.zlv"_s), ScheduleValues()));
}

void ScheduleFileTest::write_replacesAtomically_keepsLinkAndPermissions()
{
    test::Sandbox box;
    box.write(u"real.zlv"_s, "old\r\n");
    // Owner-only permissions, so a replacement made with the usual defaults would show up as
    // readable by group or others.
    QVERIFY(QFile::setPermissions(box.path(u"real.zlv"_s), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(box.path(u"real.zlv"_s), box.path(u"link.zlv"_s)));

    ScheduleValues values;
    values[0] = u"new"_s;
    // Writing goes through the link: the target gets the new content and the link has to stay a
    // link, not become a file of its own.
    schedulefile::write(box.path(u"link.zlv"_s), values);

    QVERIFY(QFileInfo(box.path(u"link.zlv"_s)).isSymLink());
    QVERIFY(box.read(u"real.zlv"_s).startsWith("new\r\n"));
    const QFile::Permissions kept = QFile::permissions(box.path(u"real.zlv"_s));
    QVERIFY(kept.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(!(kept & (QFile::ReadGroup | QFile::ReadOther)));
    // The two entries are real.zlv and link.zlv; a temporary file left in view would make a third.
    QCOMPARE(QDir(box.path(QString())).entryList(QDir::Files | QDir::System).size(), 2);
}

void ScheduleFileTest::write_belowARegularFile_failsAndWritesNothing()
{
    test::Sandbox box;
    // A path below a regular file cannot be created whatever the permissions, so this fails for
    // root as well.
    box.write(u"plain"_s, "x");
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::write(box.path(u"plain/s.zlv"_s), ScheduleValues()));
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::createEmpty(box.path(u"plain/s.zlv"_s)));
    QCOMPARE(box.read(u"plain"_s), QByteArray("x"));
}

void ScheduleFileTest::createEmpty_givesZeroBytes()
{
    test::Sandbox box;
    // Starts from a file with content, so createEmpty has to cut it down and not merely find it
    // there.
    box.write(u"e.zlv"_s, "something\r\n");
    schedulefile::createEmpty(box.path(u"e.zlv"_s));
    QVERIFY(QFile::exists(box.path(u"e.zlv"_s)));
    QCOMPARE(QFileInfo(box.path(u"e.zlv"_s)).size(), 0);
}

void ScheduleFileTest::write_refusesWhatReadingWouldRefuse()
{
    // Whatever is saved can be opened again: a field longer than the reader
    // takes, or a timetable larger than a schedule file may be, is not written.
    test::Sandbox box;
    box.write(u"s.zlv"_s, "kept");
    ScheduleValues longest;
    // Exactly the limit must pass and come back whole; one character more, added below, must not.
    longest[3] = QString(schedulefile::MaxValueLength, u'x');
    schedulefile::write(box.path(u"longest.zlv"_s), longest);
    QCOMPARE(schedulefile::read(box.path(u"longest.zlv"_s)), longest);

    ScheduleValues tooLong = longest;
    tooLong[3] += u'x';
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::write(box.path(u"s.zlv"_s), tooLong));
    ScheduleValues tooLarge;
    // The rounded-down share of the limit falls at most 221 bytes short over 222 lines, and the
    // line ends add 444, so the total is above MaxFileSize.
    tooLarge.fill(QString(schedulefile::MaxFileSize / ScheduleValueCount, u'x'));
    QVERIFY_THROWS_EXCEPTION(UserError, schedulefile::write(box.path(u"s.zlv"_s), tooLarge));
    QCOMPARE(box.read(u"s.zlv"_s), QByteArray("kept"));
}

// Makes a main with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ScheduleFileTest)
#include "tst_schedulefile.moc"
