// The "Сервис" menu: the additions to the specified program.

#include "ui/main/mainwindow.h"

#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "domain/weekparity.h"
#include "exporters/calendarexport.h"
#include "print/timetableprint.h"
#include "storage/ownfiles.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"
#include "ui/main/mainlayout.h"
#include "ui/widgets/panelstatusbar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct ServiceCommand
{
    const char16_t *name;
    const char16_t *text;
    void (TForm1::*handler)();
};

constexpr ServiceCommand ServiceCommands[] = {
    {u"ExportCalendar", u"&Экспорт в календарь…", &TForm1::ExportCalendarClick},
    {u"PrintTimetable", u"&Печать…", &TForm1::PrintClick},
    {u"SavePdf", u"&Сохранить в PDF…", &TForm1::SavePdfClick},
    {u"WeekType", u"&Чётность недель…", &TForm1::WeekTypeClick},
    {u"TermReplacements", u"Переносы и пра&здники…", &TForm1::TermReplacementsClick},
    {u"TermDates", u"Се&местр…", &TForm1::TermDatesClick},
};

// The name offered for an export: the schedule file's, with the export's
// extension, in the current folder.
QString offeredName(const QString &scheduleFile, const QString &extension)
{
    return QFileInfo(scheduleFile).completeBaseName() + u'.' + extension;
}

// A name typed without any extension gets the export's, so that calendar
// programs and viewers recognise the file.
QString withExtension(const QString &path, const QString &extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + extension : path;
}

// How long the status bar says where an export went.
constexpr int SavedMessageMs = 15000;

QString savedPlace(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Two anchors that are not set are both the built-in rule.
bool sameRule(const WeekAnchor &a, const WeekAnchor &b)
{
    if (!a.isSet() || !b.isSet())
        return a.isSet() == b.isSet();
    return a.monday == b.monday && a.parity == b.parity;
}

} // namespace

void TForm1::addServiceCommands(QMenu *service)
{
    for (const ServiceCommand &command : ServiceCommands) {
        QAction *action = service->addAction(QString::fromUtf16(command.text));
        action->setObjectName(QString::fromUtf16(command.name));
        connectHandler(m_services, this, action, &QAction::triggered, command.handler);
    }
    m_followTermItem = service->addAction(u"&Учитывать переносы и праздники"_s);
    m_followTermItem->setObjectName(u"FollowTerm"_s);
    m_followTermItem->setCheckable(true);
    m_followTermItem->setChecked(true);
    connectHandler(m_services, this, m_followTermItem, &QAction::triggered, [this] {
        // The menu ticks the item by itself; the stored choice alone decides the mark.
        m_followTermItem->setChecked(!m_followTermItem->isChecked());
        FollowTermClick();
    });
    connectHandler(m_services, this, service, &QMenu::aboutToShow, [this] {
        m_followTermItem->setChecked(ProgramSettings(*m_services.settings).followsTerm());
    });
}

Schedule TForm1::currentSchedule() const
{
    // Read afresh, so that what the editor saved is exported without a reload.
    return Schedule::fromValues(schedulefile::read(m_state.ScheduleFileName));
}

print::Page TForm1::printedPage() const
{
    return {currentSchedule(), ProgramSettings(*m_services.settings).lessonsPerDay(),
        m_state.ScheduleFileName, m_services.time->now().date()};
}

