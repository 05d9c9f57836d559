#include "storage/settingsfile.h"
#include "support/fakes.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Bytes no settings file was ever meant to hold, the same on every run.
QByteArray garbage(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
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
};

void SettingsFaultsTest::damagedFile_readsByTheRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fname"); // ReadString("options", "Fname", "zlv.zlv")
    QTest::addColumn<int>("par"); // ReadInteger("options", "par", 6)

    const QByteArray noise = garbage(64 * 1024, 1);
    QTest::newRow("binary garbage") << noise << u"zlv.zlv"_s << 6;
    QTest::newRow("garbage around the section")
        << noise + "\r\n[options]\r\npar=3\r\nFname=x.zlv\r\n" + noise << u"x.zlv"_s << 3;
    QTest::newRow("NUL bytes in the value")
        << QByteArray("[options]\r\nFname=a\0b\r\npar=\0\r\n", 28) << u"a\0b"_s << 6;
    QTest::newRow("duplicate keys: the first counts")
        << QByteArray("[options]\r\npar=2\r\nPAR=5\r\nFname=one\r\nfname=two\r\n") << u"one"_s << 2;
    QTest::newRow("duplicate sections: the first counts")
        << QByteArray("[options]\r\npar=2\r\n[OPTIONS]\r\npar=4\r\nFname=late\r\n") << u"zlv.zlv"_s << 2;
    QTest::newRow("100 000-character Fname is cut to 2047")
        << "[options]\r\nFname=" + QByteArray(100'000, 'q') + "\r\n"
        << QString(2047, u'q') << 6;
    QTest::newRow("quoted 100 000-character Fname") << "[options]\r\nFname=\"" + QByteArray(100'000, 'q')
            + "\"\r\n" << QString(2047, u'q') << 6;
    QTest::newRow("100 000-character line without an equals sign")
        << "[options]\r\n" + QByteArray(100'000, 'k') + "\r\npar=1\r\n"
        << u"zlv.zlv"_s << 1;
    QTest::newRow("section header never closed") << QByteArray("[options\r\npar=5\r\n") << u"zlv.zlv"_s << 5;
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
    QCOMPARE(box.read(u"zlv1.ini"_s), file);
}

void SettingsFaultsTest::badNumber_givesDefault_data()
{
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("99999999999") << QByteArray("99999999999");
    QTest::newRow("-2147483649") << QByteArray("-2147483649");
    QTest::newRow("0x alone") << QByteArray("0x");
    QTest::newRow("0X alone") << QByteArray("0X");
    QTest::newRow("0x beyond 32 bits") << QByteArray("0x100000000");
    QTest::newRow("a second 0x") << QByteArray("0x0x10");
    QTest::newRow("$0x10") << QByteArray("$0x10");
    QTest::newRow("blank after 0x") << QByteArray("0x 5");
    QTest::newRow("blank after $") << QByteArray("$ 5");
    QTest::newRow("sign after $") << QByteArray("$-5");
    QTest::newRow("hex then NUL") << QByteArray("$FF\0junk", 8);
    QTest::newRow("decimal then NUL") << QByteArray("12\0"
                                                    "3",
        4);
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
    QCOMPARE(box.read(u"zlv1.ini"_s), head + "par=6" + tail);
}

QTEST_GUILESS_MAIN(SettingsFaultsTest)
#include "tst_settingsfaults.moc"
