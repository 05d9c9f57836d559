// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every painted window stands out from its own background by
// at least 4.5:1, and the clock's marks from its face by 3:1, under a light
// and under a dark desktop theme.

#include "storage/schedulefile.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/sampletimetable.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/readablecolor.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"
#include "ui/welcome/welcomedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Paints real windows under a light and a dark palette, grabs them as images and measures contrast
// from the pixels instead of from the palette. For each text the most frequent colour in its
// widget's area counts as background, and the colour contrasting most with it as the text. The
// palette, the clock and the schedule file are set up before a window is built, so that it starts
// with them. Each test also requires a minimum number of checked texts, so that it cannot pass by
// finding none.
Q_DECLARE_METATYPE(QPalette)

namespace {

// As a dark qt6ct palette for Fusion sets it.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    // The same colours go to all three groups, so an inactive or disabled widget is held to the
    // same contrast as an active one.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, Qt::white);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(66, 66, 66));
        p.setColor(group, QPalette::Text, Qt::white);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(90, 90, 90));
        p.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
    }
    return p;
}

// Of the widget's painted area: the colour it is mostly filled with, and the
// colour standing out most from it, the text's own.
struct Painted
{
    QColor background;
    QColor text;
};

// The image must be a grab of top, and the widget must lie inside top, since its position is
// mapped there. The part is in the widget's own coordinates; left out, it means the whole widget.
Painted paintedIn(const QImage &window, const QWidget *widget, const QWidget *top, QRect part = {})
{
    if (part.isNull())
        part = widget->rect();
    // The grab is in device pixels while widgets measure in logical ones. At a ratio of 2, a 30 ×
    // 15 widget at (10, 20) is read as 60 × 30 pixels from (20, 40).
    const QRect area(widget->mapTo(top, part.topLeft()) * window.devicePixelRatio(),
        part.size() * window.devicePixelRatio());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[window.pixel(x, y)];
    QRgb background = 0;
    // Starts below any possible count, so the first colour met is always taken.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Starts as the background itself, a contrast of 1:1. An area of a single colour, such as a
    // text painted in its background's colour, therefore comes back as 1:1 and fails the check.
    // Smoothed glyph edges lie between the two colours and lose to the full text colour.
    QColor text(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrastRatio(QColor(it.key()), QColor(background)) > contrastRatio(text, QColor(background)))
            text = QColor(it.key());
    return {QColor(background), text};
}

// 11 (Thursday) and 14 (Sunday) January 2024; lessons in every row, one of
// them with a long subject and room.
ScheduleValues timetable()
{
    ScheduleValues values;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson)
                test::setLesson(values, parity, day, lesson, {u"Физика"_s, u"лекция"_s, u"418"_s});
    // Has to follow the loop, which would otherwise overwrite the long names with the ordinary
    // ones.
    values[lessonValueIndex(1, 4, 1, Field::Subject)] = u"Линейная алгебра и аналитическая геометрия"_s;
    values[lessonValueIndex(1, 4, 1, Field::Room)] = u"Большая химическая аудитория"_s;
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)] = u"8:30"_s;
    return values;
}

} // namespace

// Qt Test runs initTestCase first, and then each test once for every row of its _data function.
class ContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyText_standsOut_data();
    void everyText_standsOut();
    void otherWindows_everyText_standsOut_data();
    void otherWindows_everyText_standsOut();
};

void ContrastTest::initTestCase()
{
    // One fixed style makes the windows paint alike whatever the desktop uses. It is set before
    // the _data functions run, as they take the light palette from the current style.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
}

void ContrastTest::everyText_standsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QDate>("date");
    const QPalette light = QApplication::style()->standardPalette();
    QTest::newRow("light, a weekday") << light << QDate(2024, 1, 11);
    QTest::newRow("light, Sunday") << light << QDate(2024, 1, 14);
    QTest::newRow("dark, a weekday") << darkPalette() << QDate(2024, 1, 11);
    QTest::newRow("dark, Sunday") << darkPalette() << QDate(2024, 1, 14);
}

