// SPDX-License-Identifier: GPL-3.0-or-later
// A text too wide for its label: first a pixel or two smaller, then cut at
// its end with "…", never at both ends; the whole text stays readable.

#include "ui/widgets/fittedlabel.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zlv::FittedLabel;

class FittedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
    void painted_startsAtTheLeftOfTheText();
};

namespace {

QFont cellFont(int pixels)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

void FittedLabelTest::fits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels"); // the label's font
    QTest::addColumn<double>("widthShare"); // the label's width against the text's at that size
    QTest::addColumn<int>("shownPixels"); // 0: whatever it takes, shortened
    QTest::addColumn<bool>("shortened");

    const QString subject = u"Линейная алгебра и аналитическая геометрия"_s;
    QTest::newRow("fits") << subject << 16 << 1.05 << 16 << false;
    QTest::newRow("a little too wide: one pixel smaller") << subject << 16 << 0.97 << 15 << false;
    QTest::newRow("too wide: shortened") << subject << 16 << 0.6 << 14 << true;
    QTest::newRow("small font: never below readable") << u"практика"_s << 12 << 0.9 << 11 << true;
    QTest::newRow("smallest readable already: shortened") << u"практика"_s << 11 << 0.8 << 11 << true;
    QTest::newRow("empty") << QString() << 13 << 0.0 << 13 << false;
}

void FittedLabelTest::fits()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(double, widthShare);
    QFETCH(int, shownPixels);
    QFETCH(bool, shortened);

    FittedLabel label;
    label.setFont(cellFont(pixels));
    const int width = std::max(20, int(QFontMetrics(label.font()).horizontalAdvance(text) * widthShare));
    label.resize(width, 25);
    label.setField(u"Пара 1, предмет"_s);
    label.setWholeText(text);

    QCOMPARE(label.text(), text);
    QCOMPARE(label.shownFont().pixelSize(), shownPixels);
    const QString shown = label.shownText();
    QVERIFY(QFontMetrics(label.shownFont()).horizontalAdvance(shown) <= label.contentsRect().width());
    QCOMPARE(shown.endsWith(u'…'), shortened);
    QCOMPARE(shown == text, !shortened);
    if (shortened)
        QVERIFY2(text.startsWith(shown.chopped(1)), qPrintable(shown));
    QCOMPARE(label.toolTip(), shortened ? text : QString());
    // What a screen reader reads: the whole text, and the field with it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), text);
    QCOMPARE(accessible->text(QAccessible::Description),
        text.isEmpty() ? u"Пара 1, предмет"_s : u"Пара 1, предмет: "_s + text);
}

void FittedLabelTest::painted_startsAtTheLeftOfTheText()
{
    // Centred, a shortened text begins at the label's left edge and never
    // spills over either edge.
    FittedLabel label;
    label.setAlignment(Qt::AlignCenter);
    label.setFont(cellFont(16));
    label.resize(120, 25);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setWholeText(u"Линейная алгебра и аналитическая геометрия"_s);
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);

    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(right > left);
    QVERIFY2(left >= 0 && left <= 8, qPrintable(QString::number(left)));
    QVERIFY2(right <= image.width() - 1, qPrintable(QString::number(right)));
}

QTEST_MAIN(FittedLabelTest)
#include "tst_fittedlabel.moc"
