// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editorwindow.h"

#include "document/timetabledocument.h"
#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "model/usererror.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "ui/common/controlkit.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/common/secondarywindow.h"
#include "ui/editor/editornames.h"
#include "ui/termdialog/termdialog.h"
#include "ui/widgets/wholebuttons.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr QPoint WindowPosition {92, 26};
constexpr QSize WindowOuterSize {697, 508};
constexpr int LessonLabelFontPixels = 19;
constexpr int StartTimeCaptionFontPixels = 19;
constexpr int StartTimeLabelFontPixels = 16;

constexpr QRect WeekPagesPlace {8, 0, 673, 305};
constexpr QRect DayPagesPlace {0, 4, 657, 261};

// The columns of a lesson row, placed at the row's top.
constexpr int FirstRowTop = 32;
constexpr int RowStep = 32;
constexpr QRect LessonLabelColumn {40, 0, 17, 24};
constexpr QRect SubjectColumn {56, 0, 121, 21};
constexpr QRect KindColumn {184, 0, 73, 21};
constexpr QRect RoomColumn {264, 0, 49, 21};
constexpr QRect EveryWeekColumn {320, 0, 113, 17};
// What the timetable keeps beside the file, after the row.
constexpr QRect TeacherColumn {440, 0, 121, 21};
constexpr QRect WeeksColumn {568, 0, 81, 21};
constexpr int DetailsCaptionTop = 8;
// Told when weeks of the term are typed and no term is set.
constexpr QRect WeeksNeedTermPlace {480, 316, 201, 49};
constexpr QRect TermButtonPlace {480, 368, 89, 25};

constexpr QPoint StartTimeCaptionAt {48, 392};
constexpr int StartTimeLabelLeft = 232;
constexpr QRect FirstStartTimePlace {256, 328, 57, 21};
constexpr int StartTimeStep = 24;

constexpr std::array<QStringView, ParityCount> WeekCaptions {u"числитель", u"Знаменатель"};

constexpr std::array<QStringView, 4> Kinds {u"-", u"лекция", u"упр", u"лаба"};
constexpr QStringView Placeholder = u"-";
constexpr QStringView StartTimePlaceholder = u"---";
constexpr QStringView EveryWeekCaption = u"Каждую неделю";

constexpr QStringView Filter = u"Расписание|*.zlv";
constexpr QStringView OpenTitle = u"Откройся!!!";
constexpr QStringView SaveTitle = u"Сохранись!!!";

// "Числитель", "Знаменатель" as an error names the week.
QString WeeksTitle(int parity)
{
    return QString::fromUtf16(parityTitle(parity));
}

QRect inRow(const QRect &column, int lesson)
{
    return column.translated(0, FirstRowTop + RowStep * (lesson - 1));
}

// A field takes as long a text as a schedule file may hold in one line; the
// line edit's default of 32767 characters would cut long lines of a loaded file.
void liftLengthLimit(QLineEdit *edit)
{
    edit->setMaxLength(zlv::schedulefile::MaxValueLength);
}

QLineEdit *makeEdit(QWidget *parent, int number, const QRect &where, QStringView text)
{
    auto *edit = zlv::place(new QLineEdit(text.toString(), parent), numberedName(u"Edit", number), where);
    liftLengthLimit(edit);
    return edit;
}

QComboBox *makeKindCombo(QWidget *parent, int number, const QRect &place)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(numberedName(u"ComboBox", number));
    combo->setEditable(true);
    // A typed or loaded kind stays a text of its own; the list never grows,
    // and "Лекция" is not turned into "лекция" when the field is left.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    for (QStringView kind : Kinds)
        combo->addItem(kind.toString());
    combo->setCurrentIndex(0);
    liftLengthLimit(combo->lineEdit());
    combo->setGeometry(place);
    return combo;
}

// The list position a Kind combo stands at. A typed or loaded kind is a list
// choice only when it is one of the items, case and all; any other text has
// no list position.
int kindListPosition(const QComboBox *combo)
{
    return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QLineEdit *makeDetailsEdit(QWidget *parent, QStringView name, int number, const QRect &where)
{
    auto *edit = zlv::place(new QLineEdit(parent), numberedName(name, number), where);
    liftLengthLimit(edit);
    return edit;
}

constexpr QStringView WeeksHint = u"Недели семестра, в которые идёт занятие: «1–8», «1, 3, 5–9», «с 9» или "
                                  u"даты «с 01.03.2027 по 30.04.2027»; "
                                  u"пусто — каждую неделю.";

QLabel *makeLabel(QWidget *parent, QStringView text, const QFont &font)
{
    auto *label = new QLabel(text.toString(), parent);
    label->setFont(font);
    return label;
}

} // namespace

