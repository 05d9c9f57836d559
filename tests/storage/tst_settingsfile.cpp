// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/usererror.h"
#include "storage/settingsfile.h"
#include "support/fakes.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {
// Bytes of a literal that may hold NUL.
template<qsizetype N> QByteArray bytes(const char (&literal)[N])
{
    // N counts the closing NUL of the literal, which is left off. Passing the length matters:
    // built from the pointer alone, the array would end at the first NUL, and a literal starting
    // with \x00 would come out empty.
    return QByteArray(literal, N - 1);
}
} // namespace

// Checks SettingsFile against exact bytes of an ini file in a sandbox. The read tests lay down a
// file and ask for one key; the write tests compare the whole file afterwards, because a write may
// change the one value and has to leave comments, spelling, line ends and unknown bytes alone.
// Reading and writing must agree on which line a key means, so several rules, such as the first of
// duplicate keys, appear on both sides.
class SettingsFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void readStrings_eachKeyAsReadStringGivesIt();
    void readInteger_data();
    void readInteger();
    void writeString_data();
    void writeString();
    void writeInteger_roundTrip();
    void missingFile_givesDefaults_andWriteCreatesIt();
    void refusedWrite_throwsUnableToWrite();
};

void SettingsFileTest::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected"); // of ReadString("options", "Fname", "zlv.zlv")

    QTest::newRow("plain") << QByteArray("[options]\r\nFname=a.zlv\r\n") << u"a.zlv"_s;
    QTest::newRow("key in lower case") << QByteArray("[options]\r\nfname=b\r\n") << u"b"_s;
    QTest::newRow("section in capitals") << QByteArray("[OPTIONS]\r\nFNAME=c\r\n") << u"c"_s;
    QTest::newRow("LF line ends") << QByteArray("[options]\nFname=d\n") << u"d"_s;
    // Blanks go around the section name, the key and the value, while the one inside "e f" stays.
    QTest::newRow("blanks trimmed") << QByteArray(" [ options ] \r\n  Fname \t=  e f \t\r\n") << u"e f"_s;
    // Quotes come off after the outer blanks, which lets a value keep blanks of its own.
    QTest::newRow("double quotes") << QByteArray("[options]\r\nFname=\" g \"\r\n") << u" g "_s;
    QTest::newRow("single quotes") << QByteArray("[options]\r\nFname='h'\r\n") << u"h"_s;
    // Only the outer pair is removed; in the next row a quote without its partner stays as text.
    QTest::newRow("one pair only") << QByteArray("[options]\r\nFname=\"\"i\"\"\r\n") << u"\"i\""_s;
    QTest::newRow("unmatched quote") << QByteArray("[options]\r\nFname=\"j\r\n") << u"\"j"_s;
    // A key that is there with nothing after the equals sign counts as found, so the default is
    // not used.
    QTest::newRow("empty value") << QByteArray("[options]\r\nFname=\r\n") << QString();
    QTest::newRow("missing key") << QByteArray("[options]\r\npar=6\r\n") << u"zlv.zlv"_s;
    QTest::newRow("other section") << QByteArray("[other]\r\nFname=k\r\n") << u"zlv.zlv"_s;
    QTest::newRow("before any section") << QByteArray("Fname=l\r\n[options]\r\n") << u"zlv.zlv"_s;
    QTest::newRow("first of duplicate keys") << QByteArray("[options]\r\nFname=m\r\nFname=n\r\n") << u"m"_s;
    // The search ends with the first section of that name. Fname stands in the second one and is
    // not seen, which gives the default.
    QTest::newRow("first of duplicate sections")
        << QByteArray("[options]\r\npar=1\r\n[options]\r\nFname=o\r\n") << u"zlv.zlv"_s;
    // The line is split at its first equals sign; later ones belong to the value.
    QTest::newRow("equals sign in value") << QByteArray("[options]\r\nFname=a=b\r\n") << u"a=b"_s;
    QTest::newRow("Cyrillic") << QByteArray("[options]\r\nFname=\xF0\xE0\xF1\xEF.zlv\r\n") << u"расп.zlv"_s;
    QTest::newRow("cut to 2047") << QByteArray("[options]\r\nFname=") + QByteArray(3000, 'q') + "\r\n"
                                 << QString(2047, u'q');
    // Needs bytes() because of the NUL. Nothing in it forms an [options] section, so the default
    // comes back instead of an error.
    QTest::newRow("binary garbage") << bytes("\x00\xFF[\x01=\x02\r\n\x1A") << u"zlv.zlv"_s;
    // The three mark bytes stand before the bracket and have to be skipped, or the line would not
    // be taken for a section header.
    QTest::newRow("UTF-8 byte-order mark before the first section")
        << QByteArray("\xEF\xBB\xBF[options]\r\nFname=p\r\n") << u"p"_s;
    // A lone CR ends a line here, unlike in a schedule file, where it is part of the value.
    QTest::newRow("CR line ends, the last one too") << QByteArray("[options]\rpar=6\rFname=q\r") << u"q"_s;
    QTest::newRow("mixed line ends") << QByteArray("[zam]\r\nFname=x\n[options]\rFname=r\r\n") << u"r"_s;
}

