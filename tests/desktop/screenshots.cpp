// Shows one window of the program as a user sees it and saves a picture of it:
//   zlv_screenshots main|editor|about|replacements FILE.png
// scripts/screenshots.sh runs it under a virtual display and a fixed date.

#include "components/timesource.h"
#include "platform/fonts.h"
#include "storage/schedulefile.h"
#include "storage/settingslocation.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/appicon.h"
#include "ui/common/dialogs.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough for the first clock tick and for every window to be drawn.
constexpr int kSettleMs = 1500;

class FolderSettings final : public zlv::SettingsLocation
{
public:
    explicit FolderSettings(QString path)
        : m_path(std::move(path))
    { }
    QString settingsFilePath() const override { return m_path; }

private:
    QString m_path;
};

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

private:
    QString m_path;
};

// A student's two weeks: three to five lessons a day, a little different
// between the numerator and the denominator week.
zlv::ScheduleValues sampleTimetable()
{
    const QStringList subjects
        = {u"Математический анализ"_s, u"Физика"_s, u"Программирование"_s, u"История"_s, u"Английский язык"_s,
            u"Дискретная математика"_s, u"Философия"_s, u"Физкультура"_s, u"Экономика"_s, u"Химия"_s};
    const QStringList kinds = {u"лекция"_s, u"упр"_s, u"лаба"_s};
    const QStringList rooms = {u"214"_s, u"305а"_s, u"112"_s, u"418"_s, u"спортзал"_s, u"201б"_s};
    const QStringList startTimes = {u"8:30"_s, u"10:10"_s, u"11:50"_s, u"13:50"_s, u"15:30"_s, u"17:10"_s};

    zlv::ScheduleValues values;
    for (int parity = 1; parity <= zlv::ParityCount; ++parity)
        for (int day = 1; day <= zlv::DayCount; ++day) {
            const int lessons = 3 + (day + parity) % 3;
            for (int lesson = 1; lesson <= lessons; ++lesson) {
                const int n = 7 * day + 3 * lesson + parity;
                values[zlv::lessonValueIndex(parity, day, lesson, zlv::Field::Subject)]
                    = subjects[n % subjects.size()];
                values[zlv::lessonValueIndex(parity, day, lesson, zlv::Field::Kind)]
                    = kinds[n % kinds.size()];
                values[zlv::lessonValueIndex(parity, day, lesson, zlv::Field::Room)]
                    = rooms[n % rooms.size()];
            }
        }
    for (int lesson = 1; lesson <= zlv::LessonCount; ++lesson)
        values[zlv::startTimeValueIndex(lesson)] = startTimes[lesson - 1];
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"zelovarika"_s);
    QApplication::setWindowIcon(zlv::programIcon());
    zlv::installFontSubstitutes();

    const QStringList windows = {u"main"_s, u"editor"_s, u"about"_s, u"replacements"_s};
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || !windows.contains(args[1])) {
        std::fprintf(stderr, "usage: zlv_screenshots main|editor|about|replacements FILE.png\n");
        return 2;
    }
    const QString window = args[1];
    const QString output = QDir::current().absoluteFilePath(args[2]);

    // A first start in a folder of its own, with the sample timetable as "zlv.zlv".
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    const QString schedule = folder.filePath(u"zlv.zlv"_s);
    zlv::schedulefile::write(schedule, sampleTimetable());

    const zlv::SystemTimeSource time;
    const FolderSettings settings(folder.filePath(u"zlv1.ini"_s));
    SampleDialogs dialogs(schedule);
    const zlv::Services services {&time, &settings, &dialogs};

    zlv::TForm1 main(services);
    zlv::TForm2 editor(services);
    zlv::TForm3 about(services);
    zlv::TForm4 replacements(services);
    zlv::ExistingWindows secondary(&editor, &about, &replacements);
    main.setSecondaryWindows(&secondary);
    main.show();

    QWidget *shown = &main;
    if (window == u"editor") {
        editor.Button2Click(); // Load, answered with the sample timetable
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
