// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications sent to a stand-in notification service on a private bus.

#include "platform/notifier.h"
#include "support/privatebus.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QIcon>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// The fields stand in the order of Notify's parameters, since Notify fills the struct by position.
struct Received
{
    QString app;
    uint replaces = 0;
    QString icon, summary, body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

} // namespace

// What a desktop's notification service answers, and what it was sent.
class StandInService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList capabilities;
    bool answers = true; // false: takes the call and never replies
    bool answersCapabilities = true;
    bool fails = false; // answers the call with an error
    // Shows whether the notifier keeps the capabilities or asks for them again.
    int capabilityQuestions = 0;
    QList<Received> received;

public slots:
    QStringList GetCapabilities()
    {
        ++capabilityQuestions;
        // A delayed reply that is never sent leaves the caller waiting until its own timeout; the
        // returned value is then not used.
        if (!answersCapabilities)
            setDelayedReply(true);
        return capabilities;
    }
    // The parameter types make up the D-Bus signature a caller must match. The call is recorded
    // before the switches are looked at, so an unanswered or refused one counts as received too.
    // The id returned is the number of calls so far, 1 for the first, so it is not 0.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        received.append({app, replaces, icon, summary, body, actions, hints, timeout});
        if (!answers)
            setDelayedReply(true);
        if (fails)
            sendErrorReply(QDBusError::Failed, u"refused"_s);
        return uint(received.size());
    }
};

namespace {

// The stand-in on its own connection, owning the service's name while it lives.
struct OnTheBus
{
    QDBusConnection connection;
    StandInService service;

    explicit OnTheBus(const QString &address)
        : connection(QDBusConnection::connectToBus(address, u"stand-in"_s))
    {
        // The object goes up before the name is claimed, so a caller that finds the name finds the
        // object as well.
        QVERIFY(connection.registerObject(
            u"/org/freedesktop/Notifications"_s, &service, QDBusConnection::ExportAllSlots));
        QVERIFY(connection.registerService(u"org.freedesktop.Notifications"_s));
    }
    ~OnTheBus()
    {
        // Giving the name back leaves the bus without a service, as noService_notShown needs.
        connection.unregisterService(u"org.freedesktop.Notifications"_s);
        connection.unregisterObject(u"/org/freedesktop/Notifications"_s);
        QDBusConnection::disconnectFromBus(u"stand-in"_s);
    }
};

// Collects what the notifier reports; it must never report inside notify().
struct Outcomes
{
    QList<bool> shown;
    // The callback keeps a pointer to this object, which must therefore live until the delivery is
    // reported. Each report adds one element, so a repeated one shows as a longer list.
    Notifier::Delivered collect()
    {
        return [this](bool delivered) { shown.append(delivered); };
    }
};

QIcon programIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    return QIcon(picture);
}

} // namespace

class NotifierTest : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference, so the bus must outlive the test object; main declares it first.
    explicit NotifierTest(const test::PrivateSessionBus &bus)
        : m_bus(bus)
    { }

private slots:
    void notify_sendsTheTextsAsTyped_data();
    void notify_sendsTheTextsAsTyped();
    void noService_notShown();
    void service_slowOrFailing_data();
    void service_slowOrFailing();

private:
    const test::PrivateSessionBus &m_bus;
};

void NotifierTest::notify_sendsTheTextsAsTyped_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body"); // as the service receives it

    const QString typed = u"2-е занятие в 10:10, <b>лаб.</b>, ауд. 4&5"_s;
    QTest::newRow("plain body") << QStringList {u"body"_s, u"actions"_s} << typed;
    // With markup announced, the characters must be escaped to appear as typed: 4&5 goes out as
    // 4&amp;5.
    QTest::newRow("body markup") << QStringList {u"body"_s, u"body-markup"_s}
                                 << u"2-е занятие в 10:10, &lt;b&gt;лаб.&lt;/b&gt;, ауд. 4&amp;5"_s;
}