void SettingsFileTest::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, file);
    // The key and section are asked for in this one spelling, so the rows in other cases show that
    // case does not matter.
    QCOMPARE(SettingsFile(box.settingsPath()).ReadString(u"options"_s, u"Fname"_s, u"zlv.zlv"_s), expected);
}

void SettingsFileTest::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected"); // default 6

    QTest::newRow("4") << QByteArray("4") << 4;
    QTest::newRow("blanks") << QByteArray("  3 ") << 3;
    // The quotes are gone before the number is read, as with ReadString.
    QTest::newRow("quoted") << QByteArray("\"2\"") << 2;
    QTest::newRow("negative") << QByteArray("-7") << -7;
    QTest::newRow("plus") << QByteArray("+5") << 5;
    QTest::newRow("0x4") << QByteArray("0x4") << 4;
    QTest::newRow("0X1f") << QByteArray("0X1f") << 31;
    // A dollar sign marks hexadecimal just as 0x does: $10 is 16.
    QTest::newRow("$10") << QByteArray("$10") << 16;
    // Eight hex digits are taken as a 32-bit pattern, so all bits set gives -1. A ninth digit, as
    // in the last row, gives the default.
    QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("0x alone") << QByteArray("0x") << 6;
    QTest::newRow("$ alone") << QByteArray("$") << 6;
    QTest::newRow("abc") << QByteArray("abc") << 6;
    QTest::newRow("empty") << QByteArray("") << 6;
    // The whole value must be a number; the leading 4 is not picked out of "4x".
    QTest::newRow("trailing text") << QByteArray("4x") << 6;
    QTest::newRow("inner blank") << QByteArray("1 2") << 6;
    QTest::newRow("sign alone") << QByteArray("-") << 6;
    QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied to a wider type.
    QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483647 - 1);
    // Too large a number is neither clamped nor wrapped; it counts as no number.
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 6;
    QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000") << 6;
}

void SettingsFileTest::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    test::Sandbox box;
    box.write(u"zlv1.ini"_s, "[options]\r\npar=" + value + "\r\n");
    // No row with a valid number expects 6, so a 6 here can only be the default.
    QCOMPARE(SettingsFile(box.settingsPath()).ReadInteger(u"options"_s, u"par"_s, 6), expected);
}

