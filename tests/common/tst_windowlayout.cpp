// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the four windows stands where the layout puts it, at the
// size it gives, and a check box or radio button answers all over its place.

#include "platform/fonts.h"
#include "support/fakes.h"
#include "ui/about/aboutwindow.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A control's place in its parent. An empty size stands for a control that
// is sized to its text, whose place alone the layout gives.
struct Place
{
    // The object name, by which the test looks the control up in the whole window; it has to be
    // unique there.
    QString name;
    // Relative to the direct parent and not to the window, as QWidget::pos and geometry are; a
    // control inside a panel or page therefore has small coordinates.
    QRect rect;
};
using Layout = QList<Place>;

// The zero size makes QSize::isEmpty true, which is how the test knows to compare the position
// alone.
QRect at(int left, int top)
{
    return QRect(left, top, 0, 0);
}

// Collects one flat list from single entries and from repeated groups, whose places follow from a
// row or column index. The order of entries decides only which mismatch is reported first and in
// what order the boxes and radio buttons are clicked.
Layout mainWindowLayout()
{
    Layout layout {
        {u"Label22"_s, {304, 8, 81, 23}},
        {u"Label21"_s, {384, 8, 369, 25}},
        {u"GroupBox1"_s, {128, 8, 161, 57}},
        {u"RadioButton1"_s, {8, 16, 81, 17}},
        {u"RadioButton2"_s, {8, 32, 89, 17}},
        {u"Button8"_s, {296, 32, 75, 41}},
        {u"Button7"_s, {376, 32, 75, 41}},
        {u"Label35"_s, {136, 80, 241, 23}},
        {u"Label36"_s, {384, 80, 185, 23}},
        {u"Label46"_s, {512, 80, 153, 25}},
        {u"Panel1"_s, {8, 8, 105, 409}},
        // The day-off view of a Sunday makes the banner 281 high over the grid.
        {u"Panel32"_s, {136, 112, 609, 281}},
        {u"DayOffLabel"_s, {160, 32, 241, 241}},
        {u"Button10"_s, {136, 400, 129, 41}},
        {u"Button11"_s, {272, 400, 75, 41}},
        {u"Button9"_s, {352, 400, 73, 41}},
        {u"fsBitBtn1"_s, {8, 424, 105, 41}},
        {u"Label24"_s, {568, 432, 105, 33}},
        {u"cl1"_s, {688, 400, 80, 80}},
        {u"StBar1"_s, {0, 481, 777, 25}},
    };
    // Day buttons in the panel's order ПН, ВТ, СР, ЧТ, ПТ, СБ.
    const QString dayButtons[]
        = {u"Button1"_s, u"Button3"_s, u"Button4"_s, u"Button5"_s, u"Button6"_s, u"Button2"_s};
    // Buttons stand 64 apart and are 57 high, which leaves 7 between them. Button2 comes last in
    // the array, so its index is 5 and its top is 16 + 64 * 5 = 336.
    for (int i = 0; i < 6; ++i)
        layout.append({dayButtons[i], {14, 16 + 64 * i, 75, 57}});
    // Title letters are sized to their text: the layout gives left edges and the top.
    const Place letters[] = {
        {u"Label23"_s, at(464, 32)},
        {u"Label37"_s, at(480, 32)},
        {u"Label38"_s, at(504, 32)},
        {u"Label39"_s, at(528, 32)},
        {u"Label40"_s, at(560, 32)},
        {u"Label41"_s, at(584, 32)},
        {u"Label42"_s, at(608, 32)},
        {u"Label43"_s, at(632, 32)},
        {u"Label44"_s, at(656, 32)},
        {u"Label45"_s, at(680, 32)},
    };
    for (const Place &letter : letters)
        layout.append(letter);
    // The lesson grid: per row the panels and labels of the columns number,
    // start time, subject, kind and room. A number label's size is not given.
    struct GridRow
    {
        // The top edge that the five panels of a row share. The labels need no top of their own,
        // since each is placed inside its panel.
        int top;
        QString panels[5];
        QString labels[5];
    };
    // Rows follow every 48 pixels, from 112 to 352. The names are written out because their
    // numbers follow no single rule: the second row has Panel4 and Label3, the third Panel3 and
    // Label2.
    const GridRow grid[] = {
        {112, {u"Panel2"_s, u"Panel26"_s, u"Panel6"_s, u"Panel10"_s, u"Panel14"_s},
            {u"Label1"_s, u"Label29"_s, u"Label9"_s, u"Label13"_s, u"Label17"_s}},
        {160, {u"Panel4"_s, u"Panel27"_s, u"Panel7"_s, u"Panel11"_s, u"Panel15"_s},
            {u"Label3"_s, u"Label30"_s, u"Label10"_s, u"Label14"_s, u"Label18"_s}},
        {208, {u"Panel3"_s, u"Panel28"_s, u"Panel8"_s, u"Panel12"_s, u"Panel16"_s},
            {u"Label2"_s, u"Label31"_s, u"Label11"_s, u"Label15"_s, u"Label19"_s}},
        {256, {u"Panel5"_s, u"Panel29"_s, u"Panel9"_s, u"Panel13"_s, u"Panel17"_s},
            {u"Label4"_s, u"Label32"_s, u"Label12"_s, u"Label16"_s, u"Label20"_s}},
        {304, {u"Panel18"_s, u"Panel30"_s, u"Panel20"_s, u"Panel22"_s, u"Panel24"_s},
            {u"Label5"_s, u"Label33"_s, u"Label7"_s, u"Label25"_s, u"Label27"_s}},
        {352, {u"Panel19"_s, u"Panel31"_s, u"Panel21"_s, u"Panel23"_s, u"Panel25"_s},
            {u"Label6"_s, u"Label34"_s, u"Label8"_s, u"Label26"_s, u"Label28"_s}},
    };
    // Left edges by column, matched by index with widths and labelSizes. Each column starts 7
    // after the one before ends: 136 + 57 + 7 = 200. The last ends at 680 + 65 = 745, the same
    // right edge as Panel32 has with 136 + 609, so a change of the grid's width concerns both.
    const int lefts[] = {136, 200, 272, 608, 680};
    const int widths[] = {57, 65, 329, 65, 65};
    // A default QSize is -1 by -1 and counts as empty, so the number labels are checked by
    // position only, just like the places made by at. The other sizes leave a margin of 8 on each
    // side: 8 + 313 + 8 = 329, the width of the subject panel.
    const QSize labelSizes[] = {QSize(), {49, 25}, {313, 25}, {49, 25}, {49, 25}};
    for (const GridRow &row : grid)
        for (int column = 0; column < 5; ++column) {
            // In the first row, column 2 gives Panel6 at 272,112 with size 329 × 41. In the last
            // row the bottom edge is 352 + 41 = 393, which is also where Panel32 ends with 112 +
            // 281.
            layout.append({row.panels[column], {lefts[column], row.top, widths[column], 41}});
            // Every label sits at 8,8 of its own panel, whatever the row and column, because
            // places are relative to the parent.
            layout.append({row.labels[column], QRect(QPoint(8, 8), labelSizes[column])});
        }
    return layout;
}

