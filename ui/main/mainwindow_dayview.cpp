// One day of lessons, the parity choice, Today and Tomorrow.

#include "ui/main/mainwindow.h"

#include "components/clock.h"
#include "domain/dayplan.h"
#include "domain/weekparity.h"
#include "ui/widgets/rotatedlabel.h"
#include "storage/programsettings.h"
#include "ui/main/lessongrid.h"
#include "ui/main/mainlayout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Shows one day of the timetable: a weekday's lessons for a parity, or a day-off panel laid over
// them. Today and Tomorrow take the date from the clock, work out the parity and let the term's
// plan decide first; where it has no say, the plain weekday does. They end either in a day
// button's click or in the day-off panel. The parity, ViewCode and TodayMode in m_state carry the
// choice between the handlers, so they must be set before that click.
constexpr int DayOffViewCode = 8;
constexpr int DayOffPanelHeight = 281;

} // namespace

// The number must belong to a day button: the index found from it is used here unchecked, and
// RadioButtonClick tests it before calling.
void TForm1::DayButtonClick(int buttonNumber)
{
    const int shown = dayButtonIndex(buttonNumber);
    const DayButtonRow &row = kDayButtons[shown];

    Label35->setText(u"Вы лицезреете расписание на"_s);
    Panel32->hide();
    ReplacementLine->hide();
    Label36->setText(QString::fromUtf16(row.dayName));
    for (int i = 0; i < DayCount; ++i)
        m_dayButtons[i]->setGeometry(
            i == shown ? kDayButtons[i].enlargedPlace() : kDayButtons[i].normalPlace());
    m_state.ViewCode = buttonNumber;
    // In TodayMode the caller has already put the parity in m_state, so it is kept. Otherwise the
    // checked radio button decides.
    if (!m_state.TodayMode) {
        if (RadioButton1->isChecked())
            m_state.Parity = 1;
        if (RadioButton2->isChecked())
            m_state.Parity = 2;
    }
    // The header names the week of the lessons below it, whichever set it.
    Label46->setText(QString::fromUtf16(parityWord(m_state.Parity)));
    // Rows hidden by the lessons-per-day choice are filled too.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        m_grid->setLesson(lesson, m_state.Timetable.at(m_state.Parity, row.day, lesson));
    // The flag covers one shown day only: the next day button pressed by hand reads the radio
    // buttons again.
    m_state.TodayMode = false;
    // This comes last because the mark depends on the ViewCode, the parity and the hidden panel,
    // all set above.
    markLessonInProgress();
}

void TForm1::RadioButtonClick(int parity)
{
    m_state.Parity = parity;
    // With a day-off view there is no day button to repeat, so today is worked out anew, and its
    // parity from the date replaces the one set above.
    if (dayButtonIndex(m_state.ViewCode) >= 0)
        DayButtonClick(m_state.ViewCode);
    else if (m_state.ViewCode == DayOffViewCode)
        Button8Click();
}

void TForm1::selectParityButton(int parity)
{
    // Only the selection follows: the radio handler would show the day again.
    const QSignalBlocker blockFirst(RadioButton1);
    // Both need blocking, since checking one radio button unchecks the other and each would signal
    // its change. The blocks end when the function returns.
    const QSignalBlocker blockSecond(RadioButton2);
    (parity == 1 ? RadioButton1 : RadioButton2)->setChecked(true);
}

void TForm1::showDayOff(const QString &header, bool holidays)
{
    Panel32->resize(Panel32->width(), DayOffPanelHeight);
    DayOffLabel->setText(holidays ? u"Каникулы"_s : u"ВЫХОДНОЙ"_s);
    DayOffLabel->setAccessibleName(DayOffLabel->text());
    Panel32->show();
    Panel32->raise();
    ReplacementLine->hide();
    Label35->setText(header);
    Label36->setText(holidays ? u"Каникулы"_s : u"Выходной!!!"_s);
    // With the panel shown no lesson counts as in progress, so this call clears the mark.
    markLessonInProgress();
}