TForm2::TForm2(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
{
    setObjectName(u"Form2"_s);
    setUpSecondaryWindow(this, u"Редактор"_s, WindowPosition, WindowOuterSize);

    buildWeekPages();
    buildStartTimes();
    buildButtons();
    setUpFocusOrder();
    markSaved();
    // It opens at its layout's size and may be made larger, as the student left it.
    setMinimumSize(size());
    if (const QSize kept
        = ProgramSettings(*m_services.settings).windowSize(ProgramSettings::SizedWindow::Editor);
        kept.isValid()) {
        resize(kept.expandedTo(minimumSize()));
        stretchColumns(width() - minimumWidth()); // hidden, it is told of no resize
    }
    m_openedSize = size();
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    stretchColumns(std::max(0, width() - minimumWidth()));
}

void TForm2::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    const QSize kept = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
    if (!kept.isValid() || kept == m_openedSize)
        return;
    m_openedSize = kept;
    runHandler(m_services, this, [&] {
        ProgramSettings(*m_services.settings).setWindowSize(ProgramSettings::SizedWindow::Editor, kept);
    });
}

void TForm2::stretchColumns(int wider)
{
    const int subject = wider * 2 / 5;
    const int room = wider / 5;
    const int teacher = wider - subject - room;
    m_weekPages->setGeometry(WeekPagesPlace.adjusted(0, 0, wider, 0));
    for (QTabWidget *days : m_dayPages)
        days->setGeometry(DayPagesPlace.adjusted(0, 0, wider, 0));
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d) {
            for (int l = 1; l <= LessonCount; ++l) {
                const LessonRow &r = row(p, d, l);
                r.Subject->setGeometry(inRow(SubjectColumn, l).adjusted(0, 0, subject, 0));
                r.Kind->setGeometry(inRow(KindColumn, l).translated(subject, 0));
                r.Room->setGeometry(inRow(RoomColumn, l).translated(subject, 0).adjusted(0, 0, room, 0));
                if (r.EveryWeek)
                    r.EveryWeek->setGeometry(inRow(EveryWeekColumn, l).translated(subject + room, 0));
                r.Teacher->setGeometry(
                    inRow(TeacherColumn, l).translated(subject + room, 0).adjusted(0, 0, teacher, 0));
                r.Weeks->setGeometry(inRow(WeeksColumn, l).translated(wider, 0));
            }
            QWidget *page = row(p, d, 1).Subject->parentWidget();
            page->findChild<QLabel *>(u"TeacherCaption"_s)
                ->move(TeacherColumn.left() + subject + room, DetailsCaptionTop);
            page->findChild<QLabel *>(u"WeeksCaption"_s)->move(WeeksColumn.left() + wider, DetailsCaptionTop);
        }
}

void TForm2::buildWeekPages()
{
    m_weekPages = place(new QTabWidget(this), u"PageControl2"_s, WeekPagesPlace);
    for (int parity = 1; parity <= ParityCount; ++parity) {
        auto *weekPage = new QWidget;
        weekPage->setObjectName(numberedName(u"TabSheet", editor::weekPageNumber(parity)));
        m_weekPages->addTab(weekPage, WeekCaptions[parity - 1].toString());

        auto *dayPages = place(new QTabWidget(weekPage),
            numberedName(u"PageControl", editor::dayPageControlNumber(parity)), DayPagesPlace);
        for (int day = 1; day <= DayCount; ++day)
            dayPages->addTab(buildDayPage(parity, day), weekdayName(day));
        m_dayPages[parity - 1] = dayPages;
    }
}

