// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/replacements/replacementsdialog.h"

#include "domain/weekparity.h"
#include "storage/programsettings.h"
#include "ui/common/controlkit.h"
#include "ui/common/errorbox.h"
#include "ui/common/secondarywindow.h"
#include "ui/widgets/wholebuttons.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Records replacements in a table of fixed slots and writes the whole table to the settings on
// request. The constructor builds the controls, chains their focus order and then reads the stored
// entries, which needs the controls in place. Button1Click adds to the table and the list in
// memory; Button2Click is what writes them out. NextReplacement, counted from 1, marks the slot to
// fill next, and m_known holds the stored state last seen, by which showEvent decides whether to
// read again.
constexpr QPoint WindowPlace {78, 88};
constexpr QSize OuterSize {658, 431};
// The font search stops here: if even 7 pixels do not fit, the calendar stays at that size.
constexpr int SmallestCalendarFontPixels = 7;

constexpr QSize ChoiceSize {113, 17};
constexpr int ListItemHeight = 13;

// The texts are plain pointers so that the tables can be constant; makeChoices turns them into
// strings when it builds the buttons.
struct Choice
{
    const char16_t *name;
    const char16_t *caption;
};

// A day choice's code is its place in the table, counted from 1.
constexpr std::array<Choice, 7> DayChoices {{
    {u"r1", u"Понедельник"},
    {u"r2", u"Вторник"},
    {u"r3", u"Среда"},
    {u"r4", u"Четверг"},
    {u"r5", u"Пятница"},
    {u"r6", u"Суббота"},
    {u"r7", u"Выходной"},
}};
constexpr QPoint FirstDayPlace {240, 72};
// Seven buttons from 72 put the last at 216; with a height of 17 it ends at 233, just above
// Button1 at 240.
constexpr int DayStep = 24;

// So is a parity choice's: 1 numerator, 2 denominator.
constexpr std::array<Choice, 2> ParityChoices {{
    {u"ch", parityTitle(1)},
    {u"zn", parityTitle(2)},
}};
// Relative to Panel1, the parent of these buttons, and not to the window. The second starts at 24
// and ends at 41, within the panel's height of 49.
constexpr QPoint FirstParityPlace {16, 8};
constexpr int ParityStep = 16;

constexpr QRect PanelPlace {232, 8, 185, 49};
constexpr QRect ListPlace {400, 72, 241, 273};
constexpr QRect CalendarPlace {16, 72, 191, 154};

// A fixed date kept with the dialog, not today.
QDate calendarStart()
{
    return QDate(2004, 11, 4);
}

// The largest font not above the window's that lets the calendar's eight
// columns, week numbers included, fit its fixed place.
void fitCalendarFont(QCalendarWidget *calendar, QSize place)
{
    QFont font = calendar->font();
    for (int pixels = WindowFontPixels; pixels >= SmallestCalendarFontPixels; --pixels) {
        font.setPixelSize(pixels);
        calendar->setFont(font);
        // Asked again after each change of font, as the size needed depends on the font just set.
        const QSize needed = calendar->minimumSizeHint();
        if (needed.width() <= place.width() && needed.height() <= place.height())
            return;
    }
}

// Radio buttons from a table into one exclusive group, each with its code as id.
template<std::size_t N>
QButtonGroup *makeChoices(QWidget *parent, const std::array<Choice, N> &choices, QPoint first, int step)
{
    // The id of the checked button is stored as the code without conversion, so the order of a
    // table is part of the stored format. The fifth day choice, at i = 4, gets id 5 and stands 96
    // pixels below the first.
    auto *group = new QButtonGroup(parent);
    for (std::size_t i = 0; i < N; ++i) {
        const QRect place(first + QPoint(0, step * static_cast<int>(i)), ChoiceSize);
        group->addButton(build<QRadioButton, WholeRadioButton>(parent,
                             ControlRow<QRadioButton> {QString::fromUtf16(choices[i].name), place,
                                 QString::fromUtf16(choices[i].caption)}),
            static_cast<int>(i) + 1);
    }
    // With one button checked from the start, checkedId() gives a real code and not -1, which
    // Button1Click would cast to an unsigned number.
    group->buttons().constFirst()->setChecked(true);
    return group;
}

} // namespace

QString TForm4::dateText(const QDate &date)
{
    return ProgramSettings::replacementDateText(date);
}

TForm4::TForm4(const Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setUpSecondaryWindow(this, u"Замены"_s, WindowPlace, OuterSize);

    createControls();
    chainTabOrder();
    readStored();
}

// Entries added but not yet written survive hiding as long as the stored ones are unchanged. If
// those differ, readStored replaces the table and the list, and the unwritten entries go.
void TForm4::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runHandler(m_services, this, [this] {
        if (ProgramSettings(*m_services.settings).storedReplacements() != m_known)
            readStored();
    });
}