void SettingsFileTest::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << u"options"_s << u"par"_s << u"6"_s
                              << QByteArray("[options]\r\npar=6\r\n");
    // The indent, the key's spelling and the blank after the equals sign stay; the blank behind
    // the old value goes with it. "  PAR = 3 " becomes "  PAR = 4".
    QTest::newRow("replace in place: only the value changes, other lines kept")
        << QByteArray("; note\r\n[Options]\r\n  PAR = 3 \r\n\r\nfname=x\r\n") << u"options"_s << u"par"_s
        << u"4"_s << QByteArray("; note\r\n[Options]\r\n  PAR = 4\r\n\r\nfname=x\r\n");
    QTest::newRow("replace keeps the stored spelling of the key")
        << QByteArray("[options]\r\nFNAME=old\r\n") << u"options"_s << u"fname"_s << u"new"_s
        << QByteArray("[options]\r\nFNAME=new\r\n");
    // With no old value to mark a start, the blanks after the equals sign are replaced too.
    QTest::newRow("replace of an empty value")
        << QByteArray("[options]\r\nFname=  \r\n") << u"options"_s << u"fname"_s << u"a"_s
        << QByteArray("[options]\r\nFname=a\r\n");
    QTest::newRow("replace keeps LF line end") << QByteArray("[options]\npar=abc\nx=1\n") << u"options"_s
                                               << u"par"_s << u"6"_s << QByteArray("[options]\npar=6\nx=1\n");
    // The key goes right after par=6, so the blank line still separates the two sections.
    QTest::newRow("new key at end of its section, before blank lines")
        << QByteArray("[options]\r\npar=6\r\n\r\n[zam]\r\ndata-1=x\r\n") << u"options"_s << u"fname"_s
        << u"/home/u/a.zlv"_s
        << QByteArray("[options]\r\npar=6\r\nfname=/home/u/a.zlv\r\n\r\n[zam]\r\ndata-1=x\r\n");
    // The open last line gets its CR LF first; otherwise the result would be par=6fname=f.
    QTest::newRow("new key in last section without line end")
        << QByteArray("[options]\r\npar=6") << u"options"_s << u"fname"_s << u"f"_s
        << QByteArray("[options]\r\npar=6\r\nfname=f\r\n");
    QTest::newRow("new section at the end")
        << QByteArray("top=1\r\n[options]\r\npar=6\r\n") << u"zam"_s << u"day-1"_s << u"0"_s
        << QByteArray("top=1\r\n[options]\r\npar=6\r\n[zam]\r\nday-1=0\r\n");
    QTest::newRow("new section after a last line without line end")
        << QByteArray("[options]\r\npar=6") << u"zam"_s << u"cz-1"_s << u"0"_s
        << QByteArray("[options]\r\npar=6\r\n[zam]\r\ncz-1=0\r\n");
    // The first line is the one ReadString finds, so a change to the second would not be seen when
    // reading.
    QTest::newRow("only the first of duplicate keys")
        << QByteArray("[options]\r\npar=1\r\npar=2\r\n") << u"options"_s << u"par"_s << u"5"_s
        << QByteArray("[options]\r\npar=5\r\npar=2\r\n");
    QTest::newRow("Cyrillic value in code page 1251")
        << QByteArray("[options]\r\n") << u"options"_s << u"fname"_s << u"Я"_s
        << QByteArray("[options]\r\nfname=\xDF\r\n");
    QTest::newRow("UTF-8 byte-order mark kept, value replaced")
        << QByteArray("\xEF\xBB\xBF[options]\r\npar=1\r\n") << u"options"_s << u"par"_s << u"2"_s
        << QByteArray("\xEF\xBB\xBF[options]\r\npar=2\r\n");
    QTest::newRow("UTF-8 byte-order mark kept, key added to the first section")
        << QByteArray("\xEF\xBB\xBF[options]\r\npar=6\r\n") << u"options"_s << u"fname"_s << u"f"_s
        << QByteArray("\xEF\xBB\xBF[options]\r\npar=6\r\nfname=f\r\n");
    // The header follows the mark directly, with no line end between them.
    QTest::newRow("UTF-8 byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << u"options"_s << u"par"_s << u"6"_s
        << QByteArray("\xEF\xBB\xBF[options]\r\npar=6\r\n");
    QTest::newRow("CR line ends: value replaced")
        << QByteArray("[options]\rpar=3\rx=1\r") << u"options"_s << u"par"_s << u"4"_s
        << QByteArray("[options]\rpar=4\rx=1\r");
    // The closing CR already ends the line, so nothing is added before the new key. The new line
    // ends in CR LF, and the mixture stays readable.
    QTest::newRow("CR line ends: key added after a last line ending in CR")
        << QByteArray("[options]\rpar=3\r") << u"options"_s << u"fname"_s << u"f"_s
        << QByteArray("[options]\rpar=3\rfname=f\r\n");
    QTest::newRow("CR line ends: section added")
        << QByteArray("[options]\rpar=3\r") << u"zam"_s << u"cz-1"_s << u"0"_s
        << QByteArray("[options]\rpar=3\r[zam]\r\ncz-1=0\r\n");
    // Bytes outside the changed value must come through as they were, NUL included.
    QTest::newRow("garbage bytes kept")
        << bytes("\x00\xFF\x98garbage\r\n[options]\r\npar=1\r\n") << u"options"_s << u"par"_s << u"2"_s
        << bytes("\x00\xFF\x98garbage\r\n[options]\r\npar=2\r\n");
}