QWidget *TForm2::buildDayPage(int parity, int day)
{
    auto *page = new QWidget;
    page->setObjectName(numberedName(u"TabSheet", editor::dayPageNumber(parity, day)));
    placeSized(makeLabel(page, u"Преподаватель", font()), u"TeacherCaption"_s,
        {TeacherColumn.left(), DetailsCaptionTop});
    placeSized(
        makeLabel(page, u"Недели", font()), u"WeeksCaption"_s, {WeeksColumn.left(), DetailsCaptionTop});
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        place(makeLabel(page, QString::number(lesson), withPixelSize(font(), LessonLabelFontPixels)),
            numberedName(u"Label", editor::lessonLabelNumber(parity, day, lesson)),
            inRow(LessonLabelColumn, lesson));

        LessonRow &r = row(parity, day, lesson);
        r.Subject = makeEdit(
            page, editor::subjectEditNumber(parity, day, lesson), inRow(SubjectColumn, lesson), Placeholder);
        r.Kind = makeKindCombo(page, editor::kindComboNumber(parity, day, lesson), inRow(KindColumn, lesson));
        r.Room = makeEdit(
            page, editor::roomEditNumber(parity, day, lesson), inRow(RoomColumn, lesson), Placeholder);
        // A screen reader tells which week, day and lesson a field belongs to.
        const QString where = WeekCaptions[parity - 1].toString() + u", "_s + weekdayName(day) + u", пара "_s
            + QString::number(lesson) + u", "_s;
        r.Subject->setAccessibleName(where + u"предмет"_s);
        r.Kind->setAccessibleName(where + u"вид занятия"_s);
        r.Kind->lineEdit()->setAccessibleName(r.Kind->accessibleName()); // what has the focus
        r.Room->setAccessibleName(where + u"аудитория"_s);
        const int details = editor::detailsNumber(parity, day, lesson);
        r.Teacher = makeDetailsEdit(page, u"TeacherEdit", details, inRow(TeacherColumn, lesson));
        r.Teacher->setAccessibleName(where + u"преподаватель"_s);
        r.Weeks = makeDetailsEdit(page, u"WeeksEdit", details, inRow(WeeksColumn, lesson));
        r.Weeks->setAccessibleName(where + u"недели"_s);
        r.Weeks->setToolTip(WeeksHint.toString());
        connect(r.Weeks, &QLineEdit::textChanged, this, &TForm2::weeksChanged);
        if (parity != 1)
            continue;
        const int number = editor::everyWeekBoxNumber(day, lesson);
        r.EveryWeek = place(new WholeCheckBox(EveryWeekCaption.toString(), page),
            numberedName(u"CheckBox", number), inRow(EveryWeekColumn, lesson));
        // Only the user's toggle copies a row, never a state set by code.
        connectHandler(
            m_services, this, r.EveryWeek, &QCheckBox::clicked, [this, number] { CheckBoxClick(number); });
    }
    return page;
}

void TForm2::buildStartTimes()
{
    placeSized(makeLabel(this, u"Время начала", withPixelSize(font(), StartTimeCaptionFontPixels)),
        numberedName(u"Label", editor::StartTimeCaptionLabel), StartTimeCaptionAt);
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const QRect place = FirstStartTimePlace.translated(0, StartTimeStep * (lesson - 1));
        placeSized(makeLabel(this, QString::number(lesson), withPixelSize(font(), StartTimeLabelFontPixels)),
            numberedName(u"Label", editor::startTimeLabelNumber(lesson)), {StartTimeLabelLeft, place.top()});
        m_startTimes[lesson - 1]
            = makeEdit(this, editor::startTimeEditNumber(lesson), place, StartTimePlaceholder);
        m_startTimes[lesson - 1]->setAccessibleName(u"Время начала, пара "_s + QString::number(lesson));
    }
}

void TForm2::buildButtons()
{
    const CommandRow<TForm2> buttons[] = {
        {{u"Button1"_s, {104, 320, 75, 25}, u"Сохранить"_s, &m_buttons[0]}, &TForm2::Button1Click},
        {{u"Button2"_s, {16, 320, 75, 25}, u"Загрузить"_s, &m_buttons[1]}, &TForm2::Button2Click},
        {{u"Button3"_s, {392, 376, 75, 25}, u"Закрыть"_s, &m_buttons[2]}, &TForm2::Button3Click},
    };
    for (const CommandRow<TForm2> &row : buttons)
        buildCommand(m_services, this, this, row);

    m_weeksNeedTerm = place(new QLabel(u"Недели считаются от первой недели семестра, а он не задан."_s, this),
        u"WeeksNeedTerm"_s, WeeksNeedTermPlace);
    m_weeksNeedTerm->setWordWrap(true);
    m_weeksNeedTerm->hide();
    m_termButton = place(new QPushButton(u"Семестр…"_s, this), u"TermButton"_s, TermButtonPlace);
    m_termButton->hide();
    connectHandler(m_services, this, m_termButton, &QPushButton::clicked, &TForm2::TermClick);
}

