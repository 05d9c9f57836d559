// The handlers that a user waits for: a day shown, the title letters
// following the pointer, and the editor's load and save, each against the
// bare Qt calls that their visible result needs.

#include "bench/benchdata.h"
#include "bench/micro.h"
#include "support/fakes.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zlv::bench {
namespace {

// The subject, kind and room labels of the six lesson rows.
constexpr int kLessonLabels[] = {9, 13, 17, 10, 14, 18, 11, 15, 19, 12, 16, 20, 7, 25, 27, 8, 26, 28};

// Monday and Tuesday, the two days that the day benchmark switches between.
constexpr int kMondayButton = 1;
constexpr int kTuesdayButton = 3;

// Every step of a benchmark ends as a user would see it: painted.
void paint()
{
    QCoreApplication::sendPostedEvents();
}

struct Windows
{
    test::Sandbox box;
    QString scheduleA = box.path(u"a.zlv"_s);
    QString scheduleB = box.path(u"b.zlv"_s);
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> editor;

    std::vector<QLabel *> lessonLabels;
    std::vector<QString> mondayTexts, tuesdayTexts;
    QLabel *firstLetter = nullptr;

    std::vector<QLineEdit *> fields;
    std::vector<QString> fieldTextsA, fieldTextsB;

    Windows()
    {
        box.time.set(QDateTime(QDate(2024, 1, 10), QTime(10, 0))); // a Wednesday
        box.write(u"zlv.zlv"_s, realisticScheduleFile());
        box.write(u"zlv1.ini"_s, realisticSettingsFile(u"zlv.zlv"_s));
        box.write(u"a.zlv"_s, realisticScheduleFile(0));
        box.write(u"b.zlv"_s, realisticScheduleFile(1));

        main = std::make_unique<TForm1>(box.services());
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qFatal("the main window was never shown");
        for (int number : kLessonLabels)
            lessonLabels.push_back(main->findChild<QLabel *>(u"Label"_s + QString::number(number)));
        mondayTexts = textsOfDay(kMondayButton);
        tuesdayTexts = textsOfDay(kTuesdayButton);
        firstLetter = main->findChild<QLabel *>(u"Label23"_s);

        editor = std::make_unique<TForm2>(box.services());
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            qFatal("the editor was never shown");
        const QList<QLineEdit *> edits = editor->findChildren<QLineEdit *>();
        fields.assign(edits.begin(), edits.end());
        fieldTextsA = fieldTextsAfterLoading(scheduleA);
        fieldTextsB = fieldTextsAfterLoading(scheduleB);
        paint();
    }

    std::vector<QString> textsOfDay(int button)
    {
        main->DayButtonClick(button);
        std::vector<QString> texts;
        for (QLabel *label : lessonLabels)
            texts.push_back(label->text());
        return texts;
    }

    std::vector<QString> fieldTextsAfterLoading(const QString &path)
    {
        box.dialogs.openAnswers.enqueue(path);
        editor->Button2Click();
        std::vector<QString> texts;
        for (QLineEdit *field : fields)
            texts.push_back(field->text());
        return texts;
    }
};

std::unique_ptr<Windows> &windowsHolder()
{
    static std::unique_ptr<Windows> windows;
    return windows;
}

Windows &windows()
{
    std::unique_ptr<Windows> &w = windowsHolder();
    if (!w)
        w = std::make_unique<Windows>();
    return *w;
}

void dayHandler(benchmark::State &state)
{
    Windows &w = windows();
    bool monday = false;
    for (auto _ : state) {
        monday = !monday;
        w.main->DayButtonClick(monday ? kMondayButton : kTuesdayButton);
    }
}

void dayLabels(benchmark::State &state)
{
    Windows &w = windows();
    bool monday = false;
    for (auto _ : state) {
        monday = !monday;
        const std::vector<QString> &texts = monday ? w.mondayTexts : w.tuesdayTexts;
        for (std::size_t i = 0; i < w.lessonLabels.size(); ++i)
            w.lessonLabels[i]->setText(texts[i]);
    }
}

void dayHandlerPainted(benchmark::State &state)
{
    Windows &w = windows();
    bool monday = false;
    for (auto _ : state) {
        monday = !monday;
        w.main->DayButtonClick(monday ? kMondayButton : kTuesdayButton);
        paint();
    }
}

void dayLabelsPainted(benchmark::State &state)
{
    Windows &w = windows();
    bool monday = false;
    for (auto _ : state) {
        monday = !monday;
        const std::vector<QString> &texts = monday ? w.mondayTexts : w.tuesdayTexts;
        for (std::size_t i = 0; i < w.lessonLabels.size(); ++i)
            w.lessonLabels[i]->setText(texts[i]);
        paint();
    }
}

// The pointer sweeps along the title, one letter further on every move.
int nextLetter(int &step)
{
    step = (step + 1) % 18;
    return step < 10 ? step : 18 - step;
}

void titleSweep(benchmark::State &state)
{
    Windows &w = windows();
    int step = 0;
    for (auto _ : state)
        w.main->LetterMouseMove(nextLetter(step));
}

void titleSweepPainted(benchmark::State &state)
{
    Windows &w = windows();
    int step = 0;
    for (auto _ : state) {
        w.main->LetterMouseMove(nextLetter(step));
        paint();
    }
}

// Most moves stay on the letter that the pointer is already over.
void titleSameLetter(benchmark::State &state)
{
    Windows &w = windows();
    w.main->LetterMouseMove(4);
    for (auto _ : state)
        w.main->LetterMouseMove(4);
}

void oneLabel(benchmark::State &state)
{
    Windows &w = windows();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        w.firstLetter->setText(big ? u"Z"_s : u"z"_s);
    }
    w.firstLetter->setText(u"Z"_s);
}

