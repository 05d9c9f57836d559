// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one window of the program as a user sees it and saves a picture of it:
//   zlv_screenshots main|editor|about|replacements FILE.png
// scripts/screenshots.sh runs it under a virtual display and a fixed date.

#include "document/timetabledocument.h"
#include "domain/dayplan.h"
#include "domain/timesource.h"
#include "model/usererror.h"
#include "platform/fonts.h"
#include "print/timetableprint.h"
#include "storage/programsettings.h"
#include "storage/schedulefile.h"
#include "support/fakes.h"
#include "support/sampletimetable.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/appicon.h"
#include "ui/common/dialogs.h"
#include "ui/common/windowstyle.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"
#include "ui/welcome/welcomedialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough for the first clock tick and for every window to be drawn.
constexpr int kSettleMs = 1500;

// Every open dialog picks the sample timetable; nothing is saved.
class SampleDialogs final : public zlv::Dialogs
{
public:
    explicit SampleDialogs(QString path)
        : m_path(std::move(path))
    { }
    QString openFileName(QWidget *, const zlv::FileDialogRequest &) override { return m_path; }
    QString saveFileName(QWidget *, const zlv::FileDialogRequest &) override { return {}; }
    void showError(QWidget *, const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    void showWarning(QWidget *, const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }

protected:
    // The screenshots open no dialog of a feature.
    void askQuestion(QWidget *, const std::type_info &, const void *, void *) override { }

private:
    QString m_path;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"zelovarika"_s);
    QApplication::setWindowIcon(zlv::programIcon());
    zlv::installFontSubstitutes();
    zlv::useWindowStyle();

    const QStringList windows = {u"main"_s, u"main-wide"_s, u"main-dated"_s, u"welcome"_s, u"editor"_s,
        u"about"_s, u"replacements"_s, u"printed"_s};
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || !windows.contains(args[1])) {
        std::fprintf(stderr,
            "usage: zlv_screenshots main|main-wide|main-dated|welcome|editor|about|replacements FILE.png\n"
            "       zlv_screenshots printed FILE.pdf\n");
        return 2;
    }
    const QString window = args[1];
    const QString output = QDir::current().absoluteFilePath(args[2]);

    // A first start in a folder of its own, with the sample timetable as "zlv.zlv".
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    const QString schedule = folder.filePath(u"zlv.zlv"_s);
    // With the long names and a start time with its end that a real
    // timetable has, on Tuesday's second lesson of both weeks.
    zlv::ScheduleValues values = zlv::test::sampleTimetable();
    for (int parity = 1; parity <= zlv::ParityCount; ++parity) {
        values[zlv::lessonValueIndex(parity, 2, 2, zlv::Field::Subject)]
            = u"Линейная алгебра и аналитическая геометрия"_s;
        values[zlv::lessonValueIndex(parity, 2, 2, zlv::Field::Kind)] = u"практика"_s;
        values[zlv::lessonValueIndex(parity, 2, 2, zlv::Field::Room)] = u"Большая химическая аудитория"_s;
    }
    values[zlv::startTimeValueIndex(3)] = u"11:50–13:20"_s;
    zlv::schedulefile::write(schedule, values);

    if (window == u"printed") { // both weeks as the PDF has them
        try {
            zlv::print::writePdf(output,
                {zlv::Schedule::fromValues(values), zlv::LessonCount, schedule, QDate::currentDate(), {},
                    {}});
            return 0;
        } catch (const zlv::UserError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
    }

    const zlv::SystemTimeSource time;
    const zlv::test::FixedSettingsLocation settings(folder.filePath(u"zlv1.ini"_s));
    if (window == u"main-dated") { // today in the term: a lesson of some weeks, a room moved, homework
        const QDate today = time.now().date();
        const zlv::ProgramSettings stored(settings);
        stored.setTermDates({today.addDays(1 - today.dayOfWeek() - 7), today.addDays(110)});
        const zlv::DayPlan plan = zlv::planFor(
            today, zlv::Schedule::fromValues(values), zlv::LessonCount, zlv::readStudyCalendar(stored));
        const auto subjectOf = [&](int row) { return plan.rows[row - 1].lesson.Subject; };
        zlv::TimetableDocument::Details details;
        for (int parity = 1; parity <= zlv::ParityCount; ++parity)
            details[{parity, today.dayOfWeek(), 2}] = {u"Петров П. П."_s, *zlv::LessonWeeks::parse(u"1–8"_s)};
        zlv::LessonChange room;
        room.date = today;
        room.row = 1;
        room.room = u"305"_s;
        room.madeFor = subjectOf(1);
        zlv::TimetableDocument::write(schedule, values, details, {room});
        zlv::TimetableDocument written(settings);
        written.open(schedule);
        written.setHomework({0, today, 3, subjectOf(3), u"Задачи 4.1–4.7"_s, false, {}});
    }
    SampleDialogs dialogs(schedule);
    zlv::TimetableDocument timetable(settings);
    const zlv::Services services {&time, &settings, &dialogs, nullptr, &timetable};

    zlv::TForm1 main(services);
    zlv::TForm2 editor(services);
    zlv::TForm3 about(services);
    zlv::TForm4 replacements(services);
    zlv::ExistingWindows secondary(&editor, &about, &replacements);
    main.setSecondaryWindows(&secondary);
    main.show();

    QWidget *shown = &main;
    zlv::WelcomeDialog welcome(time.now().date(), &main);
    if (window == u"main-wide" || window == u"main-dated") { // made wider: the rooms read whole
        main.resize(main.size() + QSize(320, 0));
    } else if (window == u"welcome") {
        shown = &welcome;
    } else if (window == u"editor") {
        editor.findChild<QPushButton *>(u"Button2"_s)->click(); // Load, answered with the sample timetable
        shown = &editor;
    } else if (window == u"about") {
        shown = &about;
    } else if (window == u"replacements") {
        shown = &replacements;
    }
    shown->show();
    shown->raise();

    int rc = 1;
    QTimer::singleShot(kSettleMs, &app, [&] {
        if (shown->grab().save(output, "PNG"))
            rc = 0;
        else
            std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        QApplication::quit();
    });
    QApplication::exec();
    return rc;
}
