// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/lessongrid.h"

#include "ui/common/controlkit.h"
#include "ui/common/readablecolor.h"
#include "ui/main/mainlook.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fittedlabel.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Per row its top and the numbers of its five panels and their labels, in
// the order of the columns.
struct GridRow
{
    // The tops are 48 apart, which leaves a gap of 7 below a panel 41 high.
    int top;
    int panels[GridColumnCount];
    int labels[GridColumnCount];
};
// The numbers follow no formula, least of all in the last two rows, hence a table. Lesson 1's
// subject, for example, has panel number 6 and label number 9.
constexpr GridRow GridRows[LessonCount] = {
    {112, {2, 26, 6, 10, 14}, {1, 29, 9, 13, 17}},
    {160, {4, 27, 7, 11, 15}, {3, 30, 10, 14, 18}},
    {208, {3, 28, 8, 12, 16}, {2, 31, 11, 15, 19}},
    {256, {5, 29, 9, 13, 17}, {4, 32, 12, 16, 20}},
    {304, {18, 30, 20, 22, 24}, {5, 33, 7, 25, 27}},
    {352, {19, 31, 21, 23, 25}, {6, 34, 8, 26, 28}},
};

struct GridColumnLook
{
    const char16_t *role; // for screen readers, after the lesson number
    int left, width;
    // 16 less than the panel's width, for a margin of 8 on either side: 329 gives 313 for the
    // subject.
    int labelWidth;
    const char16_t *family;
    int pixelSize;
    bool bold;
    bool lessonField; // lowered and money green
};
// Indexed by int(GridColumn), so the rows must keep the order of that enum. Each column starts 7
// to the right of the one before: 136 + 57 + 7 = 200.
constexpr GridColumnLook GridColumns[GridColumnCount] = {
    {u"номер", 136, 57, 41, u"MS Sans Serif", 19, false, false},
    {u"начало", 200, 65, 49, u"Arial", 13, true, false},
    {u"предмет", 272, 329, 313, u"Arial", 16, true, true},
    {u"вид занятия", 608, 65, 49, u"Arial", 13, true, true},
    {u"аудитория", 680, 65, 49, u"Arial", 13, true, true},
};
// A label 25 high with 8 above and 8 below it.
constexpr int GridPanelHeight = 41;

} // namespace

// The widgets belong to client through Qt's parent links, while the grid keeps plain pointers to
// them; it must not be used once client is destroyed.
LessonGrid::LessonGrid(QWidget *client)
{
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const GridRow &row = GridRows[lesson - 1];
        for (int column = 0; column < GridColumnCount; ++column) {
            const GridColumnLook &look = GridColumns[column];
            QFrame *frame = makePanel(client, numberedName(u"Panel", row.panels[column]),
                {look.left, row.top, look.width, GridPanelHeight},
                look.lessonField ? QFrame::Sunken : QFrame::Raised);
            if (look.lessonField) {
                // A child widget shows its parent's background unless it fills its own, so the
                // green needs both the palette colour and the automatic fill.
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, colours::MoneyGreen);
                frame->setPalette(palette);
                frame->setAutoFillBackground(true);
            }
            // The texts typed into the timetable are fitted into their
            // cells; the number is the grid's own.
            const bool typed = column != int(GridColumn::Number);
            // Only the number column holds a plain QLabel. The casts to FittedLabel here, in
            // setCell and in show rely on that.
            QLabel *label = typed ? new FittedLabel(frame) : new QLabel(QString::number(lesson), frame);
            place(label, numberedName(u"Label", row.labels[column]), {8, 8, look.labelWidth, 25});
            label->setAlignment(Qt::AlignCenter);
            label->setFont(mainWindowFont(look.family, look.pixelSize, look.bold));
            if (typed)
                static_cast<FittedLabel *>(label)->setField(describe(lesson, column));
            else
                label->setAccessibleDescription(describe(lesson, column));
            // The money green stays under any theme, so its text colour does too.
            if (look.lessonField)
                setReadableTextColor(label, Qt::black);
            // A starting text, which stays until setStartTimes or show replaces it.
            if (typed)
                setCell(label, u"Label9"_s);
            m_panels[lesson - 1][column] = frame;
            m_labels[lesson - 1][column] = label;
        }
    }
}