void NotifierTest::notify_sendsTheTextsAsTyped()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);

    OnTheBus standIn(m_bus.address());
    standIn.service.capabilities = capabilities;
    FreedesktopNotifier notifier(programIcon());
    Outcomes outcomes;
    const DesktopNotification sent {
        u"Через 5 минут: <b>Химия</b>"_s, u"2-е занятие в 10:10, <b>лаб.</b>, ауд. 4&5"_s};
    notifier.notify(sent, outcomes.collect());
    QVERIFY(outcomes.shown.isEmpty());
    QTRY_COMPARE(outcomes.shown, QList<bool> {true});
    notifier.notify(sent, outcomes.collect());
    QTRY_COMPARE(outcomes.shown, (QList<bool> {true, true}));

    // Two notifications, one question: the capabilities are kept after the first.
    QCOMPARE(standIn.service.capabilityQuestions, 1);
    QCOMPARE(standIn.service.received.size(), 2);
    const Received &got = standIn.service.received.constFirst();
    QCOMPARE(got.app, u"ZELOVARIKA"_s);
    // 0 replaces no earlier notification, and the timeout of -1 below leaves the time to the
    // service.
    QCOMPARE(got.replaces, 0u);
    QCOMPARE(got.icon, u"io.github.zelovarika.Zelovarika"_s);
    QCOMPARE(got.summary, sent.summary); // never markup
    QCOMPARE(got.body, body);
    QVERIFY(got.actions.isEmpty());
    QCOMPARE(got.timeout, -1);
    QCOMPARE(got.hints.value(u"desktop-entry"_s).toString(), u"io.github.zelovarika.Zelovarika"_s);

    // Where the icon theme cannot name the icon, the picture goes along.
    if (QIcon::hasThemeIcon(u"io.github.zelovarika.Zelovarika"_s)) {
        QVERIFY(!got.hints.contains(u"image-data"_s));
        return;
    }
    // The struct arrives still packed and must be read in the order of its signature: three ints,
    // a bool, two ints, then the bytes.
    const auto image = got.hints.value(u"image-data"_s).value<QDBusArgument>();
    QCOMPARE(image.currentSignature(), u"(iiibiiay)"_s);
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray data;
    image.beginStructure();
    image >> width >> height >> stride >> alpha >> bits >> channels >> data;
    image.endStructure();
    // 16 pixels of 4 channels at 8 bits make a row of 64 bytes, and 16 rows make 1024.
    QCOMPARE(QList<int>({width, height, stride, bits, channels}), QList<int>({16, 16, 64, 8, 4}));
    QVERIFY(alpha);
    QCOMPARE(data.size(), 16 * 64);
    // The length is given because the data begins with a zero byte, which would end a plain C
    // string.
    QCOMPARE(data.left(4), QByteArray("\x00\x80\x00\xff", 4)); // dark green, opaque, in RGBA order
}

void NotifierTest::noService_notShown()
{
    // No OnTheBus exists here, so the service's name has no owner.
    FreedesktopNotifier notifier;
    Outcomes outcomes;
    notifier.notify({u"Через 5 минут: Физика"_s, u"2-е занятие"_s}, outcomes.collect());
    QVERIFY(outcomes.shown.isEmpty());
    QTRY_COMPARE(outcomes.shown, QList<bool> {false});
}

void NotifierTest::service_slowOrFailing_data()
{
    QTest::addColumn<bool>("answersCapabilities");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("shown"); // else the caller shows it another way

    // A slow service has the notification: shown in its own time, and never twice.
    QTest::newRow("slow to notify: taken") << true << false << false << true;
    // Without the capabilities the body goes out as typed; the last check of the test expects its
    // tag unchanged.
    QTest::newRow("slow to tell its capabilities: sent and taken") << false << true << false << true;
    QTest::newRow("the call fails: not shown") << true << true << true << false;
}

void NotifierTest::service_slowOrFailing()
{
    QFETCH(bool, answersCapabilities);
    QFETCH(bool, answers);
    QFETCH(bool, fails);
    QFETCH(bool, shown);

    OnTheBus standIn(m_bus.address());
    standIn.service.answersCapabilities = answersCapabilities;
    standIn.service.answers = answers;
    standIn.service.fails = fails;
    FreedesktopNotifier notifier;
    Outcomes outcomes;
    notifier.notify({u"Через 5 минут: Физика"_s, u"2-е занятие <b>"_s}, outcomes.collect());
    // The limit leaves room for a call that runs out its reply time.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.shown, QList<bool> {shown}, 3 * FreedesktopNotifier::ReplyTimeoutMs);
    // One call in every row: neither silence nor an error may cause a second sending.
    QCOMPARE(standIn.service.received.size(), 1);
    QCOMPARE(standIn.service.received[0].body, u"2-е занятие <b>"_s);
}

// Written by hand because the test object takes the bus as an argument, which QTEST_MAIN cannot
// pass. The application comes first, as QPixmap needs one.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const test::PrivateSessionBus bus;
    if (!bus.isRunning())
        qFatal("no private session bus: is dbus-daemon installed?");
    NotifierTest test(bus);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notifier.moc"
