// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/usererror.h"
#include "print/textfit.h"
#include "print/timetableprint.h"
#include "storage/programsettings.h"
#include "support/fakes.h"
#include "support/termfixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// A poppler tool's output for the file; fails the test when the tool is missing.
QString popplerTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    // A missing tool only warns here. Starting an empty program name then fails, waitForFinished
    // returns false, and the caller gets an empty text in which its search for expected words
    // fails.
    if (program.isEmpty())
        qWarning("%s not found: scripts/install-deps.sh --test installs poppler-utils", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds. A tool that fails to start, hangs or ends with an error code gives
    // the same empty text, so callers have one case to handle.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every cell holds a subject far too long for it, starting with a tag that
// names its place, "Ч3-5" the numerator Wednesday's fifth lesson.
print::Page fullPageOfLongTexts()
{
    print::Page page;
    // Parity, day and lesson count from 1 in Timetable.at, while StartTimes below is indexed from
    // 0; hence the lesson - 1 there.
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson)
                page.schedule.Timetable.at(parity, day, lesson)
                    = {(parity == 1 ? u"Ч"_s : u"З"_s) + u"%1-%2 "_s.arg(day).arg(lesson)
                            + u"Теоретические основы электротехники и электроники с лабораторным практикумом "
                              u"Сверхдлиннаянеразрывнаястрокабезединогопробела"_s,
                        u"лабораторная работа по подгруппам"_s, u"корпус 3, аудитория 1405а"_s};
    // Every lesson gets a start time of its own: lesson 1 gives 9.05, lesson 2 gives 11.10, lesson
    // 3 gives 13.15. The tests look for them with a colon, as the page prints them.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        page.schedule.StartTimes[lesson - 1]
            = u"%1.%2"_s.arg(7 + 2 * lesson).arg(lesson * 5, 2, 10, QChar(u'0'));
    page.scheduleFile = u"/home/student/группа 101.zlv"_s;
    page.printedOn = QDate(2025, 9, 3);
    return page;
}

// The text laid out whole, every line of it, as Qt wraps it: what fitLines
// gives for a text of any length.
QStringList wrappedWhole(
    const QString &text, const QFont &font, QPaintDevice *device, qreal width, int maxLines)
{
    // Runs of blanks and line breaks become one blank and the ends are trimmed first, so the
    // offsets kept in starts must be used with simple, not with text.
    const QString simple = text.simplified();
    QTextLayout layout(simple, font, device);
    QTextOption option;
    // Breaks at word boundaries where it can, and inside a word only when that word alone is wider
    // than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // Where each line begins in simple. The trimmed lines no longer tell this, and shortening
    // needs it.
    QList<int> starts;
    // createLine gives an invalid line once the text is used up. A line's start and length can be
    // read only after its width is set, because the width decides where it ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
        lines << simple.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        // The last line kept is made anew from its start to the end of the whole text and then
        // elided. With five lines and maxLines 3, the text from starts[2] on, lines four and five
        // included, is cut to the width, so the ellipsis comes as late as fits. maxLines must be
        // at least 1.
        lines.last()
            = QFontMetricsF(font, device).elidedText(simple.mid(starts[maxLines - 1]), Qt::ElideRight, width);
    }
    return lines;
}

// One word of a page with its box, in the page coordinates that pdftotext -bbox reports.
struct Word
{
    QRectF box;
    QString text;
};

QList<Word> wordsOf(const QString &bboxHtml)
{
    // Expects the four attributes in just this order, as pdftotext writes them. Static, so the
    // pattern is built once for all calls.
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> words;
    // Captures 1 and 2 are one corner of the box, 3 and 4 the opposite one, 5 the word itself.
    for (const QRegularExpressionMatch &m : word.globalMatch(bboxHtml))
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
            m.captured(5)});
    return words;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills the table
// whose rows the slot of the same name then fetches one by one.
class TimetablePrintTest : public QObject
{
    Q_OBJECT

private slots:
    void fitLines_staysInsideItsBox_data();
    void fitLines_staysInsideItsBox();
    void fitLines_longTextWrapsAsWhole_data();
    void fitLines_longTextWrapsAsWhole();
    void pdf_onePageHoldingEveryLesson();
    void pdf_columnsAreTheRowsShownAndPlaceholdersLeftOut();
    void pdf_longNamesOfARealTimetable_areWhole();
    void writePdf_replacesFileOrLeavesIt();
    void pdf_footNamesTheTermAndItsReplacements();
};