void TForm2::weeksChanged()
{
    bool needsTerm = false;
    for (const auto &week : m_rows)
        for (const auto &day : week)
            for (const LessonRow &r : day)
                if (const std::optional<LessonWeeks> weeks = LessonWeeks::parse(r.Weeks->text()))
                    needsTerm = needsTerm || weeks->needsTerm();
    needsTerm = needsTerm && !ProgramSettings(*m_services.settings).termDates().isSet();
    m_weeksNeedTerm->setVisible(needsTerm);
    m_termButton->setVisible(needsTerm);
}

void TForm2::TermClick()
{
    const ProgramSettings settings(*m_services.settings);
    const std::optional<TermDates> chosen
        = m_services.dialogs->ask(this, TermQuestion {settings.termDates(), m_services.time->now().date()});
    if (chosen && chosen->isSet())
        settings.setTermDates(*chosen);
    weeksChanged();
}

TimetableDocument::Details TForm2::fieldDetails() const
{
    TimetableDocument::Details details;
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d)
            for (int l = 1; l <= LessonCount; ++l) {
                const LessonRow &r = row(p, d, l);
                const std::optional<LessonWeeks> weeks = LessonWeeks::parse(r.Weeks->text());
                if (!weeks)
                    throw UserError(u"%1, %2, пара %3: «%4» не читается как недели. %5"_s.arg(WeeksTitle(p),
                        weekdayName(d), QString::number(l), r.Weeks->text(), WeeksHint.toString()));
                const LessonDetails lesson {r.Teacher->text(), *weeks};
                if (!lesson.isEmpty())
                    details[{p, d, l}] = lesson;
            }
    return details;
}

void TForm2::setFieldDetails(const TimetableExtras &extras)
{
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d)
            for (int l = 1; l <= LessonCount; ++l) {
                const LessonDetails *lesson = extras.detailsOf(p, d, l);
                LessonRow &r = row(p, d, l);
                r.Teacher->setText(lesson ? lesson->teacher : QString());
                r.Weeks->setText(lesson ? lesson->weeks.text() : QString());
            }
}

// The window: the page controls with the day pages' fields, "Сохранить",
// "Загрузить", the start times, "Закрыть". Fields on pages behind the front
// one are hidden, so Tab passes them by.
void TForm2::setUpFocusOrder()
{
    QList<QWidget *> order {m_weekPages};
    for (int parity = 1; parity <= ParityCount; ++parity) {
        order << m_dayPages[parity - 1];
        for (int day = 1; day <= DayCount; ++day)
            order << dayFocusOrder(parity, day);
    }
    order << m_buttons[0] << m_buttons[1];
    for (QLineEdit *edit : m_startTimes)
        order << edit;
    order << m_buttons[2];
    chainFocus(order);
}

// Monday runs by columns; the other days snake through the rows, odd rows
// left to right and even rows right to left.
QList<QWidget *> TForm2::dayFocusOrder(int parity, int day) const
{
    QList<QWidget *> order;
    if (day == 1) {
        for (int lesson = 1; lesson <= LessonCount; ++lesson)
            order << row(parity, day, lesson).Subject;
        for (int lesson : editor::MondayColumnRows)
            order << row(parity, day, lesson).Room;
        for (int lesson : editor::MondayColumnRows)
            order << row(parity, day, lesson).Kind;
        for (int lesson = 1; lesson <= LessonCount; ++lesson)
            if (QCheckBox *box = row(parity, day, lesson).EveryWeek)
                order << box;
        return order << detailsFocusOrder(parity, day);
    }
    for (int lesson = 1; lesson <= LessonCount; ++lesson) {
        const LessonRow &r = row(parity, day, lesson);
        QList<QWidget *> cells {r.Subject, r.Kind, r.Room};
        if (r.EveryWeek)
            cells << r.EveryWeek;
        if (lesson % 2 == 0)
            std::reverse(cells.begin(), cells.end());
        order << cells;
    }
    return order << detailsFocusOrder(parity, day);
}