void oneLabelPainted(benchmark::State &state)
{
    Windows &w = windows();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        w.firstLetter->setText(big ? u"Z"_s : u"z"_s);
        paint();
    }
    w.firstLetter->setText(u"Z"_s);
}

void editorLoad(benchmark::State &state)
{
    Windows &w = windows();
    bool a = false;
    for (auto _ : state) {
        a = !a;
        w.box.dialogs.openAnswers.enqueue(a ? w.scheduleA : w.scheduleB);
        w.editor->Button2Click();
    }
}

void editorLoadFloor(benchmark::State &state)
{
    Windows &w = windows();
    bool a = false;
    for (auto _ : state) {
        a = !a;
        QFile file(a ? w.scheduleA : w.scheduleB);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        const std::vector<QString> &texts = a ? w.fieldTextsA : w.fieldTextsB;
        for (std::size_t i = 0; i < w.fields.size(); ++i)
            w.fields[i]->setText(texts[i]);
    }
}

void editorSave(benchmark::State &state)
{
    Windows &w = windows();
    const QString path = w.box.path(u"saved.zlv"_s);
    for (auto _ : state) {
        w.box.dialogs.saveAnswers.enqueue(path);
        w.editor->Button1Click();
    }
}

QByteArray fieldBytes(const Windows &w)
{
    QByteArray bytes;
    for (QLineEdit *field : w.fields)
        bytes += field->text().toLatin1() + "\r\n";
    return bytes;
}

void editorSaveQFile(benchmark::State &state)
{
    Windows &w = windows();
    for (auto _ : state) {
        QFile file(w.box.path(u"saved.zlv"_s));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(fieldBytes(w));
    }
}

void editorSavePosixSafe(benchmark::State &state)
{
    Windows &w = windows();
    for (auto _ : state)
        posixSafeReplace(w.box.path(u"saved.zlv"_s), fieldBytes(w));
}

[[maybe_unused]] const bool registered = [] {
    add("day handler", kOurs, dayHandler);
    add("day handler", "floor setText on the 18 lesson labels", dayLabels);
    add("day handler, painted", kOurs, dayHandlerPainted);
    add("day handler, painted", "floor setText on the 18 labels, painted", dayLabelsPainted);
    add("title handler, sweep", kOurs, titleSweep);
    add("title handler, sweep", "floor one label's setText", oneLabel);
    add("title handler, sweep, painted", kOurs, titleSweepPainted);
    add("title handler, sweep, painted", "floor one label's setText, painted", oneLabelPainted);
    add("title handler, same letter", kOurs, titleSameLetter);
    add("title handler, same letter", "floor one label's setText", oneLabel);
    add("editor: Load 222 fields", kOurs, editorLoad);
    add("editor: Load 222 fields", "floor QFile readAll + 222 setText", editorLoadFloor);
    add("editor: Save 222 fields", kOurs, editorSave);
    add("editor: Save 222 fields", "floor 222 text() + QFile write", editorSaveQFile);
    add("editor: Save 222 fields", "floor 222 text() + POSIX safe replace", editorSavePosixSafe);
    return true;
}();

} // namespace

void releaseWindows()
{
    windowsHolder().reset();
}

} // namespace zlv::bench