void ContrastTest::everyText_standsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QDate, date);
    // Set before the window is built, so that colours worked out during its construction already
    // follow this palette.
    QApplication::setPalette(palette);

    test::Sandbox box;
    // The hour matters for the clock check at the end: at 9:00 the hands point up and to the left,
    // leaving the right side of the face free.
    box.time.set(QDateTime(date, QTime(9, 0)));
    schedulefile::write(box.path(u"zlv.zlv"_s), timetable());
    TForm1 window(box.services());
    window.show();
    // Grabbing comes after the window is on screen, when its layout has settled.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer over the title's fifth letter: the looks of the wave too.
    QTest::mouseMove(window.findChild<QLabel *>(u"Label39"_s), QPoint(3, 20));
    // One image serves all the checks below, so they see the same moment.
    const QImage painted = window.grab().toImage();

    int checked = 0;
    for (const QLabel *label : window.centralWidget()->findChildren<QLabel *>()) {
        // Hidden and blank labels have no text to measure. The name test also leaves out
        // DayOffLabel, whose name does not begin with "Label"; it gets its own check after the
        // loop.
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty()
            || !label->objectName().startsWith(u"Label"_s))
            continue;
        // The day off covers the grid.
        if (date.dayOfWeek() == Qt::Sunday && label->parentWidget() != window.centralWidget())
            continue;
        const Painted p = paintedIn(painted, label, &window);
        const double ratio = contrastRatio(p.text, p.background);
        QVERIFY2(ratio >= 4.5,
            qPrintable(u"%1 «%2»: %3 on %4, %5:1"_s
                           .arg(label->objectName(), label->text(), p.text.name(), p.background.name())
                           .arg(ratio, 0, 'f', 2)));
        ++checked;
    }
    // Guards against the filters above skipping too much, for instance after a renaming. Sunday's
    // number is lower because the covered labels are left out.
    QVERIFY(checked >= (date.dayOfWeek() == Qt::Sunday ? 14 : 40));
    if (date.dayOfWeek() == Qt::Sunday) {
        // The banner is looked for on Sunday only, the day on which it covers the grid.
        const Painted p = paintedIn(painted, test::child<QWidget>(&window, u"DayOffLabel"_s), &window);
        QVERIFY2(contrastRatio(p.text, p.background) >= 4.5,
            qPrintable(p.text.name() + u" on "_s + p.background.name()));
    }
    // The clock's mark of three o'clock on its pale face, clear of the hands at 9:00.
    const QWidget *face = test::child<QWidget>(&window, u"cl1"_s);
    // A strip 9 wide and 6 high near the right edge, halfway down. On a face of 100 × 100 it
    // starts at (88, 47) and ends 3 pixels short of the edge, so that the mark and the face around
    // it are the colours compared.
    const Painted clock
        = paintedIn(painted, face, &window, QRect(face->width() - 12, face->height() / 2 - 3, 9, 6));
    QVERIFY2(contrastRatio(clock.text, clock.background) >= 3,
        qPrintable(clock.text.name() + u" on "_s + clock.background.name()));
}

void ContrastTest::otherWindows_everyText_standsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("window");
    const QPalette light = QApplication::style()->standardPalette();
    // Four windows under two palettes give eight rows. The names must match the comparisons in the
    // test below, where any other name opens the welcome dialog.
    for (const QString &window : {u"about"_s, u"editor"_s, u"replacements"_s, u"welcome"_s}) {
        QTest::addRow("light, %s", qPrintable(window)) << light << window;
        QTest::addRow("dark, %s", qPrintable(window)) << darkPalette() << window;
    }
}

void ContrastTest::otherWindows_everyText_standsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, window);
    QApplication::setPalette(palette);
    test::Sandbox box;
    box.time.set(QDateTime(QDate(2024, 1, 11), QTime(9, 0)));
    schedulefile::write(box.path(u"zlv.zlv"_s), timetable());
    // Declared after the sandbox, so the window is destroyed before the sandbox whose services it
    // was given.
    std::unique_ptr<QWidget> shown;
    if (window == u"about")
        shown = std::make_unique<TForm3>(box.services());
    else if (window == u"editor")
        shown = std::make_unique<TForm2>(box.services());
    else if (window == u"replacements")
        shown = std::make_unique<TForm4>(box.services());
    else
        shown = std::make_unique<WelcomeDialog>(QDate(2024, 1, 11));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QImage painted = shown->grab().toImage();
    int checked = 0;
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        // Unlike in the main window, labels count here whatever their names are.
        if (!label->isVisibleTo(shown.get()) || label->text().trimmed().isEmpty())
            continue;
        const Painted p = paintedIn(painted, label, shown.get());
        const double ratio = contrastRatio(p.text, p.background);
        QVERIFY2(ratio >= 4.5,
            qPrintable(u"%1 «%2»: %3 on %4, %5:1"_s
                           .arg(label->objectName(), label->text(), p.text.name(), p.background.name())
                           .arg(ratio, 0, 'f', 2)));
        ++checked;
    }
    // Radio buttons and check boxes paint their captions themselves, so the search for labels
    // misses them. Other kinds of button are not measured.
    for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(shown.get())
            || (!qobject_cast<const QRadioButton *>(button) && !qobject_cast<const QCheckBox *>(button)))
            continue;
        const Painted p = paintedIn(painted, button, shown.get());
        QVERIFY2(contrastRatio(p.text, p.background) >= 4.5,
            qPrintable(button->objectName() + u": "_s + p.text.name() + u" on "_s + p.background.name()));
        ++checked;
    }
    // A low floor that has to suit all four windows; it counts labels and buttons together.
    QVERIFY(checked >= 3);
}

QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