void TimetablePrintTest::fitLines_staysInsideItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    // Tells whether the last line must end in an ellipsis.
    QTest::addColumn<bool>("shortened");

    QTest::newRow("fits on one line") << u"Физика"_s << 3 << false;
    QTest::newRow("wraps into three") << u"Теория вероятностей и математическая статистика"_s << 3 << false;
    // The same text as in the row above with one line less, so only the limit makes the
    // difference.
    QTest::newRow("too long: shortened") << u"Теория вероятностей и математическая статистика"_s << 2 << true;
    QTest::newRow("one word longer than the box")
        << u"Электроэнергетикаиэлектротехникаиэлектроника"_s << 2 << true;
    // Simplified, this is "Физика лаб.", which has to come out as a single line.
    QTest::newRow("blanks and line breaks count as one blank") << u"  Физика \n  лаб. "_s << 1 << false;
    QTest::newRow("nothing") << u"   "_s << 2 << false;
}

void TimetablePrintTest::fitLines_staysInsideItsBox()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(bool, shortened);

    // The image is there only for its resolution, by which the font is measured; nothing is drawn
    // on it.
    QImage device(10, 10, QImage::Format_RGB32);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(9);
    // The box is measured from the font in use rather than given as a number. It holds "Теория
    // вероятностей" with one unit to spare, too little for the following " и", so that text has to
    // break there.
    const qreal width = QFontMetricsF(font, &device).horizontalAdvance(u"Теория вероятностей"_s) + 1;

    const QStringList lines = fitLines(text, font, &device, width, maxLines);
    QVERIFY(lines.size() <= maxLines);
    for (const QString &line : lines)
        QVERIFY2(QFontMetricsF(font, &device).horizontalAdvance(line) <= width, qPrintable(line));
    // Checked both ways: a shortened text must show the ellipsis, and one that fits must not. The
    // isEmpty test comes first because last() needs a non-empty list, and blank text may give no
    // lines.
    QCOMPARE(!lines.isEmpty() && lines.last().endsWith(u'…'), shortened);
    // Joined by blanks, the lines must give back the whole text. This holds only where lines break
    // at blanks, since a word split in two would gain a blank.
    if (!shortened)
        QCOMPARE(lines.join(u' '), text.simplified());
}

// A long text is laid out a part at a time; its lines are those of the whole.
void TimetablePrintTest::fitLines_longTextWrapsAsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");

    // Offers no blank to break at, so every line end falls inside the word.
    const QString word = QString(20000, u'ж');
    QString words;
    // The running number makes each repetition different, so a piece lost or laid out twice would
    // show in the comparison.
    for (int i = 0; words.size() < 20000; ++i)
        words += u"Теоретические основы электротехники %1 "_s.arg(i);
    // Puts a 9000-letter word between ordinary ones, so the wrapping has to change from breaking
    // at blanks to breaking inside a word and back.
    const QString mixed = u"Физика "_s + QString(9000, u'ю') + u" (лекция) "_s + words;
    // With a limit of 1 the first line is also the shortened one; the larger limits move the cut
    // deep into the text.
    for (const int maxLines : {1, 3, 60, 2000}) {
        QTest::addRow("one word, %d lines", maxLines) << word << maxLines;
        QTest::addRow("words, %d lines", maxLines) << words << maxLines;
        QTest::addRow("a word among words, %d lines", maxLines) << mixed << maxLines;
    }
}

void TimetablePrintTest::fitLines_longTextWrapsAsWhole()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QImage device(10, 10, QImage::Format_RGB32);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(9);
    const qreal width = QFontMetricsF(font, &device).horizontalAdvance(u"Теория вероятностей"_s) + 1;
    // Compares every line exactly, the elided last one included. Both sides must get the same
    // font, device and width, since each of them moves the line breaks.
    QCOMPARE(
        fitLines(text, font, &device, width, maxLines), wrappedWhole(text, font, &device, width, maxLines));
}