// The teachers and weeks come after the day's lessons, row by row.
QList<QWidget *> TForm2::detailsFocusOrder(int parity, int day) const
{
    QList<QWidget *> order;
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        order << row(parity, day, lesson).Teacher << row(parity, day, lesson).Weeks;
    return order;
}

ScheduleValues TForm2::fieldTexts() const
{
    ScheduleValues values;
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d)
            for (int l = 1; l <= LessonCount; ++l) {
                const LessonRow &r = row(p, d, l);
                values[lessonValueIndex(p, d, l, Field::Subject)] = r.Subject->text();
                values[lessonValueIndex(p, d, l, Field::Kind)] = r.Kind->currentText();
                values[lessonValueIndex(p, d, l, Field::Room)] = r.Room->text();
            }
    for (int l = 1; l <= LessonCount; ++l)
        values[startTimeValueIndex(l)] = m_startTimes[l - 1]->text();
    return values;
}

void TForm2::setFieldTexts(const ScheduleValues &values)
{
    // A loaded text is shown from its start, as a long subject reads best.
    const auto show = [](QLineEdit *edit, const QString &text) {
        edit->setText(text);
        edit->setCursorPosition(0);
    };
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d)
            for (int l = 1; l <= LessonCount; ++l) {
                LessonRow &r = row(p, d, l);
                show(r.Subject, values[lessonValueIndex(p, d, l, Field::Subject)]);
                // The kind goes in as the combo's text; its list position is left alone.
                r.Kind->setEditText(values[lessonValueIndex(p, d, l, Field::Kind)]);
                r.Kind->lineEdit()->setCursorPosition(0);
                show(r.Room, values[lessonValueIndex(p, d, l, Field::Room)]);
            }
    for (int l = 1; l <= LessonCount; ++l)
        show(m_startTimes[l - 1], values[startTimeValueIndex(l)]);
}

// Runs a file dialog that offers the last chosen file and remembers the new
// choice as a full path; empty when the user cancels.
QString TForm2::chooseFile(
    QString (Dialogs::*ask)(QWidget *, const FileDialogRequest &), QStringView title, QString &lastChosen)
{
    QString path = (m_services.dialogs->*ask)(this, {title.toString(), Filter.toString(), lastChosen});
    if (!path.isEmpty())
        lastChosen = QFileInfo(path).absoluteFilePath();
    return path;
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!std::exchange(m_shownBefore, true))
        startFromShownFile();
}

// The editor opens on the timetable the student has, and saving offers that
// very file, so that an edit reaches the main window at its next reload. A
// file that cannot be read leaves the placeholders and the usual proposal,
// so that saving cannot put them over the student's file unasked.
void TForm2::startFromShownFile()
{
    const QString name = m_services.timetable ? m_services.timetable->fileName() : QString();
    if (name.isEmpty())
        return;
    ReadTimetable read;
    try {
        read = TimetableDocument::read(name);
    } catch (const UserError &) {
        return;
    }
    setFieldTexts(read.schedule.values());
    setFieldDetails(read.schedule.Extras);
    m_savePath = QFileInfo(name).absoluteFilePath();
    markSaved();
}

void TForm2::holdUnsaved(
    const ScheduleValues &values, const TimetableExtras &extras, const QString &offeredPath)
{
    m_shownBefore = true;
    setFieldTexts(values);
    setFieldDetails(extras);
    m_savePath = offeredPath;
    m_heldUnsaved = true;
}

QStringList TForm2::allTexts() const
{
    const ScheduleValues values = fieldTexts();
    QStringList texts(values.begin(), values.end());
    for (const auto &week : m_rows)
        for (const auto &day : week)
            for (const LessonRow &r : day)
                texts << r.Teacher->text() << r.Weeks->text();
    return texts;
}

void TForm2::markSaved()
{
    m_savedTexts = allTexts();
    m_heldUnsaved = false;
    m_keptForRecovery.clear();
}

bool TForm2::hasUnsavedChanges() const
{
    return m_heldUnsaved || allTexts() != m_savedTexts;
}

