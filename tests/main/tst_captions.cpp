// SPDX-License-Identifier: GPL-3.0-or-later
// Captions that the program paints itself lie wholly inside their controls.

#include "platform/fonts.h"
#include "support/fakes.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/rotatedlabel.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

QImage drawn(QWidget *control)
{
    QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QString captionOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    return qobject_cast<RotatedLabel *>(control)->text();
}

void setCaption(QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else
        qobject_cast<RotatedLabel *>(control)->setText(text);
}

// The pixels that the caption adds to its control, as the control's own
// coordinates: what differs from the control drawn without its caption.
QList<QPoint> captionInk(QWidget *control)
{
    const QString caption = captionOf(control);
    const QImage with = drawn(control);
    setCaption(control, QString());
    const QImage without = drawn(control);
    setCaption(control, caption);
    QList<QPoint> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink.append(QPoint(x, y));
    return ink;
}

// Where the toolkit may cut the caption: a push button's style draws it
// within the button's contents, everything else within the control.
QRect captionArea(QWidget *control)
{
    auto *button = qobject_cast<QPushButton *>(control);
    if (!button)
        return control->rect();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

} // namespace

class CaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintedCaptions_stayInsideTheirControls_data();
    void paintedCaptions_stayInsideTheirControls();
    void titleAtRest_readsAsOneWord();
};

void CaptionsTest::initTestCase()
{
    installFontSubstitutes(); // the faces that the program draws with
}

void CaptionsTest::paintedCaptions_stayInsideTheirControls_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("pointerOnLetter"); // -1: the letters rest
    QTest::addColumn<QStringList>("controls");

    const QStringList title {u"Label23"_s, u"Label37"_s, u"Label38"_s, u"Label39"_s, u"Label40"_s,
        u"Label41"_s, u"Label42"_s, u"Label43"_s, u"Label44"_s, u"Label45"_s};
    const QDate sunday(2024, 1, 14);
    const QDate monday(2024, 1, 15);
    QTest::newRow("day-off banner") << sunday << -1 << QStringList {u"DayOffLabel"_s};
    QTest::newRow("flat buttons, ПН shown enlarged")
        << monday << -1 << QStringList {u"Button1"_s, u"fsBitBtn1"_s};
    QTest::newRow("flat buttons, ПН at rest") << sunday << -1 << QStringList {u"Button1"_s};
    QTest::newRow("title letters at rest") << monday << -1 << title;
    for (int letter = 0; letter < 10; ++letter)
        QTest::addRow("title letters, pointer on letter %d", letter) << monday << letter << title;
}

// A caption cut where it may be cut leaves ink in the outermost pixels there;
// one drawn wholly inside leaves that ring clear.
void CaptionsTest::paintedCaptions_stayInsideTheirControls()
{
    QFETCH(QDate, today);
    QFETCH(int, pointerOnLetter);
    QFETCH(QStringList, controls);

    test::Sandbox box;
    box.time.set(QDateTime(today, QTime(10, 0)));
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    TForm1 window(box.services());
    if (pointerOnLetter >= 0)
        window.LetterMouseMove(pointerOnLetter);
    else
        window.FormMouseMove();

    for (const QString &name : controls) {
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        const QRect area = captionArea(control);
        const QRect inner = area.adjusted(1, 1, -1, -1);
        const QList<QPoint> ink = captionInk(control);
        QVERIFY2(!ink.isEmpty(), qPrintable(name + u": no caption drawn"_s));
        for (const QPoint &p : ink)
            QVERIFY2(inner.contains(p),
                qPrintable(u"%1 is inked at the edge of %2,%3 %4 × %5, at %6,%7"_s.arg(name)
                               .arg(area.x())
                               .arg(area.y())
                               .arg(area.width())
                               .arg(area.height())
                               .arg(p.x())
                               .arg(p.y())));
    }
}

// The letters keep the layout's left edges, and the room between one
// letter's ink and the next is much the same all along the word: no letter
// touches the next, and no room stands out by more than a few pixels, where
// the eye would break the word.
void CaptionsTest::titleAtRest_readsAsOneWord()
{
    test::Sandbox box;
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    TForm1 window(box.services());
    window.FormMouseMove();
    const int labels[] = {23, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    QList<int> gaps;
    int lastInkRight = 0;
    for (int i = 0; i < 10; ++i) {
        auto *letter = window.findChild<QLabel *>(u"Label"_s + QString::number(labels[i]));
        QVERIFY(letter);
        int inkLeft = letter->width();
        int inkRight = -1;
        for (const QPoint &p : captionInk(letter)) {
            inkLeft = qMin(inkLeft, p.x());
            inkRight = qMax(inkRight, p.x());
        }
        if (i > 0)
            gaps.append(letter->x() + inkLeft - lastInkRight - 1);
        lastInkRight = letter->x() + inkRight;
    }
    const auto [narrowest, widest] = std::minmax_element(gaps.cbegin(), gaps.cend());
    QVERIFY2(*narrowest >= 1 && *widest - *narrowest <= 5, qPrintable(u"room between the letters: "_s + [&] {
        QStringList texts;
        for (int gap : gaps)
            texts << QString::number(gap);
        return texts.join(u", "_s);
    }()));
}

QTEST_MAIN(CaptionsTest)
#include "tst_captions.moc"