void TForm1::ExportCalendarClick()
{
    // A schedule file that cannot be read is reported before any question.
    Schedule schedule = currentSchedule();
    const ProgramSettings settings(*m_services.settings);
    const StudyCalendar calendar = readStudyCalendar(settings);
    // Without term dates, or with the term switched off, the range is as ever.
    const ics::Range range = ics::defaultRange(m_services.time->now().date(), calendar);
    const int storedLength = settings.lessonLength();
    ExportQuestion question {
        {range.from, range.to, storedLength, 0}, calendar.anchor, &ics::rangeProblem};
    const std::optional<ExportRequest> asked = m_services.dialogs->askExport(this, question);
    if (!asked)
        return;
    if (asked->lengthMinutes != storedLength)
        settings.setLessonLength(asked->lengthMinutes);
    const QString path = m_services.dialogs->saveFileName(this,
        {u"Экспорт в календарь"_s, u"Календарь|*.ics"_s, offeredName(m_state.ScheduleFileName, u"ics"_s)});
    if (path.isEmpty())
        return;

    const QString target = withExtension(path, u"ics"_s);
    refuseOwnFile(target, m_state.ScheduleFileName, *m_services.settings);

    ics::Request request;
    request.schedule = std::move(schedule);
    request.lessonsPerDay = settings.lessonsPerDay();
    request.calendar = calendar;
    request.range = {asked->from, asked->to};
    request.lessonLength = asked->lengthMinutes;
    request.reminderMinutes = asked->reminderMinutes;
    const ics::Result result = ics::write(target, request);
    StBar1->showMessage(ScheduleFilePanel,
        u"Календарь сохранён (занятий: %1): %2"_s.arg(result.eventCount).arg(savedPlace(target)),
        SavedMessageMs);
    if (const QString notice = result.notice(); !notice.isEmpty())
        m_services.dialogs->showWarning(this, applicationTitle(), notice);
}

void TForm1::PrintClick()
{
    const print::Page page = printedPage();
    m_services.dialogs->showPrintPreview(
        this, print::pageLayout(), [page](QPrinter *printer) { print::render(*printer, page); });
}

void TForm1::SavePdfClick()
{
    const print::Page page = printedPage();
    const QString path = m_services.dialogs->saveFileName(
        this, {u"Сохранить в PDF"_s, u"PDF|*.pdf"_s, offeredName(m_state.ScheduleFileName, u"pdf"_s)});
    if (path.isEmpty())
        return;
    const QString target = withExtension(path, u"pdf"_s);
    refuseOwnFile(target, m_state.ScheduleFileName, *m_services.settings);
    print::writePdf(target, page);
    StBar1->showMessage(ScheduleFilePanel, u"PDF сохранён: "_s + savedPlace(target), SavedMessageMs);
}

void TForm1::WeekTypeClick()
{
    const ProgramSettings settings(*m_services.settings);
    const WeekAnchor stored = settings.weekAnchor();
    const std::optional<WeekAnchor> answer
        = m_services.dialogs->askWeekAnchor(this, stored, m_services.time->now().date());
    if (!answer)
        return;
    // The week is kept by its Monday, whichever of its days was named.
    const WeekAnchor chosen
        = answer->isSet() ? WeekAnchor {mondayOf(answer->monday), answer->parity} : WeekAnchor {};
    if (sameRule(chosen, stored))
        return;
    settings.setWeekAnchor(chosen);
    // Today's type is what the day view and every later day button show as
    // this week's word: it is worked out again at once, as at start-up.
    Button8Click();
}

void TForm1::TermReplacementsClick()
{
    const ProgramSettings settings(*m_services.settings);
    const std::optional<QList<StoredReplacement>> kept = m_services.dialogs->editReplacements(
        this, {settings.storedReplacements(), m_services.time->now().date(), settings.termDates()});
    if (!kept)
        return;
    settings.writeReplacements(*kept);
    showTermChange();
}

void TForm1::TermDatesClick()
{
    const ProgramSettings settings(*m_services.settings);
    const TermDates stored = settings.termDates();
    const std::optional<TermDates> chosen
        = m_services.dialogs->askTermDates(this, stored, m_services.time->now().date());
    if (!chosen)
        return;
    if (chosen->isSet() == stored.isSet()
        && (!stored.isSet() || (chosen->first == stored.first && chosen->last == stored.last)))
        return;
    settings.setTermDates(*chosen);
    showTermChange();
}

void TForm1::FollowTermClick()
{
    const ProgramSettings settings(*m_services.settings);
    const bool follows = !settings.followsTerm();
    settings.setFollowsTerm(follows);
    m_followTermItem->setChecked(follows);
    showTermChange();
}

void TForm1::showTermChange()
{
    // Today, the mark and the hint are worked out again at once, as at start-up.
    Button8Click();
    refreshTrayHint();
}

} // namespace zlv