bool TForm2::settleUnsaved(QWidget *asker)
{
    if (!hasUnsavedChanges())
        return true;
    // What went to the recovery file as the session ended is offered at the next start.
    if (!m_keptForRecovery.isEmpty() && allTexts() == m_keptForRecovery)
        return true;
    const std::optional<UnsavedChoice> choice
        = m_services.dialogs->ask(asker ? asker : this, UnsavedChangesQuestion {});
    if (!choice)
        return false;
    // "Не сохранять": nothing is written, and the texts stay in the fields
    // for the run, as closing leaves them, without being asked about again.
    if (*choice == UnsavedChoice::Discard) {
        markSaved();
        return true;
    }
    return save();
}

void TForm2::keepForRecovery()
{
    if (!hasUnsavedChanges() || !m_services.timetable || m_services.timetable->fileName().isEmpty())
        return;
    const QStringList texts = allTexts();
    if (texts == m_keptForRecovery)
        return;
    // Weeks that do not read cannot wait for an answer now: the teacher is kept without them.
    TimetableDocument::Details details;
    for (int p = 1; p <= ParityCount; ++p)
        for (int d = 1; d <= DayCount; ++d)
            for (int l = 1; l <= LessonCount; ++l) {
                const LessonRow &r = row(p, d, l);
                const LessonDetails lesson {
                    r.Teacher->text(), LessonWeeks::parse(r.Weeks->text()).value_or(LessonWeeks {})};
                if (!lesson.isEmpty())
                    details[{p, d, l}] = lesson;
            }
    TimetableDocument::write(recoveryFileOf(m_services.timetable->fileName()), fieldTexts(), details);
    m_keptForRecovery = texts;
}

void TForm2::closeEvent(QCloseEvent *event)
{
    bool settled = false;
    runHandler(m_services, this, [&] { settled = settleUnsaved(this); });
    if (settled)
        event->accept();
    else
        event->ignore();
}

void TForm2::Button1Click()
{
    save();
}

bool TForm2::save()
{
    // Weeks that do not read are named before any file is chosen.
    const TimetableDocument::Details details = fieldDetails();
    const QString path = chooseFile(&Dialogs::saveFileName, SaveTitle, m_savePath);
    if (path.isEmpty())
        return false;
    TimetableDocument *timetable = m_services.timetable;
    const bool imported = m_heldUnsaved;
    // Saved over the timetable in use, it is the one in use from now on.
    const bool inUse = timetable && timetable->isFileInUse(path);
    if (inUse)
        timetable->save(fieldTexts(), details);
    else
        TimetableDocument::write(path, fieldTexts(), details);
    markSaved();
    // An imported timetable saved on its own is offered as the one to show.
    if (imported && !inUse && timetable
        && m_services.dialogs->ask(this, OpenSavedQuestion {QFileInfo(path).absoluteFilePath()})) {
        ProgramSettings(*m_services.settings).setScheduleFileName(QFileInfo(path).absoluteFilePath());
        timetable->reload();
    }
    return true;
}

void TForm2::Button2Click()
{
    const QString path = chooseFile(&Dialogs::openFileName, OpenTitle, m_openPath);
    // The whole file is read before any field changes, so a file that
    // cannot be opened or read leaves every field as it was.
    if (path.isEmpty())
        return;
    const ReadTimetable read = TimetableDocument::read(path);
    setFieldTexts(read.schedule.values());
    setFieldDetails(read.schedule.Extras);
    if (!read.extrasProblem.isEmpty())
        m_services.dialogs->showWarning(this, applicationTitle(), read.extrasProblem);
}

void TForm2::Button3Click()
{
    close();
}

void TForm2::CheckBoxClick(int number)
{
    const int day = (number - 1) / LessonCount + 1;
    const int lesson = (number - 1) % LessonCount + 1;
    const LessonRow &from = row(1, day, lesson);
    LessonRow &to = row(2, day, lesson);
    if (from.EveryWeek->isChecked()) {
        to.Subject->setText(from.Subject->text());
        // The list position is copied, not the text; none leaves no selection and no text.
        to.Kind->setCurrentIndex(kindListPosition(from.Kind));
        to.Room->setText(from.Room->text());
        to.Teacher->setText(from.Teacher->text());
        to.Weeks->setText(from.Weeks->text());
    } else {
        to.Subject->setText(Placeholder.toString());
        to.Kind->setCurrentIndex(0);
        to.Room->setText(Placeholder.toString());
        to.Teacher->clear();
        to.Weeks->clear();
    }
}

} // namespace zlv