void TForm4::readStored()
{
    const QList<StoredReplacement> stored = ProgramSettings(*m_services.settings).storedReplacements();
    m_known = stored;
    ListBox1->clear();
    NextReplacement = 1;
    // Reads one stored entry for each slot, so the list must hold at least Capacity of them. Both
    // arrays are set in each slot, so nothing of an earlier reading remains.
    for (int i = 0; i < Capacity; ++i) {
        const StoredReplacement &entry = stored[i];
        Replacements[i] = entry.readable ? entry.replacement : Replacement {};
        m_unreadable[i] = entry.readable ? std::nullopt : std::optional(entry);
        if (entry.readable && entry.replacement.isEmpty())
            continue;
        // The slot after this one, counted from 1: an entry at i = 4 gives 6, and gaps before it
        // are not filled later. An entry in the last slot, i = 29, gives 31, which isFull() takes
        // as full. An unreadable entry moves the mark too, though it gets no line, so that a new
        // one cannot take its slot.
        NextReplacement = quint16(i + 2);
        if (entry.readable)
            addLine(entry.replacement);
    }
    showFullness();
}

void TForm4::showFullness()
{
    Button1->setEnabled(!isFull());
    Button1->setToolTip(isFull() ? u"Таблица замен заполнена (30 записей)"_s : QString());
}

void TForm4::addLine(const Replacement &replacement)
{
    // A code outside the table gives an empty caption instead of an index out of range; code 0
    // would otherwise read at -1.
    const auto caption = [](const auto &choices, int code) {
        return code >= 1 && code <= int(choices.size()) ? QString::fromUtf16(choices[code - 1].caption)
                                                        : QString();
    };
    auto *item = new QListWidgetItem(dateText(replacement.Date) + u"->"_s
        + caption(DayChoices, replacement.DayCode) + u' ' + caption(ParityChoices, replacement.ParityCode));
    item->setSizeHint(QSize(0, ListItemHeight));
    ListBox1->addItem(item);
}

void TForm4::createControls()
{
    ListBox1 = place(new QListWidget(this), u"ListBox1"_s, ListPlace);

    dayGroup = makeChoices(this, DayChoices, FirstDayPlace, DayStep);

    cal1 = place(new QCalendarWidget(this), u"cal1"_s, CalendarPlace);
    cal1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    cal1->setSelectionMode(QCalendarWidget::SingleSelection);
    cal1->setSelectedDate(calendarStart());
    // Comes after the week numbers are turned on, since their column adds to the width the
    // calendar needs.
    fitCalendarFont(cal1, CalendarPlace.size());

    const CommandRow<TForm4> buttons[] = {
        {{u"Button1"_s, {232, 240, 129, 25}, u"Заменить"_s, &Button1}, &TForm4::Button1Click},
        {{u"Button2"_s, {464, 352, 75, 25}, u"ОК"_s, &Button2}, &TForm4::Button2Click},
        {{u"Button3"_s, {552, 352, 75, 25}, u"Отмена"_s, &Button3}, &TForm4::Button3Click},
    };
    for (const CommandRow<TForm4> &row : buttons)
        buildCommand(m_services, this, this, row);

    // The panel is made before its choices because it is their parent. The two groups are
    // separate, so a day and a parity can be checked at once.
    Panel1 = makePanel(this, u"Panel1"_s, PanelPlace, QFrame::Sunken);
    parityGroup = makeChoices(Panel1, ParityChoices, FirstParityPlace, ParityStep);
}

void TForm4::chainTabOrder()
{
    QList<QWidget *> order {ListBox1};
    for (QAbstractButton *day : dayGroup->buttons())
        order.append(day);
    order.append(cal1);
    order << Button1 << Button2 << Button3 << Panel1;
    for (QAbstractButton *parity : parityGroup->buttons())
        order.append(parity);
    chainFocus(order);
}

void TForm4::Button1Click()
{
    // A full table takes nothing more; the button is off by then anyway.
    if (isFull())
        return;
    // The parity is recorded for a day off as well.
    const Replacement replacement {cal1->selectedDate(), static_cast<quint16>(dayGroup->checkedId()),
        static_cast<quint16>(parityGroup->checkedId())};
    addLine(replacement);
    // The mark counts from 1 and the array from 0: with NextReplacement at 1 the entry goes into
    // slot 0. The step comes before showFullness, so that the button goes off right after the last
    // slot is filled.
    Replacements[NextReplacement - 1] = replacement;
    ++NextReplacement;
    showFullness();
}

void TForm4::Button2Click()
{
    QList<StoredReplacement> entries;
    for (int i = 0; i < Capacity; ++i) {
        // An unreadable entry goes back as it was read; its slot in Replacements holds just an
        // empty placeholder, which would overwrite the stored texts.
        if (m_unreadable[i]) {
            entries.append(*m_unreadable[i]);
            continue;
        }
        StoredReplacement entry;
        entry.readable = true;
        entry.replacement = Replacements[i];
        entries.append(entry);
    }
    const ProgramSettings settings(*m_services.settings);
    settings.writeReplacements(entries);
    // Read back instead of taken from entries, so that showEvent compares like with like: two
    // results of the same reading.
    m_known = settings.storedReplacements();
    hide();
}

// Hides without undoing: entries added stay in the table, and a later Button2Click writes them
// unless showEvent has read the table anew.
void TForm4::Button3Click()
{
    hide();
}

} // namespace zlv