Layout editorLayout()
{
    // PageControl1 and PageControl3 have equal rectangles; that is no conflict in this list, as
    // each entry is compared on its own and in its parent's coordinates.
    Layout layout {
        {u"PageControl2"_s, {8, 0, 673, 305}},
        {u"PageControl1"_s, {0, 4, 657, 261}},
        {u"PageControl3"_s, {0, 4, 657, 261}},
        {u"Button2"_s, {16, 320, 75, 25}},
        {u"Button1"_s, {104, 320, 75, 25}},
        {u"Button3"_s, {392, 376, 75, 25}},
        // The caption "Время начала" and the numbers before the start times
        // are sized to their text.
        {u"Label73"_s, at(48, 392)},
    };
    // The numbers before the start times, and the start-time edits, lessons 1 to 6.
    const QString startLabels[]
        = {u"Label74"_s, u"Label75"_s, u"Label76"_s, u"Label77"_s, u"Label78"_s, u"Label79"_s};
    // Kept in the same lesson order as startLabels, since one index picks both the number and the
    // edit beside it.
    const QString startEdits[]
        = {u"Edit145"_s, u"Edit146"_s, u"Edit147"_s, u"Edit148"_s, u"Edit149"_s, u"Edit150"_s};
    for (int i = 0; i < 6; ++i) {
        // Tops run from 328 for lesson 1 to 448 for lesson 6, 24 apart; the edits are 21 high, so
        // 3 pixels stay free between them.
        const int top = 328 + 24 * i;
        layout.append({startLabels[i], at(232, top)});
        layout.append({startEdits[i], {256, top, 57, 21}});
    }
    // Each day page's rows 1 to 6: the lesson number label, the subject edit,
    // the kind combo, the room edit and, on numerator pages, the every-week box.
    struct DayPage
    {
        // All arrays of a page are indexed by lesson row, so entry i of each one belongs to the
        // same line on the screen.
        QString labels[6];
        QString subjects[6];
        QString kinds[6];
        QString rooms[6];
        // Left as empty strings on the denominator pages, which have no such box; the loop below
        // takes an empty name as "nothing to check".
        QString everyWeekBoxes[6];
    };
    // The names have to be listed, as the numbering changes direction from page to page. On both
    // Monday pages the kinds and rooms of rows 4 to 6 count backwards (ComboBox6, 5, 4), and from
    // Tuesday on the subject and room edits share one zigzag: Edit13 and 14 in row 1, then Edit16
    // and 15 in row 2. Sorting a row by number would pair a name with the wrong place.
    const DayPage pages[] = {
        // numerator Monday
        {{u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label5"_s, u"Label6"_s},
            {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit5"_s, u"Edit6"_s},
            {u"ComboBox1"_s, u"ComboBox2"_s, u"ComboBox3"_s, u"ComboBox6"_s, u"ComboBox5"_s, u"ComboBox4"_s},
            {u"Edit7"_s, u"Edit8"_s, u"Edit9"_s, u"Edit12"_s, u"Edit11"_s, u"Edit10"_s},
            {u"CheckBox1"_s, u"CheckBox2"_s, u"CheckBox3"_s, u"CheckBox4"_s, u"CheckBox5"_s, u"CheckBox6"_s}},
        // numerator Tuesday
        {{u"Label7"_s, u"Label8"_s, u"Label9"_s, u"Label10"_s, u"Label11"_s, u"Label12"_s},
            {u"Edit13"_s, u"Edit16"_s, u"Edit17"_s, u"Edit20"_s, u"Edit21"_s, u"Edit24"_s},
            {u"ComboBox7"_s, u"ComboBox8"_s, u"ComboBox9"_s, u"ComboBox10"_s, u"ComboBox11"_s,
                u"ComboBox12"_s},
            {u"Edit14"_s, u"Edit15"_s, u"Edit18"_s, u"Edit19"_s, u"Edit22"_s, u"Edit23"_s},
            {u"CheckBox7"_s, u"CheckBox8"_s, u"CheckBox9"_s, u"CheckBox10"_s, u"CheckBox11"_s,
                u"CheckBox12"_s}},
        // numerator Wednesday
        {{u"Label13"_s, u"Label14"_s, u"Label15"_s, u"Label16"_s, u"Label17"_s, u"Label18"_s},
            {u"Edit25"_s, u"Edit28"_s, u"Edit29"_s, u"Edit32"_s, u"Edit33"_s, u"Edit36"_s},
            {u"ComboBox13"_s, u"ComboBox14"_s, u"ComboBox15"_s, u"ComboBox16"_s, u"ComboBox17"_s,
                u"ComboBox18"_s},
            {u"Edit26"_s, u"Edit27"_s, u"Edit30"_s, u"Edit31"_s, u"Edit34"_s, u"Edit35"_s},
            {u"CheckBox13"_s, u"CheckBox14"_s, u"CheckBox15"_s, u"CheckBox16"_s, u"CheckBox17"_s,
                u"CheckBox18"_s}},
        // numerator Thursday
        {{u"Label19"_s, u"Label20"_s, u"Label21"_s, u"Label22"_s, u"Label23"_s, u"Label24"_s},
            {u"Edit37"_s, u"Edit40"_s, u"Edit41"_s, u"Edit44"_s, u"Edit45"_s, u"Edit48"_s},
            {u"ComboBox19"_s, u"ComboBox20"_s, u"ComboBox21"_s, u"ComboBox22"_s, u"ComboBox23"_s,
                u"ComboBox24"_s},
            {u"Edit38"_s, u"Edit39"_s, u"Edit42"_s, u"Edit43"_s, u"Edit46"_s, u"Edit47"_s},
            {u"CheckBox19"_s, u"CheckBox20"_s, u"CheckBox21"_s, u"CheckBox22"_s, u"CheckBox23"_s,
                u"CheckBox24"_s}},
        // numerator Friday
        {{u"Label25"_s, u"Label26"_s, u"Label27"_s, u"Label28"_s, u"Label29"_s, u"Label30"_s},
            {u"Edit49"_s, u"Edit52"_s, u"Edit53"_s, u"Edit56"_s, u"Edit57"_s, u"Edit60"_s},
            {u"ComboBox25"_s, u"ComboBox26"_s, u"ComboBox27"_s, u"ComboBox28"_s, u"ComboBox29"_s,
                u"ComboBox30"_s},
            {u"Edit50"_s, u"Edit51"_s, u"Edit54"_s, u"Edit55"_s, u"Edit58"_s, u"Edit59"_s},
            {u"CheckBox25"_s, u"CheckBox26"_s, u"CheckBox27"_s, u"CheckBox28"_s, u"CheckBox29"_s,
                u"CheckBox30"_s}},
        // numerator Saturday
        {{u"Label31"_s, u"Label32"_s, u"Label33"_s, u"Label34"_s, u"Label35"_s, u"Label36"_s},
            {u"Edit61"_s, u"Edit64"_s, u"Edit65"_s, u"Edit68"_s, u"Edit69"_s, u"Edit72"_s},
            {u"ComboBox31"_s, u"ComboBox32"_s, u"ComboBox33"_s, u"ComboBox34"_s, u"ComboBox35"_s,
                u"ComboBox36"_s},
            {u"Edit62"_s, u"Edit63"_s, u"Edit66"_s, u"Edit67"_s, u"Edit70"_s, u"Edit71"_s},
            {u"CheckBox31"_s, u"CheckBox32"_s, u"CheckBox33"_s, u"CheckBox34"_s, u"CheckBox35"_s,
                u"CheckBox36"_s}},
        // denominator Monday
        {{u"Label37"_s, u"Label38"_s, u"Label39"_s, u"Label40"_s, u"Label41"_s, u"Label42"_s},
            {u"Edit73"_s, u"Edit74"_s, u"Edit75"_s, u"Edit76"_s, u"Edit77"_s, u"Edit78"_s},
            {u"ComboBox37"_s, u"ComboBox38"_s, u"ComboBox39"_s, u"ComboBox42"_s, u"ComboBox41"_s,
                u"ComboBox40"_s},
            {u"Edit79"_s, u"Edit80"_s, u"Edit81"_s, u"Edit84"_s, u"Edit83"_s, u"Edit82"_s}, {}},
        // denominator Tuesday
        {{u"Label43"_s, u"Label44"_s, u"Label45"_s, u"Label46"_s, u"Label47"_s, u"Label48"_s},
            {u"Edit85"_s, u"Edit88"_s, u"Edit89"_s, u"Edit92"_s, u"Edit93"_s, u"Edit96"_s},
            {u"ComboBox43"_s, u"ComboBox44"_s, u"ComboBox45"_s, u"ComboBox46"_s, u"ComboBox47"_s,
                u"ComboBox48"_s},
            {u"Edit86"_s, u"Edit87"_s, u"Edit90"_s, u"Edit91"_s, u"Edit94"_s, u"Edit95"_s}, {}},
        // denominator Wednesday
        {{u"Label49"_s, u"Label50"_s, u"Label51"_s, u"Label52"_s, u"Label53"_s, u"Label54"_s},
            {u"Edit97"_s, u"Edit100"_s, u"Edit101"_s, u"Edit104"_s, u"Edit105"_s, u"Edit108"_s},
            {u"ComboBox49"_s, u"ComboBox50"_s, u"ComboBox51"_s, u"ComboBox52"_s, u"ComboBox53"_s,
                u"ComboBox54"_s},
            {u"Edit98"_s, u"Edit99"_s, u"Edit102"_s, u"Edit103"_s, u"Edit106"_s, u"Edit107"_s}, {}},
        // denominator Thursday
        {{u"Label55"_s, u"Label56"_s, u"Label57"_s, u"Label58"_s, u"Label59"_s, u"Label60"_s},
            {u"Edit109"_s, u"Edit112"_s, u"Edit113"_s, u"Edit116"_s, u"Edit117"_s, u"Edit120"_s},
            {u"ComboBox55"_s, u"ComboBox56"_s, u"ComboBox57"_s, u"ComboBox58"_s, u"ComboBox59"_s,
                u"ComboBox60"_s},
            {u"Edit110"_s, u"Edit111"_s, u"Edit114"_s, u"Edit115"_s, u"Edit118"_s, u"Edit119"_s}, {}},
        // denominator Friday
        {{u"Label61"_s, u"Label62"_s, u"Label63"_s, u"Label64"_s, u"Label65"_s, u"Label66"_s},
            {u"Edit121"_s, u"Edit124"_s, u"Edit125"_s, u"Edit128"_s, u"Edit129"_s, u"Edit132"_s},
            {u"ComboBox61"_s, u"ComboBox62"_s, u"ComboBox63"_s, u"ComboBox64"_s, u"ComboBox65"_s,
                u"ComboBox66"_s},
            {u"Edit122"_s, u"Edit123"_s, u"Edit126"_s, u"Edit127"_s, u"Edit130"_s, u"Edit131"_s}, {}},
        // denominator Saturday
        {{u"Label67"_s, u"Label68"_s, u"Label69"_s, u"Label70"_s, u"Label71"_s, u"Label72"_s},
            {u"Edit133"_s, u"Edit136"_s, u"Edit137"_s, u"Edit140"_s, u"Edit141"_s, u"Edit144"_s},
            {u"ComboBox67"_s, u"ComboBox68"_s, u"ComboBox69"_s, u"ComboBox70"_s, u"ComboBox71"_s,
                u"ComboBox72"_s},
            {u"Edit134"_s, u"Edit135"_s, u"Edit138"_s, u"Edit139"_s, u"Edit142"_s, u"Edit143"_s}, {}},

    };
    // Every page uses the same coordinates, because each has its own origin; only the names
    // differ.
    for (const DayPage &page : pages)
        for (int i = 0; i < 6; ++i) {
            // Row 1 is at 32 and row 6 at 32 + 32 * 5 = 192. The top is shared by the whole row,
            // though the heights differ from 17 to 24.
            const int top = 32 + 32 * i;
            layout.append({page.labels[i], {40, top, 17, 24}});
            layout.append({page.subjects[i], {56, top, 121, 21}});
            layout.append({page.kinds[i], {184, top, 73, 21}});
            layout.append({page.rooms[i], {264, top, 49, 21}});
            // Without this test the denominator pages would add places with an empty name, and the
            // lookup by name would have no single control to find.
            if (!page.everyWeekBoxes[i].isEmpty())
                layout.append({page.everyWeekBoxes[i], {320, top, 113, 17}});
        }
    return layout;
}

// Every label of the About window is sized to its text.
Layout aboutLayout()
{
    // The button is the one entry here whose size is compared as well.
    return {
        {u"Label1"_s, at(16, 16)},
        {u"Label8"_s, at(16, 48)},
        {u"Label9"_s, at(16, 64)},
        {u"Label4"_s, at(16, 112)},
        {u"Label2"_s, at(80, 112)},
        {u"Label5"_s, at(16, 144)},
        {u"Label3"_s, at(144, 144)},
        {u"Button1"_s, {169, 232, 75, 25}},
    };
}

Layout replacementsLayout()
{
    Layout layout {
        {u"ListBox1"_s, {400, 72, 241, 273}},
        {u"cal1"_s, {16, 72, 191, 154}},
        {u"Button1"_s, {232, 240, 129, 25}},
        {u"Button2"_s, {464, 352, 75, 25}},
        {u"Button3"_s, {552, 352, 75, 25}},
        {u"Panel1"_s, {232, 8, 185, 49}},
        {u"ch"_s, {16, 8, 113, 17}},
        {u"zn"_s, {16, 24, 113, 17}},
    };
    const QString reasons[] = {u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s, u"r5"_s, u"r6"_s, u"r7"_s};
    // Tops run from 72 to 216, and the last entry ends at 216 + 17 = 233, just above Button1 at
    // 240.
    for (int i = 0; i < 7; ++i)
        layout.append({reasons[i], {240, 72 + 24 * i, 113, 17}});
    return layout;
}

// Brings the pages that hold a control to the front, so that it can be clicked.
void showPagesOf(QWidget *control)
{
    // Climbs from the control to the window. Whenever the parent is a stacked widget, w is one of
    // its pages and is made current. The climb goes on after the first hit, since stacks can be
    // nested and a page in front of a hidden stack would still not be visible. A control outside
    // any stack changes nothing.
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_standWhereTheLayoutPutsThem_data();
    void controls_standWhereTheLayoutPutsThem();
};

void WindowLayoutTest::initTestCase()
{
    // Runs once, ahead of all rows, so the substitutes are in place before the first window is
    // built.
    installFontSubstitutes(); // the faces that the program lays its captions out in
}

void WindowLayoutTest::controls_standWhereTheLayoutPutsThem_data()
{
    // The value selects the window class and its expected layout in the test. A new row needs a
    // branch of its own there, because any name that is not matched ends in the replacements
    // dialog.
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << u"main"_s;
    QTest::newRow("schedule editor") << u"editor"_s;
    QTest::newRow("About window") << u"about"_s;
    QTest::newRow("replacements dialog") << u"replacements"_s;
}

void WindowLayoutTest::controls_standWhereTheLayoutPutsThem()
{
    QFETCH(QString, window);
    // Declared before form, so the window is destroyed first and the services it was given outlive
    // it.
    test::Sandbox box;
    // The date also decides the expected layout: the 281 height of Panel32 holds for the day-off
    // view alone, so another day of the week would need other numbers.
    box.time.set(QDateTime(QDate(2024, 1, 14), QTime(10, 0))); // a Sunday: no day button is enlarged
    // The schedule has to be in place before the window is constructed, as the construction below
    // is the first thing that could read it.
    box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
    std::unique_ptr<QWidget> form;
    Layout layout;
    if (window == u"main") {
        form = std::make_unique<TForm1>(box.services());
        layout = mainWindowLayout();
    } else if (window == u"editor") {
        form = std::make_unique<TForm2>(box.services());
        layout = editorLayout();
    } else if (window == u"about") {
        form = std::make_unique<TForm3>(box.services());
        layout = aboutLayout();
    } else {
        form = std::make_unique<TForm4>(box.services());
        layout = replacementsLayout();
    }
    // Shown before anything is measured: Qt may put off laying out a hidden window, and the mouse
    // clicks further down need visible controls.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    for (const Place &place : layout) {
        // The search goes through all levels of children, including pages that are not in front.
        // Both a missing name and a repeated one fail here, so constFirst below always has a
        // control to return.
        const QList<QWidget *> found = form->findChildren<QWidget *>(place.name);
        QVERIFY2(found.size() == 1, qPrintable(place.name + u": not exactly one control of that name"_s));
        QWidget *control = found.constFirst();
        // For a place without a size, the expected size is copied into the actual rectangle, so
        // the comparison can differ only in position. For example, Label23 passes at 464,32
        // whatever width its font gives it. Other controls are compared with their full geometry.
        const QRect actual
            = place.rect.size().isEmpty() ? QRect(control->pos(), place.rect.size()) : control->geometry();
        // A mismatch ends the row at once, so the message names the first wrong control with its
        // real position and size, and later ones are not examined in that run.
        QVERIFY2(actual == place.rect,
            qPrintable(u"%1 at %2,%3 %4 × %5"_s.arg(place.name)
                           .arg(control->x())
                           .arg(control->y())
                           .arg(control->width())
                           .arg(control->height())));

        // Other controls are done once their place is right; clicking them could start real
        // actions of the window.
        if (!qobject_cast<QCheckBox *>(control) && !qobject_cast<QRadioButton *>(control))
            continue;
        // A click in the far corner of the place, well away from the box and its caption.
        auto *button = static_cast<QAbstractButton *>(control);
        // Has to come before the click, since a button on a page at the back is hidden and would
        // not get it. The place was compared earlier and does not depend on which page is in
        // front.
        showPagesOf(button);
        // A new spy for each button, so its count starts from zero.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // The point lies one pixel inside the last column and row: a box of 113 × 17 is clicked at
        // 111,15, where the largest valid point is 112,16. Toggled buttons are not set back, so
        // the remaining places are measured with this one changed.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() - 2));
        // Exactly one signal is wanted: none means that the corner is dead, and two would mean
        // that one click counts twice.
        QVERIFY2(clicked.count() == 1, qPrintable(place.name + u" does not answer at its right end"_s));
    }
    // The clicks run whatever handlers the window has attached, so this catches a failure that was
    // shown as an error box while the window was being built or clicked.
    QVERIFY(box.dialogs.errors.isEmpty());
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_windowlayout.moc"