void TimetablePrintTest::pdf_onePageHoldingEveryLesson()
{
    test::Sandbox sandbox;
    const print::Page page = fullPageOfLongTexts();
    const QString file = sandbox.path(u"both weeks.pdf"_s);
    print::writePdf(file, page);

    const QString info = popplerTool(u"pdfinfo"_s, {file});
    // The line break in the pattern ends the number, so 10 or 12 pages do not pass as 1.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    // A4 lying on its side, the width being the larger number. The size may be exact or rounded to
    // whole points.
    QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+841.89 x 595.276 pts \\(A4\\)"_s))
            || info.contains(QRegularExpression(u"Page size:\\s+842 x 595 pts \\(A4\\)"_s)),
        qPrintable(info));
    const QString fonts = popplerTool(u"pdffonts"_s, {file});
    // Drops the two heading lines that pdffonts prints above its table.
    const QStringList fontRows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontRows.isEmpty());
    // The columns are matched from the end of the row, because font names and types may hold
    // blanks. The first of the three yes/no columns tells whether the font is embedded.
    for (const QString &row : fontRows)
        QVERIFY2(row.contains(QRegularExpression(u"\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"_s)),
            qPrintable(row)); // embedded

    // The "-" sends the text to standard output, which is where popplerTool reads it.
    const QString text = popplerTool(u"pdftotext"_s, {file, u"-"_s});
    for (const QString &heading : {u"Расписание занятий"_s, u"группа 101.zlv"_s, u"Числитель"_s,
             u"Знаменатель"_s, u"Понедельник"_s, u"Суббота"_s, u"9:05"_s, u"19:30"_s, u"03.09.2025"_s})
        QVERIFY2(text.contains(heading), qPrintable(heading));
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson) {
                const QString tag = (parity == 1 ? u"Ч"_s : u"З"_s) + u"%1-%2"_s.arg(day).arg(lesson);
                QVERIFY2(text.contains(tag), qPrintable(tag));
            }
    // The filler text cannot fit a cell, so some of it has to be shown as cut.
    QVERIFY(text.contains(u'…'));

    // Text spilling out of its cell would run into the next cell's text.
    const QList<Word> words = wordsOf(popplerTool(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s}));
    // With few or no words found, the loops below would pass without having checked much.
    QVERIFY(words.size() > 72 * 4);
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // Boxes that do not meet give an empty rectangle, which passes. Neighbours may touch
            // by a sliver: an overlap 40 wide and 1.2 high passes, one 3 wide and 2 high fails.
            const QRectF overlap = words[i].box.intersected(words[j].box);
            QVERIFY2(overlap.width() < 0.5 || overlap.height() < 1.5,
                qPrintable(words[i].text + u" / "_s + words[j].text));
        }
}

void TimetablePrintTest::pdf_columnsAreTheRowsShownAndPlaceholdersLeftOut()
{
    print::Page page = fullPageOfLongTexts();
    // The timetable still holds every lesson, so the later ones are missing from the print only
    // because of this limit.
    page.lessonsPerDay = 2;
    page.schedule.Timetable.at(1, 1, 1) = {u" - "_s, u"лекция"_s, u"101"_s};
    page.schedule.Timetable.at(1, 1, 2) = {u"Физика"_s, u"-"_s, u"-"_s};
    test::Sandbox sandbox;
    const QString file = sandbox.path(u"two.pdf"_s);
    print::writePdf(file, page);
    const QString text = popplerTool(u"pdftotext"_s, {file, u"-"_s});

    QVERIFY(text.contains(u"Ч2-2"_s));
    QVERIFY(!text.contains(u"Ч2-3"_s));
    QVERIFY(text.contains(u"11:10"_s));
    QVERIFY(!text.contains(u"13:15"_s)); // the third start time
    QVERIFY(text.contains(u"Физика"_s));
    QVERIFY(!text.contains(u"Ч1-1"_s));
    // A printed placeholder would stand next to the comma that joins the details of a lesson.
    QVERIFY(!text.contains(u", -"_s) && !text.contains(u"-,"_s));
}

