// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporters/calendarexport.h"
#include "exporters/calendartext.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

// Checks how calendar text is split into content lines, screened for nesting and NUL bytes, and
// read back as a stored event. The table-driven tests pair raw bytes with the expected lines or
// the expected Russian message, an empty message meaning that the text passes. The stored event
// tests then go through the whole reader, once to show that two spellings of one event give the
// same digest and once to show that too deep a nesting gives no event.
class CalendarTextTest : public QObject
{
    Q_OBJECT

private slots:
    void contentLines_data();
    void contentLines();
    void textProblem_data();
    void textProblem();
    void storedEvent_readAsWrittenByAnotherProgram();
    void storedEvent_nestedTooDeep_isNoEvent();
};

void CalendarTextTest::contentLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines"); // "number:text"

    QTest::newRow("CR LF, a fold by a blank and by a tab")
        << QByteArray("BEGIN:VEVENT\r\nSUMMARY:Мате\r\n матика\r\n\tи физика\r\nEND:VEVENT\r\n")
        << QStringList {u"1:BEGIN:VEVENT"_s, u"2:SUMMARY:Математикаи физика"_s, u"5:END:VEVENT"_s};
    QTest::newRow("LF alone, no line end at the end")
        << QByteArray("BEGIN:VEVENT\nUID:a\nEND:VEVENT")
        << QStringList {u"1:BEGIN:VEVENT"_s, u"2:UID:a"_s, u"3:END:VEVENT"_s};
    QTest::newRow("CR alone where no LF is")
        << QByteArray("BEGIN:VEVENT\rUID:a\r b\rEND:VEVENT\r")
        << QStringList {u"1:BEGIN:VEVENT"_s, u"2:UID:ab"_s, u"4:END:VEVENT"_s};
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the B and E of BEGIN are such digits.
    QTest::newRow("a byte order mark, an empty line")
        << QByteArray("\xEF\xBB\xBF"
                      "BEGIN:VCALENDAR\r\n\r\nEND:VCALENDAR\r\n")
        << QStringList {u"1:BEGIN:VCALENDAR"_s, u"2:"_s, u"3:END:VCALENDAR"_s};
    // An LF elsewhere in the text makes a lone CR part of the content, unlike in the row above.
    QTest::newRow("a CR inside a line stays")
        << QByteArray("SUMMARY:a\rb\r\n") << QStringList {u"1:SUMMARY:a\rb"_s};
}

void CalendarTextTest::contentLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QStringList read;
    ics::ContentLines reader(text);
    ics::ContentLine line;
    while (reader.next(&line))
        read << QString::number(line.number) + u':' + QString::fromUtf8(line.text);
    QCOMPARE(read, lines);
}

void CalendarTextTest::textProblem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");

    const QByteArray alarm = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nBEGIN:VALARM\r\nBEGIN:X-OWN\r\nEND:X-OWN\r\n"
                             "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // VCALENDAR, VEVENT, VALARM and X-OWN make exactly the four levels allowed.
    QTest::newRow("four levels") << alarm << QString();
    QTest::newRow("five levels") << QByteArray(alarm).replace(
        "BEGIN:X-OWN\r\n", "BEGIN:X-OWN\r\nBEGIN:X-B\r\n")
                                 << u"в строке 5 компоненты вложены глубже 4 уровней"_s;
    QTest::newRow("five levels, a name folded and in small letters")
        << QByteArray(alarm).replace("BEGIN:X-OWN\r\n", "BEGIN:X-OWN\r\nbe\r\n gin:x-b\r\n")
        << u"в строке 5 компоненты вложены глубже 4 уровней"_s;
    // Ten siblings stay at level 2; a counter that missed END would reach 11.
    QTest::newRow("levels counted down again") << (QByteArray("BEGIN:VCALENDAR\r\n")
        + QByteArray("BEGIN:X-A\r\nEND:X-A\r\n").repeated(10) + "END:VCALENDAR\r\n")
                                               << QString();
    // The length is given because a QByteArray made from a bare literal would end at the NUL.
    QTest::newRow("a NUL byte") << QByteArray("BEGIN:VCALENDAR\r\nSUMMARY:a\0b\r\n", 29)
                                << u"в строке 2 нулевой байт"_s;
}

void CalendarTextTest::textProblem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QCOMPARE(ics::textProblem(text), problem);
}

void CalendarTextTest::storedEvent_readAsWrittenByAnotherProgram()
{
    const QByteArray ours
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a@b\r\nSEQUENCE:2\r\n"
          "SUMMARY:Линейная алгебра и аналитическая геометрия\r\nBEGIN:VALARM\r\n"
          "ACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // Folded elsewhere, LF line ends, the alarm first, stamps of its own.
    const QByteArray theirs = "\xEF\xBB\xBF"
                              "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nBEGIN:VALARM\n"
                              "TRIGGER:-PT10M\nACTION:DISPLAY\nEND:VALARM\nDTSTAMP:20260101T000000Z\n"
                              "SUMMARY:Линейная алгебра и\n  аналитическая геометрия\nUID:a@b\nSEQUENCE:2\n"
                              "END:VEVENT\nEND:VCALENDAR\n";
    const std::optional<ics::StoredEvent> a = ics::readStoredEvent(ours);
    const std::optional<ics::StoredEvent> b = ics::readStoredEvent(theirs);
    // Both optionals must hold a value before they are dereferenced below.
    QVERIFY(a && b);
    QCOMPARE(b->uid, u"a@b"_s);
    QCOMPARE(b->sequence, 2);
    // Order of properties, folding, line ends and DTSTAMP must not count. The second blank after
    // the fold in SUMMARY belongs to the text, so both titles are equal.
    QCOMPARE(b->digest, a->digest);
}

void CalendarTextTest::storedEvent_nestedTooDeep_isNoEvent()
{
    // The calendar library frees components recursively: this many crashed it.
    const QByteArray nested = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a@b\r\n"
        + QByteArray("BEGIN:X-A\r\n").repeated(200000) + QByteArray("END:X-A\r\n").repeated(200000)
        + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // Every BEGIN has its END and a UID is there, which leaves the depth as the reason for no
    // event.
    QVERIFY(!ics::readStoredEvent(nested));
}

QTEST_GUILESS_MAIN(CalendarTextTest)
#include "tst_calendartext.moc"
