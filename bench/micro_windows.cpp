// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers that a user waits for: a day shown, the title letters
// following the pointer, and the editor's load and save, each against the
// bare Qt calls that their visible result needs.

#include "bench/benchdata.h"
#include "bench/micro.h"
#include "support/fakes.h"
#include "support/sampletimetable.h"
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

// Monday and Tuesday, the two days that the day benchmarks switch between.
constexpr int kMondayButton = 1;
constexpr int kTuesdayButton = 3;

// A free spot of the main window for the floor's own label, away from the
// title so that it adds nothing to the title's repaints.
constexpr QPoint kProbePlace {440, 405};

void show(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("a window was never shown");
}

// Every other call takes the second choice, so that each call changes what
// is shown.
template<typename T> const T &alternate(bool &second, const T &first, const T &other)
{
    second = !second;
    return second ? other : first;
}

struct Windows
{
    test::Sandbox box;
    QString scheduleA = box.path(u"a.zlv"_s);
    QString scheduleB = box.path(u"b.zlv"_s);
    QString saved = box.path(u"saved.zlv"_s);
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> editor;

    std::vector<QLabel *> lessonLabels;
    std::vector<QString> mondayTexts, tuesdayTexts;
    QLabel *probe = nullptr; // a label like a title letter, for the floor

    std::vector<QLineEdit *> fields;
    std::vector<QString> fieldTextsA, fieldTextsB;

    Windows()
    {
        box.time.set(QDateTime(QDate(2024, 1, 10), QTime(10, 0))); // a Wednesday
        box.write(u"zlv.zlv"_s, test::sampleScheduleFile());
        box.write(u"zlv1.ini"_s, realisticSettingsFile(u"zlv.zlv"_s));
        box.write(u"a.zlv"_s, test::sampleScheduleFile(0));
        box.write(u"b.zlv"_s, test::sampleScheduleFile(1));

        main = std::make_unique<TForm1>(box.services());
        show(main.get());
        for (int number : kLessonLabels)
            lessonLabels.push_back(main->findChild<QLabel *>(u"Label"_s + QString::number(number)));
        mondayTexts = textsOfDay(kMondayButton);
        tuesdayTexts = textsOfDay(kTuesdayButton);
        const QLabel *firstLetter = main->findChild<QLabel *>(u"Label23"_s);
        probe = new QLabel(firstLetter->text(), firstLetter->parentWidget());
        probe->setFont(firstLetter->font());
        probe->move(kProbePlace);
        probe->show();

        editor = std::make_unique<TForm2>(box.services());
        show(editor.get());
        const QList<QLineEdit *> edits = editor->findChildren<QLineEdit *>();
        fields.assign(edits.begin(), edits.end());
        fieldTextsA = fieldTextsAfterLoading(scheduleA);
        fieldTextsB = fieldTextsAfterLoading(scheduleB);
        QCoreApplication::sendPostedEvents();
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

    QByteArray fieldBytes() const
    {
        QByteArray bytes;
        for (QLineEdit *field : fields)
            bytes += field->text().toLatin1() + "\r\n";
        return bytes;
    }
};

std::unique_ptr<Windows> &windowsHolder()
{
    static std::unique_ptr<Windows> windows;
    return windows;
}

// Built on first use, once the application object exists.
Windows &windows()
{
    std::unique_ptr<Windows> &w = windowsHolder();
    if (!w)
        w = std::make_unique<Windows>();
    return *w;
}

// The pointer sweeps along the title, one letter further on every move.
int nextLetter(int &step)
{
    step = (step + 1) % 18;
    return step < 10 ? step : 18 - step;
}

// Registers the call, and the call followed by the repaint it causes, as a
// user sees it.
void addPaintedToo(const char *what, const char *paintedWhat, const char *whose, const char *paintedWhose,
    const std::function<void()> &call)
{
    add(what, whose, call);
    add(paintedWhat, paintedWhose, [call] {
        call();
        QCoreApplication::sendPostedEvents();
    });
}

[[maybe_unused]] const bool registered = [] {
    addPaintedToo("day handler", "day handler, painted", kOurs, kOurs, [monday = false]() mutable {
        windows().main->DayButtonClick(alternate(monday, kTuesdayButton, kMondayButton));
    });
    addPaintedToo("day handler", "day handler, painted", "floor setText on the 18 lesson labels",
        "floor setText on the 18 labels, painted", [monday = false]() mutable {
            Windows &w = windows();
            const std::vector<QString> &texts = alternate(monday, w.tuesdayTexts, w.mondayTexts);
            for (std::size_t i = 0; i < w.lessonLabels.size(); ++i)
                w.lessonLabels[i]->setText(texts[i]);
        });

    addPaintedToo("title handler, sweep", "title handler, sweep, painted", kOurs, kOurs,
        [step = 0]() mutable { windows().main->LetterMouseMove(nextLetter(step)); });
    const auto oneLabel
        = [big = false]() mutable { windows().probe->setText(alternate(big, u"E"_s, u"Z"_s)); };
    addPaintedToo("title handler, sweep", "title handler, sweep, painted", "floor one label's setText",
        "floor one label's setText, painted", oneLabel);
    // Most moves stay on the letter that the pointer is already over.
    add("title handler, same letter", kOurs, [] { windows().main->LetterMouseMove(4); });
    add("title handler, same letter", "floor one label's setText", oneLabel);

    const char *load = "editor: Load 222 fields";
    add(load, kOurs, [a = false]() mutable {
        Windows &w = windows();
        w.box.dialogs.openAnswers.enqueue(alternate(a, w.scheduleB, w.scheduleA));
        w.editor->Button2Click();
    });
    add(load, "floor QFile readAll + 222 setText", [a = false]() mutable {
        Windows &w = windows();
        QFile file(alternate(a, w.scheduleB, w.scheduleA));
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll());
        const std::vector<QString> &texts = a ? w.fieldTextsA : w.fieldTextsB;
        for (std::size_t i = 0; i < w.fields.size(); ++i)
            w.fields[i]->setText(texts[i]);
    });

    const char *save = "editor: Save 222 fields";
    add(save, kOurs, [] {
        Windows &w = windows();
        w.box.dialogs.saveAnswers.enqueue(w.saved);
        w.editor->Button1Click();
    });
    add(save, "floor 222 text() + QFile write", [] {
        const Windows &w = windows();
        QFile file(w.saved);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(w.fieldBytes());
    });
    add(save, "floor 222 text() + POSIX safe replace",
        [] { posixSafeReplace(windows().saved, windows().fieldBytes()); });
    return true;
}();

} // namespace

void releaseWindows()
{
    windowsHolder().reset();
}

} // namespace zlv::bench