// Long names as real timetables have them, in every cell of a day: the
// subject gets up to three lines and the room wraps, nothing is cut.
void TimetablePrintTest::pdf_longNamesOfARealTimetable_areWhole()
{
    print::Page page;
    const TPara lessons[] = {
        {u"Линейная алгебра и аналитическая геометрия"_s, u"практика"_s, u"Большая химическая аудитория"_s},
        {u"Теоретические основы электротехники и электроники"_s, u"лекция"_s, u"Компьютерный класс"_s},
        {u"Начертательная геометрия и инженерная графика"_s, u"лаба"_s, u"корпус 3, аудитория 1405а"_s},
    };
    // Lessons next to each other, along a day or across days, get different names: day 1 takes
    // entry 2 for lesson 1, entry 0 for lesson 2 and entry 1 for lesson 3.
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day)
            for (int lesson = 1; lesson <= LessonCount; ++lesson)
                page.schedule.Timetable.at(parity, day, lesson) = lessons[(day + lesson) % 3];
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        page.schedule.StartTimes[lesson - 1] = u"8:30"_s;
    page.printedOn = QDate(2025, 9, 3);
    test::Sandbox sandbox;
    const QString file = sandbox.path(u"long.pdf"_s);
    print::writePdf(file, page);

    // Turns the line breaks into blanks, so a name wrapped over several lines is found as one
    // phrase.
    const QString text = popplerTool(u"pdftotext"_s, {file, u"-"_s}).simplified();
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
    // Each phrase is a whole name or the end of one, the part that shortening would take away
    // first.
    for (const QString &whole :
        {u"аналитическая геометрия"_s, u"Большая химическая аудитория"_s, u"электротехники и электроники"_s,
            u"Компьютерный класс"_s, u"инженерная графика"_s, u"аудитория 1405а"_s})
        QVERIFY2(text.contains(whole), qPrintable(whole));
    const QList<Word> words = wordsOf(popplerTool(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s}));
    // Whole names must not be had by running into the next cell, so the boxes are compared here
    // too.
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF overlap = words[i].box.intersected(words[j].box);
            QVERIFY2(overlap.width() < 0.5 || overlap.height() < 1.5,
                qPrintable(words[i].text + u" / "_s + words[j].text));
        }
}

void TimetablePrintTest::writePdf_replacesFileOrLeavesIt()
{
    test::Sandbox sandbox;
    sandbox.write(u"sheet.pdf"_s, "old");
    print::writePdf(sandbox.path(u"sheet.pdf"_s), fullPageOfLongTexts());
    QVERIFY(sandbox.read(u"sheet.pdf"_s).startsWith("%PDF-"));
    // The folder does not exist, so the file cannot be made, and that has to reach the caller as a
    // UserError.
    QVERIFY_THROWS_EXCEPTION(UserError, print::writePdf(sandbox.path(u"no folder/sheet.pdf"_s), {}));
}

void TimetablePrintTest::pdf_footNamesTheTermAndItsReplacements()
{
    test::Sandbox sandbox;
    sandbox.write(u"zlv1.ini"_s, test::termSettingsFile());
    print::Page page = fullPageOfLongTexts();
    page.setTerm(readStudyCalendar(ProgramSettings(sandbox.settings)));
    // A day off is named by itself, while a day that follows another weekday's timetable is named
    // with that weekday and its parity.
    QCOMPARE(print::footText(page),
        u"Напечатано 03.09.2025 · семестр 01.09.2027–30.12.2027 · переносы и праздники: 04.11 выходной, "
        u"06.11 понедельник, знаменатель, 08.11 выходной, 13.11 вторник, знаменатель"_s);
    const QString file = sandbox.path(u"term.pdf"_s);
    print::writePdf(file, page);
    const QString text = popplerTool(u"pdftotext"_s, {file, u"-"_s});
    QVERIFY2(text.contains(u"01.09.2027–30.12.2027"_s), qPrintable(text));
    QVERIFY(text.contains(u"06.11 понедельник"_s));

    // A long list wraps, nothing cut: every day off of two months.
    for (QDate date(2027, 11, 15); date <= QDate(2027, 12, 30); date = date.addDays(2)) {
        Replacement dayOff;
        dayOff.Date = date;
        dayOff.DayCode = Replacement::DayOff;
        dayOff.ParityCode = 1;
        page.replacements.append({date, dayOff});
    }
    print::writePdf(file, page);
    const QString printed = popplerTool(u"pdftotext"_s, {file, u"-"_s}).simplified();
    // Only the foot is searched, because the cells above hold long texts that do end in an
    // ellipsis.
    const QString wrapped = printed.mid(printed.indexOf(u"Напечатано"_s));
    QVERIFY2(!wrapped.contains(u'…'), qPrintable(wrapped));
    QVERIFY2(wrapped.contains(u"29.12 выходной"_s), qPrintable(wrapped));

    // Switched off, the foot is the date alone.
    sandbox.write(u"zlv1.ini"_s, test::termSettingsFile(false));
    // The same page is used again, so setTerm has to drop the earlier term and its replacements,
    // those appended above included.
    page.setTerm(readStudyCalendar(ProgramSettings(sandbox.settings)));
    QCOMPARE(print::footText(page), u"Напечатано 03.09.2025"_s);
}

QTEST_MAIN(TimetablePrintTest)
#include "tst_timetableprint.moc"
