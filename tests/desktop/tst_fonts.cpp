// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"
#include "storage/codepage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
QFont windowsFont(const QString &face, int pixels, bool bold)
{
    QFont font(face);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Families of the faces that draw the text, as the glyph runs name them.
QStringList drawingFamilies(const QString &text, const QFont &font)
{
    // Glyph runs exist only after the text has been laid out. The single line has no width set, so
    // it takes the whole text.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // Glyph 0 is what a font draws for a character it lacks. The marker then joins the list
        // and makes a comparison with plain family names fail.
        if (run.glyphIndexes().contains(0))
            families << u"(missing glyphs)"_s;
        families << run.rawFont().familyName().toLower();
    }
    // A family may draw several runs but is listed once, in order of first use. That order depends
    // on the text, so the callers sort before comparing.
    families.removeDuplicates();
    return families;
}
} // namespace

class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsFace_resolvesToFreeFace_data();
    void windowsFace_resolvesToFreeFace();
    void russianText_drawnWithoutMissingGlyphs_data();
    void russianText_drawnWithoutMissingGlyphs();
    void fixedSizeCaptions_fitTheirControls();
    void installedFamilies_perFaceAndText_data();
    void installedFamilies_perFaceAndText();
    void installedFamilies_drawAsTheFaceDid_data();
    void installedFamilies_drawAsTheFaceDid();
};

// The substitutes apply to the whole application, so they are installed once, before any test asks
// for a Windows face.
void FontsTest::initTestCase()
{
    zlv::installFontSubstitutes();
}

void FontsTest::windowsFace_resolvesToFreeFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("expected");
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << false << u"Liberation Sans"_s;
    QTest::newRow("Arial bold") << u"Arial"_s << true << u"Liberation Sans"_s;
    QTest::newRow("Comic Sans MS") << u"Comic Sans MS"_s << false << u"Comic Neue"_s;
    QTest::newRow("Impact") << u"Impact"_s << false << u"DejaVu Sans Condensed"_s;
    QTest::newRow("Impact bold") << u"Impact"_s << true << u"DejaVu Sans Condensed"_s;
    QTest::newRow("Verdana bold") << u"Verdana"_s << true << u"DejaVu Sans"_s;
    QTest::newRow("Tahoma bold") << u"Tahoma"_s << true << u"DejaVu Sans Condensed"_s;
}

void FontsTest::windowsFace_resolvesToFreeFace()
{
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(QString, expected);
    // QFontInfo describes the font that was actually matched, whereas QFont::family() would only
    // repeat the requested name.
    const QFontInfo info(windowsFont(face, 16, bold));
    QCOMPARE(info.family(), expected);
    QCOMPARE(info.bold(), bold);
}

void FontsTest::russianText_drawnWithoutMissingGlyphs_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("expected"); // the faces that draw a Russian caption with digits
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << QStringList {u"liberation sans"_s};
    // Expected names are in lower case and sorted, as the test prepares the drawn ones: "andika"
    // comes before "comic neue" although it is the fallback.
    QTest::newRow("Arial") << u"Arial"_s << QStringList {u"liberation sans"_s};
    // Latin letters and digits stay in Comic Neue; Andika supplies the Cyrillic.
    QTest::newRow("Comic Sans MS") << u"Comic Sans MS"_s << QStringList {u"andika"_s, u"comic neue"_s};
    QTest::newRow("Impact") << u"Impact"_s << QStringList {u"dejavu sans condensed"_s};
    QTest::newRow("Verdana") << u"Verdana"_s << QStringList {u"dejavu sans"_s};
    QTest::newRow("Tahoma") << u"Tahoma"_s << QStringList {u"dejavu sans condensed"_s};
}

void FontsTest::russianText_drawnWithoutMissingGlyphs()
{
    QFETCH(QString, face);
    QFETCH(QStringList, expected);
    const QString caption = u"Сегодня: понедельник, 22 декабря. Числитель ЁЙЩЪЭЮЯ ёйщъэюя"_s;
    QStringList families = drawingFamilies(caption, windowsFont(face, 16, false));
    families.sort();
    QCOMPARE(families, expected);
}

// The controls do not grow with their text, so a substitute that is wider or taller than these
// limits would be cut off. The pixel sizes here must stay in step with those of the windows.
void FontsTest::fixedSizeCaptions_fitTheirControls()
{
    // The main window's green labels: "Comic Sans MS" 16 px in fixed widths.
    const QFontMetrics green(windowsFont(u"Comic Sans MS"_s, 16, false));
    QVERIFY(green.horizontalAdvance(u"Сегодня - "_s) <= 81);
    QVERIFY(green.horizontalAdvance(u"Вы лицезреете расписание на"_s) <= 241);
    QVERIFY(green.height() <= 23);

    // Day buttons: 75 x 57, "Impact" 32 px, "ПН" bold; a few pixels go to the frame.
    const QStringList days = {u"ПН"_s, u"ВТ"_s, u"СР"_s, u"ЧТ"_s, u"ПТ"_s, u"СБ"_s};
    for (const QString &day : days) {
        const QFontMetrics metrics(windowsFont(u"Impact"_s, 32, day == days.first()));
        QVERIFY2(metrics.horizontalAdvance(day) + 8 <= 75, qPrintable(day));
        QVERIFY2(metrics.height() + 4 <= 57, qPrintable(day));
    }

    // About's "OK": 75 x 25, "Tahoma" bold 16 px.
    const QFontMetrics ok(windowsFont(u"Tahoma"_s, 16, true));
    QVERIFY(ok.horizontalAdvance(u"OK"_s) + 8 <= 75);
    QVERIFY(ok.height() <= 25);

    // The day-off caption, "Verdana" bold 37 px, drawn at 45 degrees inside 241 x 241.
    const QFontMetrics dayOff(windowsFont(u"Verdana"_s, 37, true));
    // A box w by h turned by 45 degrees needs a square of side (w + h) / sqrt(2). With w = 280 and
    // h = 44 that is 324 / 1.414, about 229, which fits; the sum may reach about 340.
    const double side = (dayOff.horizontalAdvance(u"ВЫХОДНОЙ"_s) + dayOff.height()) / std::sqrt(2.0);
    QVERIFY2(side <= 241, qPrintable(QString::number(side)));
}