DayPlan TForm1::plannedDay(const QDate &today, bool tomorrow) const
{
    // Parts read at a turn of midnight may name no date: the term has no say then.
    if (!today.isValid())
        return DayPlan {};
    const ProgramSettings settings(*m_services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    const Schedule schedule {m_state.Timetable, m_grid->startTimes()};
    // Both functions are given today's date; the caller must not add a day for tomorrow.
    return tomorrow ? tomorrowPlanFor(today, schedule, m_markedLessonsPerDay, calendar)
                    : planFor(today, schedule, m_markedLessonsPerDay, calendar);
}

// Returns true when the term has decided the view and it is already drawn. False means nothing was
// touched, and the caller shows the plain weekday.
bool TForm1::showTermDay(const DayPlan &plan, const QString &dayOffHeader)
{
    if (plan.holidays) {
        showDayOff(dayOffHeader, true);
        return true;
    }
    if (!plan.replacement)
        return false;
    if (plan.isMoved()) {
        // The day whose plan it follows, in that plan's week.
        m_state.Parity = plan.parity;
        selectParityButton(plan.parity);
        // TodayMode is still on here, so the click keeps the plan's parity.
        m_dayButtons[dayButtonIndexOfDay(plan.planDay)]->click();
    } else {
        showDayOff(dayOffHeader);
    }
    // The text is set after the view is drawn, because both the day button's handler and
    // showDayOff hide this line.
    ReplacementLine->setText(replacementLine(*plan.replacement));
    ReplacementLine->show();
    return true;
}

void TForm1::Button8Click()
{
    // This stands only if today turns out to be a day off; a day button's click overwrites it with
    // its own number.
    m_state.ViewCode = DayOffViewCode;
    m_state.TodayMode = true;
    const quint16 day = Clock1->Day();
    const quint16 month = Clock1->Month();
    const quint16 year = Clock1->Year();
    Label21->setText(Clock1->GetDTFormat(2));
    const quint16 dayOfWeek = Clock1->Day_Week();
    m_state.Parity
        = parityOn(day, dayOfWeek, year, month, ProgramSettings(*m_services.settings).weekAnchor());
    m_state.ParityWord = QString::fromUtf16(parityWord(m_state.Parity));
    selectParityButton(m_state.Parity);
    const DayPlan plan = plannedDay(QDate(year, month, day), false);
    if (showTermDay(plan, u"Вы можете отдыхать - сегодня"_s)) {
        // A moved day keeps the week word that its day button wrote; a day off has none.
        if (plan.isDayOff())
            Label46->clear();
    } else if (dayOfWeek >= 1 && dayOfWeek <= DayCount) {
        m_dayButtons[dayButtonIndexOfDay(dayOfWeek)]->click();
    } else {
        showDayOff(u"Вы можете отдыхать - сегодня"_s);
        Label46->clear();
    }
}

void TForm1::Button7Click()
{
    m_state.TodayMode = true;
    const quint16 day = Clock1->Day();
    const quint16 month = Clock1->Month();
    const quint16 year = Clock1->Year();
    const quint16 dayOfWeek = Clock1->Day_Week();
    m_state.Parity
        = parityOn(day, dayOfWeek, year, month, ProgramSettings(*m_services.settings).weekAnchor());
    // Sunday: tomorrow begins a week of the other parity.
    if (dayOfWeek > DayCount)
        m_state.Parity = 3 - m_state.Parity;
    // The parity is 1 or 2, so taking it from 3 swaps it: 3 - 1 = 2 and 3 - 2 = 1. The radio
    // buttons follow only after the swap.
    selectParityButton(m_state.Parity);
    if (!showTermDay(plannedDay(QDate(year, month, day), true), u"Вы можете отдыхать - завтра"_s)) {
        if (dayOfWeek < DayCount)
            m_dayButtons[dayButtonIndexOfDay(dayOfWeek + 1)]->click();
        else if (dayOfWeek == DayCount)
            showDayOff(u"Вы можете отдыхать - завтра"_s);
        else
            m_dayButtons[dayButtonIndexOfDay(1)]->click();
    }
    // showDayOff leaves this label alone, so without this line a day off tomorrow would keep the
    // word of the view before it.
    Label46->setText(QString::fromUtf16(parityWord(m_state.Parity)));
}

} // namespace zlv