// Places are computed from the tables and not from the current geometry, so repeated calls do not
// add up. With 40, 40 and 10, lesson 3 moves from 208 to 228 and becomes 51 high, its kind panel
// moves from 608 to 648, and its room panel moves to 720 and becomes 105 wide.
void LessonGrid::setExtent(int subjectWider, int roomWider, int rowHigher)
{
    m_rowHigher = rowHigher;
    const int wider[GridColumnCount] = {0, 0, subjectWider, 0, roomWider};
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const int top = GridRows[lesson - 1].top + (lesson - 1) * rowHigher;
        int shift = 0; // what the columns before have grown
        for (int column = 0; column < GridColumnCount; ++column) {
            const GridColumnLook &look = GridColumns[column];
            m_panels[lesson - 1][column]->setGeometry(
                look.left + shift, top, look.width + wider[column], GridPanelHeight + rowHigher);
            // The label keeps its height and moves down by half the growth, which keeps it
            // centred: 10 more gives 13 above and 13 below.
            m_labels[lesson - 1][column]->setGeometry(
                8, 8 + rowHigher / 2, look.labelWidth + wider[column], 25);
            shift += wider[column];
        }
    }
}

// 352 + 41 = 393 as laid out. Every row adds its own growth, so 10 more per row gives 453.
int LessonGrid::bottom() const
{
    return GridRows[LessonCount - 1].top + (LessonCount - 1) * m_rowHigher + GridPanelHeight + m_rowHigher;
}

QString LessonGrid::describe(int lesson, int column)
{
    return u"Пара "_s + QString::number(lesson) + u", "_s + QString::fromUtf16(GridColumns[column].role);
}

// The cast is unchecked: pass labels of any column but the number's.
void LessonGrid::setCell(QLabel *label, const QString &text)
{
    static_cast<FittedLabel *>(label)->setWholeText(text);
}

void LessonGrid::showRows(int count)
{
    // Starting at 2 keeps the first row shown even for a count of 0. Hiding a panel hides its
    // label too, and the text stays for when the row returns.
    for (int lesson = 2; lesson <= LessonCount; ++lesson)
        for (QFrame *frame : m_panels[lesson - 1])
            frame->setVisible(lesson <= count);
}

void LessonGrid::setStartTimes(const std::array<QString, LessonCount> &texts)
{
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        setCell(label(lesson, GridColumn::StartTime), texts[lesson - 1]);
}

void LessonGrid::show(const DayPlan &plan)
{
    // The row's number, not its position in the plan, picks the grid row, so it must lie between 1
    // and LessonCount. Start times are not touched here; they come through setStartTimes.
    for (const PlannedRow &row : plan.rows) {
        auto *subject = static_cast<FittedLabel *>(label(row.number, GridColumn::Subject));
        subject->setWholeText(shownSubject(row));
        subject->setNote(lessonNote(row));
        setCell(label(row.number, GridColumn::Kind), row.lesson.Kind);
        setCell(label(row.number, GridColumn::Room), row.lesson.Room);
    }
}

std::array<QString, LessonCount> LessonGrid::startTimes() const
{
    std::array<QString, LessonCount> texts;
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        texts[lesson - 1] = label(lesson, GridColumn::StartTime)->text();
    return texts;
}

// Going from lesson 2 to 3 first restores row 2 and then marks row 3, so at most one row is
// marked. A call with the lesson already marked changes nothing.
void LessonGrid::markInProgress(int lesson)
{
    if (lesson == m_inProgress)
        return;
    // The number panels have the plain window colour and fill nothing while unmarked.
    const auto look = [this](int row, bool marked) {
        QFrame *panel = numberPanel(row);
        panel->setAutoFillBackground(marked);
        panel->setBackgroundRole(marked ? QPalette::Highlight : QPalette::Window);
        QLabel *number = label(row, GridColumn::Number);
        number->setForegroundRole(marked ? QPalette::HighlightedText : QPalette::WindowText);
        // The theme's own pair may stand out too little (white on Fusion's blue).
        QPalette palette = number->palette();
        // The highlight pair is read from the panel, since that is what paints the background, and
        // the corrected text colour goes into the label's own palette, leaving the panel's as it
        // was.
        palette.setColor(QPalette::HighlightedText,
            readableOn(panel->palette().color(QPalette::HighlightedText),
                panel->palette().color(QPalette::Highlight)));
        number->setPalette(palette);
    };
    // 0 stands for no row and would index before the arrays, so both steps test for it.
    if (m_inProgress > 0)
        look(m_inProgress, false);
    if (lesson > 0)
        look(lesson, true);
    m_inProgress = lesson;
}

} // namespace zlv