void SettingsFileTest::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    test::Sandbox box;
    // An empty "before" means that there is no file at all, not one of zero bytes, so that row
    // also covers creating it.
    if (!before.isEmpty())
        box.write(u"zlv1.ini"_s, before);

    const SettingsFile settings(box.settingsPath());
    settings.WriteString(section, key, value);
    QCOMPARE(box.read(u"zlv1.ini"_s), after);
    // The fallback text differs from the value in each row, so a match shows that the key was
    // found.
    QCOMPARE(settings.ReadString(section, key, u"default"_s), value);
}

void SettingsFileTest::writeInteger_roundTrip()
{
    test::Sandbox box;
    const SettingsFile settings(box.settingsPath());
    // The later writes replace the value in the same line, which is why the file at the end holds
    // one key with the last number. The fallback 42 is not among the numbers written.
    for (int v : {0, 7, -3, 2147483647}) {
        settings.WriteInteger(u"zam"_s, u"day-1"_s, v);
        QCOMPARE(settings.ReadInteger(u"zam"_s, u"day-1"_s, 42), v);
    }
    QCOMPARE(box.read(u"zlv1.ini"_s), QByteArray("[zam]\r\nday-1=2147483647\r\n"));
}

void SettingsFileTest::missingFile_givesDefaults_andWriteCreatesIt()
{
    test::Sandbox box;
    const SettingsFile settings(box.settingsPath());
    QCOMPARE(settings.ReadString(u"options"_s, u"Fname"_s, u"zlv.zlv"_s), u"zlv.zlv"_s);
    QCOMPARE(settings.ReadInteger(u"options"_s, u"par"_s, 6), 6);
    // Neither making the object nor reading through it may create the file.
    QVERIFY(!QFile::exists(box.settingsPath()));
}

void SettingsFileTest::refusedWrite_throwsUnableToWrite()
{
    test::Sandbox box;
    box.write(u"plain"_s, "x");
    // The parent of this path is a regular file, so the write fails for any user.
    const QString path = box.path(u"plain/zlv1.ini"_s);
    try {
        SettingsFile(path).WriteString(u"options"_s, u"par"_s, u"1"_s);
        // Reached when no exception came, and fails the test then.
        QFAIL("the write should have failed");
    } catch (const UserError &e) {
        // The message is checked to the letter, with the full path at its end.
        QCOMPARE(e.message(), u"Unable to write to "_s + path);
    }
    QCOMPARE(box.read(u"plain"_s), QByteArray("x"));
}

void SettingsFileTest::readStrings_eachKeyAsReadStringGivesIt()
{
    test::Sandbox box;
    box.write(u"zlv1.ini"_s,
        "[zam]\r\nDATA-1 = \"04.11.2027\"\r\nday-1=7\r\ndata-1=later\r\n\r\n; note\r\ncz-1=\r\n"
        "[other]\r\nday-2=5\r\n[zam]\r\nday-2=6\r\n");
    const SettingsFile file(box.settingsPath());
    // Day-1 differs in case from the file. day-2 stands in [other] and in the second [zam],
    // neither of which counts, and cz-2 is nowhere, so both give the fallback.
    const QStringList keys {u"data-1"_s, u"Day-1"_s, u"cz-1"_s, u"day-2"_s, u"cz-2"_s};
    const QStringList values = file.ReadStrings(u"ZAM"_s, keys, u"?"_s);
    // The first line of a key counts, only the first section of a name, an empty value is empty.
    QCOMPARE(values, (QStringList {u"04.11.2027"_s, u"7"_s, QString(), u"?"_s, u"?"_s}));
    // Asks for the keys one by one, with the section spelled differently from above, to hold
    // ReadStrings to the rules of ReadString.
    for (qsizetype i = 0; i < keys.size(); ++i)
        QCOMPARE(file.ReadString(u"zam"_s, keys[i], u"?"_s), values[i]);
}

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
