// The "Сервис" menu's commands, answered through the dialog seam.

#include "support/controls.h"
#include "support/fakes.h"
#include "ui/main/mainwindow.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The subject of a lesson in test::numberedScheduleFile(): "v" and its line.
QString subjectLine(int parity, int day, int lesson)
{
    return u"v"_s + QString::number(108 * (parity - 1) + 18 * (day - 1) + 3 * (lesson - 1) + 1);
}

struct Fixture
{
    test::Sandbox box;
    std::unique_ptr<TForm1> window;

    // 10.01.2024 is a Wednesday of a numerator week under the built-in rule.
    explicit Fixture(const QByteArray &settings = QByteArray())
    {
        box.time.set(QDateTime(QDate(2024, 1, 10), QTime(10, 0, 0)));
        box.write(u"zlv.zlv"_s, test::numberedScheduleFile());
        if (!settings.isEmpty())
            box.write(u"zlv1.ini"_s, settings);
        window = std::make_unique<TForm1>(box.services());
    }
    QString text(const QString &label) const { return test::child<QLabel>(window.get(), label)->text(); }
    void trigger(const QString &item) const { test::trigger(window.get(), item); }
    void click(const QString &button) const { test::click(window.get(), button); }
};

} // namespace

class ServiceMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void weekType_ok_storesTheChoice_andTodayFollowsIt();
    void weekType_cancelOrTheSameChoice_writeNothing_andKeepTheView();
};

void ServiceMenuTest::weekType_ok_storesTheChoice_andTodayFollowsIt()
{
    Fixture f;
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    const QByteArray before = f.box.read(u"zlv1.ini"_s);

    f.box.dialogs.anchorAnswers.enqueue(WeekAnchor {QDate(2024, 1, 10), 2});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.anchorQuestions.size(), 1);
    QVERIFY(!f.box.dialogs.anchorQuestions[0].isSet());
    QCOMPARE(f.box.read(u"zlv1.ini"_s), before + "[extras]\r\nanchor=2024-01-08\r\nanchorparity=2\r\n");
    // The view shows today again, now as a denominator day.
    QCOMPARE(f.text(u"Label36"_s), u"Среду"_s);
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);
    QCOMPARE(f.text(u"Label9"_s), subjectLine(2, 3, 1));
    f.click(u"Button7"_s);
    QCOMPARE(f.text(u"Label9"_s), subjectLine(2, 4, 1));
    QCOMPARE(f.text(u"Label46"_s), u"знаменатель"_s);

    // Back to the built-in rule: the dialog opens on the stored week.
    f.box.dialogs.anchorAnswers.enqueue(WeekAnchor {});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.anchorQuestions[1].monday, QDate(2024, 1, 8));
    QCOMPARE(f.box.dialogs.anchorQuestions[1].parity, 2);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), before + "[extras]\r\nanchor=\r\nanchorparity=2\r\n");
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    QCOMPARE(f.text(u"Label9"_s), subjectLine(1, 3, 1));
    QCOMPARE(f.box.dialogs.unexpected, 0);
    QVERIFY(f.box.dialogs.errors.isEmpty());
}

void ServiceMenuTest::weekType_cancelOrTheSameChoice_writeNothing_andKeepTheView()
{
    const QByteArray stored = "[options]\r\npar=6\r\n[extras]\r\nanchor=2024-01-01\r\nanchorparity=2\r\n";
    Fixture f(stored);
    QCOMPARE(f.text(u"Label46"_s), u"числитель"_s);
    f.click(u"Button6"_s); // Friday
    QCOMPARE(f.text(u"Label9"_s), subjectLine(1, 5, 1));

    f.box.dialogs.anchorAnswers.enqueue(std::nullopt);
    f.box.dialogs.anchorAnswers.enqueue(WeekAnchor {QDate(2024, 1, 3), 2}); // the same week
    f.trigger(u"WeekType"_s);
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.read(u"zlv1.ini"_s), stored);
    QCOMPARE(f.text(u"Label36"_s), u"Пятницу"_s);

    // A choice that cannot be stored ends in the standard error box.
    f.box.write(u"plain"_s, "x");
    f.box.settings.setPath(f.box.path(u"plain/zlv1.ini"_s));
    f.box.dialogs.anchorAnswers.enqueue(WeekAnchor {QDate(2024, 1, 15), 1});
    f.trigger(u"WeekType"_s);
    QCOMPARE(f.box.dialogs.errors.size(), 1);
    QCOMPARE(f.text(u"Label36"_s), u"Пятницу"_s);
}

QTEST_MAIN(ServiceMenuTest)
#include "tst_servicemenu.moc"
