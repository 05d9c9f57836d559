// The real file dialogs, answered by closing them as soon as they show.

#include "support/fakes.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void filter_isGivenInQtsForm();
    void bareName_isOfferedInTheCurrentFolder();
};

namespace {

struct Seen
{
    QString folder;
    QStringList selected;
    QStringList filters;
    QString title;
};

// Runs ask() while a timer notes what the dialog shows and cancels it.
template<typename Ask> Seen whatTheDialogShows(Ask ask)
{
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = {dialog->directory().absolutePath(), dialog->selectedFiles(), dialog->nameFilters(),
            dialog->windowTitle()};
        dialog->reject();
    });
    const QString answer = ask();
    if (!answer.isEmpty())
        qWarning("a cancelled dialog answered %s", qPrintable(answer));
    return seen;
}

} // namespace

void DialogsTest::filter_isGivenInQtsForm()
{
    QCOMPARE(qtNameFilter(u"Расписание|*.zlv"_s), u"Расписание (*.zlv)"_s);
    QCOMPARE(qtNameFilter(u"Все|*.a;*.b"_s), u"Все (*.a *.b)"_s);
}

void DialogsTest::bareName_isOfferedInTheCurrentFolder()
{
    test::Sandbox box;
    QDir(box.path(QString())).mkdir(u"elsewhere"_s);
    WidgetDialogs dialogs;

    // A dialog that visited another folder first must not pull the next one there.
    const Seen first = whatTheDialogShows([&] {
        return dialogs.openFileName(
            nullptr, {u"Откройся!!!"_s, u"Расписание|*.zlv"_s, box.path(u"elsewhere/a.zlv"_s)});
    });
    QCOMPARE(first.folder, box.path(u"elsewhere"_s));
    QCOMPARE(first.title, u"Откройся!!!"_s);
    QCOMPARE(first.filters, QStringList {u"Расписание (*.zlv)"_s});

    const Seen second = whatTheDialogShows([&] {
        return dialogs.saveFileName(nullptr, {u"Сохранись!!!"_s, u"Расписание|*.zlv"_s, u"Zlv.zlv"_s});
    });
    QCOMPARE(second.folder, QDir::currentPath());
    QCOMPARE(second.selected, QStringList {box.path(u"Zlv.zlv"_s)});
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