void FontsTest::installedFamilies_perFaceAndText_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<zlv::TextRange>("range");
    QTest::addColumn<QStringList>("expected");
    const auto cp1251 = zlv::TextRange::CodePage1251;
    const auto any = zlv::TextRange::AnyText;
    QTest::newRow("MS Sans Serif, own texts")
        << u"MS Sans Serif"_s << cp1251 << QStringList {u"Liberation Sans"_s};
    // Typed text may hold characters outside code page 1251, so a wider family is added at the
    // end. The order is compared too, since Qt tries the families from first to last.
    QTest::newRow("MS Sans Serif, typed")
        << u"MS Sans Serif"_s << any << QStringList {u"Liberation Sans"_s, u"DejaVu Sans"_s};
    QTest::newRow("Arial, own texts") << u"Arial"_s << cp1251 << QStringList {u"Liberation Sans"_s};
    // Comic Neue has no Cyrillic, so even the window's own texts need the list.
    QTest::newRow("Comic Sans MS, own texts")
        << u"Comic Sans MS"_s << cp1251 << QStringList {u"Comic Neue"_s, u"Andika"_s, u"DejaVu Sans"_s};
    QTest::newRow("Impact, own texts") << u"Impact"_s << cp1251 << QStringList {u"DejaVu Sans Condensed"_s};
    QTest::newRow("Tahoma, typed") << u"Tahoma"_s << any
                                   << QStringList {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s};
    // DejaVu Sans already stands in for Verdana, so it is not listed a second time as the
    // fallback.
    QTest::newRow("Verdana, typed") << u"Verdana"_s << any << QStringList {u"DejaVu Sans"_s};
    // A face without a substitute comes back under its own name.
    QTest::newRow("a face of no table") << u"DejaVu Serif"_s << cp1251 << QStringList {u"DejaVu Serif"_s};
}

void FontsTest::installedFamilies_perFaceAndText()
{
    QFETCH(QString, face);
    QFETCH(zlv::TextRange, range);
    QFETCH(QStringList, expected);
    QCOMPARE(zlv::installedFamilies(face, range), expected);
}

void FontsTest::installedFamilies_drawAsTheFaceDid_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<zlv::TextRange>("range");
    for (const QString &face :
        {u"MS Sans Serif"_s, u"Arial"_s, u"Comic Sans MS"_s, u"Impact"_s, u"Verdana"_s, u"Tahoma"_s}) {
        QTest::newRow(qPrintable(face + u", own texts"_s)) << face << false << zlv::TextRange::CodePage1251;
        QTest::newRow(qPrintable(face + u", bold, typed"_s)) << face << true << zlv::TextRange::AnyText;
    }
}

// Draws the same text twice, once through the substitutes of the Windows face and once with the
// list from installedFamilies, and expects the same set of drawing families. A family missing from
// the list, or a listed one that takes over characters from another, would make the sets differ.
void FontsTest::installedFamilies_drawAsTheFaceDid()
{
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(zlv::TextRange, range);
    // Every character of code page 1251, and typed text beyond it.
    QByteArray bytes;
    // The four bytes left out have no visible character to compare: 0x7f is a control, 0x98 is
    // unassigned, 0xa0 is the no-break space and 0xad the soft hyphen. That leaves 220 of 224. The
    // counter is an int because an 8-bit one could never pass 0xff and end the loop.
    for (int byte = 0x20; byte <= 0xff; ++byte)
        if (byte != 0x7f && byte != 0x98 && byte != 0xa0 && byte != 0xad)
            bytes += char(byte);
    QString text = zlv::cp1251::decode(bytes);
    if (range == zlv::TextRange::AnyText)
        text += u"ĀŁŐ ΑΒΓ אבג 中文 →∞"_s;

    QFont given = windowsFont(face, 16, bold);
    // setFamilies replaces the Windows face given to the constructor, so only the list decides
    // here; size and weight stay equal on both sides.
    given.setFamilies(zlv::installedFamilies(face, range));
    QStringList byFace = drawingFamilies(text, windowsFont(face, 16, bold));
    QStringList byFamilies = drawingFamilies(text, given);
    byFace.sort();
    byFamilies.sort();
    QCOMPARE(byFamilies, byFace);
}

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
