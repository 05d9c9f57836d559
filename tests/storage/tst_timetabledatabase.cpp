// SPDX-License-Identifier: GPL-3.0-or-later
// What a timetable keeps beside its schedule file: written in transactions,
// read back whole, refused when it cannot be read, never written over then.

#include "document/timetabledocument.h"
#include "model/usererror.h"
#include "storage/schedulefile.h"
#include "storage/timetabledatabase.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Sets just what places a change and the subject it was made for. The other fields stay unset, and
// a test fills in those it is about; an unset optional means that the change leaves this part of
// the lesson alone.
LessonChange changeAt(const QDate &date, int row, const QString &madeFor)
{
    LessonChange change;
    change.date = date;
    change.row = row;
    change.madeFor = madeFor;
    return change;
}

// The writer the kill test starts: moves and takes them back, forever.
int keepWriting(const QString &path)
{
    // The file is opened before the line is printed, so the parent, which waits for that line,
    // finds a complete database even if it kills at once.
    TimetableDatabase database = TimetableDatabase::openOrCreate(path, u"id"_s);
    // The test kills it only once the file exists, however slowly it started.
    std::fputs("writing\n", stdout);
    // Output to a pipe is buffered in blocks. Without the flush the line would stay here and the
    // parent would wait in vain.
    std::fflush(stdout);
    // The loop has no exit; the process runs until it is killed.
    for (int i = 0;; ++i) {
        // Sixty dates in turn, so from the 61st move on the writer puts changes in the place of
        // earlier ones as well as adding new ones.
        const QDate date = QDate(2027, 3, 1).addDays(i % 60);
        LessonChange given = changeAt(date.addDays(1), 2, QString());
        given.subject = u"Физика"_s;
        const auto ids = database.setMove(changeAt(date, 1, u"Физика"_s), given);
        // Takes back moves 0, 3, 6 and so on, so a kill can also fall into a removal.
        if (i % 3 == 0)
            database.removeChange(ids.first);
    }
}

// Writes an SQLite file of someone else's.
void foreignDatabase(const QString &path, int version)
{
    {
        // The inner scope ends the query and the database handle before removeDatabase, which
        // warns about a connection still in use otherwise. The connection has a name of its own to
        // keep it apart from others.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"foreign"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(u"CREATE TABLE notes (text TEXT)"_s));
        // SQLite keeps this number in the file header for the application; a file that never set
        // it reads as 0.
        QVERIFY(query.exec(u"PRAGMA user_version = %1"_s.arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"foreign"_s);
}

// A schedule file whose first lesson is subject.
void writeSchedule(const test::Sandbox &box, const QString &name, const QString &subject)
{
    ScheduleValues values;
    // Value 0 is the subject at (1, 1, 1), which the tests read back through the timetable. The
    // others stay empty.
    values[0] = subject;
    schedulefile::write(box.path(name), values);
}

} // namespace

// Tests TimetableDatabase alone first, then through TimetableDocument, which pairs the schedule
// file with its database. Most tests write, then open the file again or ask for fresh extras, so
// what they compare comes from storage and not from the objects they filled. Files the class must
// refuse are compared byte for byte with their state before. The kill test depends on main()
// below, which turns a second process of this program into the writer.
class TimetableDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void extras_writtenAndReadBack();
    void aMove_goesWhole();
    void unreadable_isRefused_andNeverWritten_data();
    void unreadable_isRefused_andNeverWritten();
    void aNewFile_isMadeAtVersion1_andAnEmptyOneTakenAsNew();
    void killedWhileWriting_leavesTheStateBeforeOrAfter();
    void document_keepsItsIdentityWhenTheFilesMove();
    void document_withoutDatabase_readsNothingMore();
    void document_writesTheFileAndItsChanges_asAPair();
    void folderThatRefusesNewFiles_keepsTheDatabaseInTheDataFolder();
    void version1_isReadAndTakenToVersion2AtTheFirstWrite();
    void homeworkAndWritten_keptPerPlaceAndCalendar();
};

void TimetableDatabaseTest::extras_writtenAndReadBack()
{
    test::Sandbox box;
    const QString path = box.path(u"zlv.zlv.db"_s);
    {
        TimetableDatabase database = TimetableDatabase::openOrCreate(path, u"abc"_s);
        // Two places are given, but the one at (2, 6, 6) has empty details and is dropped.
        database.setDetails({{{1, 4, 1}, {u"Петров"_s, *LessonWeeks::parse(u"1–8"_s)}}, {{2, 6, 6}, {}}});
        LessonChange room = changeAt(QDate(2027, 3, 4), 2, u"Физика"_s);
        room.room = u"305"_s;
        database.setChange(room);
        LessonChange cancelled = changeAt(QDate(2027, 3, 5), 1, u"Химия"_s);
        cancelled.cancelled = true;
        database.setChange(cancelled);
        // A second change of a row takes the place of the first.
        LessonChange again = changeAt(QDate(2027, 3, 4), 2, u"Физика"_s);
        again.room = u"306"_s;
        again.teacher = QString(); // given, and empty
        database.setChange(again);
    }
    // The writer is closed by the scope above, so this second object can know just what reached
    // the file.
    const TimetableDatabase database(path);
    QCOMPARE(database.identity(), u"abc"_s);
    const TimetableExtras extras = database.extras();
    QCOMPARE(extras.details.size(), std::size_t(1)); // empty details are not kept
    QCOMPARE(extras.detailsOf(1, 4, 1)->teacher, u"Петров"_s);
    QCOMPARE(extras.detailsOf(1, 4, 1)->weeks.text(), u"1–8"_s);
    QCOMPARE(extras.changes.size(), 2);
    // 5 March comes first: the change of 4 March was written again after it, and the list here
    // follows the order of writing, not the date.
    QCOMPARE(extras.changes[0].date, QDate(2027, 3, 5));
    QVERIFY(extras.changes[0].cancelled);
    QCOMPARE(extras.changes[1].room, std::optional(u"306"_s));
    // An empty teacher that was given differs from one that was not: the first is stored as an
    // empty text, while the subject below reads back as nullopt. Mixing them up would blank parts
    // of a lesson nobody changed.
    QCOMPARE(extras.changes[1].teacher, std::optional(QString()));
    QCOMPARE(extras.changes[1].subject, std::nullopt);
    QCOMPARE(extras.changes[1].madeFor, u"Физика"_s);
}

void TimetableDatabaseTest::aMove_goesWhole()
{
    test::Sandbox box;
    TimetableDatabase database = TimetableDatabase::openOrCreate(box.path(u"a.db"_s), u"id"_s);
    LessonChange given = changeAt(QDate(2027, 3, 6), 5, QString());
    given.subject = u"Физика"_s;
    // setMove stores two changes and returns their ids: first the place the lesson leaves, then
    // the place it goes to.
    const auto [from, to] = database.setMove(changeAt(QDate(2027, 3, 4), 2, u"Физика"_s), given);
    TimetableExtras extras = database.extras();
    QCOMPARE(extras.changes.size(), 2);
    QCOMPARE(extras.changeWithId(from)->move, to);
    QCOMPARE(extras.changeWithId(to)->move, from);
    // The cancelled mark comes from setMove; the change passed in did not ask for it.
    QVERIFY(extras.changeWithId(from)->cancelled);

    // Taken back from either half, both go.
    database.removeChange(to);
    QVERIFY(database.extras().changes.isEmpty());

    // A change put in the place of one half takes the other half with it.
    const auto again = database.setMove(changeAt(QDate(2027, 3, 4), 2, u"Физика"_s), given);
    LessonChange room = changeAt(QDate(2027, 3, 6), 5, QString());
    room.room = u"1"_s;
    // This takes the date and row the lesson was moved to. If the other half stayed, the lesson
    // would be cancelled at its old place with no new one.
    database.setChange(room);
    extras = database.extras();
    QCOMPARE(extras.changes.size(), 1);
    // The first half is looked up by its old id and must be gone.
    QVERIFY(!extras.changeWithId(again.first));
}

void TimetableDatabaseTest::unreadable_isRefused_andNeverWritten_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a database of a newer version
    QTest::addColumn<int>("foreignVersion"); // -1: none
    // The length 33 is given because of the NUL after the first 15 characters. These 16 bytes are
    // the start of a genuine SQLite file, so a look at them alone would not expose the rest.
    QTest::newRow("not a database") << QByteArray("SQLite format 3\0 but then nothing", 33) << -1;
    QTest::newRow("text") << QByteArray("расписание").repeated(200) << -1;
    // Version 0 is also what a file has that nobody has versioned, so the number alone does not
    // tell a new database from a foreign one; the notes table does.
    QTest::newRow("someone else's database") << QByteArray() << 0;
    // Above SchemaVersion, so its layout is unknown to this program.
    QTest::newRow("a newer version's") << QByteArray() << 99;
}

void TimetableDatabaseTest::unreadable_isRefused_andNeverWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, foreignVersion);
    test::Sandbox box;
    writeSchedule(box, u"zlv.zlv"_s, u"Физика"_s);
    const QString path = box.path(u"zlv.zlv.db"_s);
    if (foreignVersion >= 0)
        foreignDatabase(path, foreignVersion);
    else
        box.write(u"zlv.zlv.db"_s, bytes);
    // Taken once the file is in place and compared at the end, after two attempts to write through
    // the document.
    const QByteArray before = box.read(u"zlv.zlv.db"_s);

    QVERIFY_THROWS_EXCEPTION(UserError, TimetableDatabase {path});
    // The timetable shows all the same, and says why it has no extras.
    box.timetable.open(box.path(u"zlv.zlv"_s));
    // The schedule file is read on its own, so a bad database costs the extras but not the
    // lessons.
    QCOMPARE(box.timetable.schedule().Timetable.at(1, 1, 1).Subject, u"Физика"_s);
    QVERIFY(box.timetable.extrasProblem().contains(path));
    QVERIFY(box.timetable.schedule().Extras.isEmpty());
    LessonChange cancelled = changeAt(QDate(2027, 3, 1), 1, u"Физика"_s);
    cancelled.cancelled = true;
    // Refused rather than started over with a new database, which would destroy what the file
    // holds.
    QVERIFY_THROWS_EXCEPTION(UserError, box.timetable.setChange(cancelled));
    // Saving is refused even with no details to store.
    QVERIFY_THROWS_EXCEPTION(UserError, box.timetable.save(schedulefile::read(box.path(u"zlv.zlv"_s)), {}));
    QCOMPARE(box.read(u"zlv.zlv.db"_s), before);
}

void TimetableDatabaseTest::aNewFile_isMadeAtVersion1_andAnEmptyOneTakenAsNew()
{
    test::Sandbox box;
    box.write(u"empty.db"_s, QByteArray());
    for (const QString &name : {u"new.db"_s, u"empty.db"_s}) {
        {
            // The temporary object is gone at the end of this statement, which closes the file
            // before it is inspected.
            TimetableDatabase::openOrCreate(box.path(name), u"id"_s);
        }
        // A plain SQLite connection reads the version without going through the class under test.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(box.path(name));
        QVERIFY(db.open());
        // This constructor runs the statement at once; next() then steps onto its single row.
        QSqlQuery query(u"PRAGMA user_version"_s, db);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), TimetableDatabase::SchemaVersion);
        query.finish();
        db.close();
        // Lets go of this handle before the connection name is removed, as the second file uses
        // the same name again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"check"_s);
        QCOMPARE(TimetableDatabase(box.path(name)).identity(), u"id"_s);
    }
    // Reading a file that does not exist makes none.
    QVERIFY_THROWS_EXCEPTION(UserError, TimetableDatabase {box.path(u"none.db"_s)});
    // SQLite creates a missing file on opening by default, so the reading constructor has to
    // prevent it.
    QVERIFY(!QFile::exists(box.path(u"none.db"_s)));
}

void TimetableDatabaseTest::killedWhileWriting_leavesTheStateBeforeOrAfter()
{
    test::Sandbox box;
    const QString path = box.path(u"killed.db"_s);
    // The rounds share one file, so from the second on the writer starts from what a kill left
    // behind.
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        // Starts this very program again; main() sees the argument and calls keepWriting.
        writer.start(QCoreApplication::applicationFilePath(), {u"--keep-writing"_s, path});
        QVERIFY(writer.waitForStarted());
        // Waits for the line the writer prints once the database is open.
        QVERIFY(writer.waitForReadyRead());
        // A random 0 to 59 ms lets the kill fall at a different point of the writing in each
        // round.
        QTest::qWait(QRandomGenerator::global()->bounded(60));
        ::kill(pid_t(writer.processId()), SIGKILL);
        // The process must be gone before the file is opened, so that it holds no lock and writes
        // nothing more.
        QVERIFY(writer.waitForFinished());
        // Every move that is there has both its halves.
        const TimetableExtras extras = TimetableDatabase(path).extras();
        for (const LessonChange &change : extras.changes) {
            // The writer makes nothing but moves, so a change without a partner is half a move. A
            // partner that is missing, or that names another change, means the same.
            QVERIFY(change.move != 0);
            const LessonChange *other = extras.changeWithId(change.move);
            QVERIFY2(other && other->move == change.id, qPrintable(u"round %1"_s.arg(round)));
        }
    }
}

void TimetableDatabaseTest::document_keepsItsIdentityWhenTheFilesMove()
{
    test::Sandbox box;
    writeSchedule(box, u"zlv.zlv"_s, u"Физика"_s);
    box.timetable.open(box.path(u"zlv.zlv"_s));
    // Without a database the identity comes from the path, as the calendar's events were made.
    const QString fromPath = TimetableDocument::pathIdentity(box.path(u"zlv.zlv"_s));
    QCOMPARE(box.timetable.identity(), fromPath);
    // Puts the identity derived from the path into a database, which is made for that purpose.
    box.timetable.keepIdentity();
    QVERIFY(QFile::exists(box.path(u"zlv.zlv.db"_s)));

    QVERIFY(QDir(box.path(QString())).mkdir(u"moved"_s));
    QVERIFY(QFile::rename(box.path(u"zlv.zlv"_s), box.path(u"moved/group.zlv"_s)));
    // The database has to be renamed along with its schedule file, as it is found by the name plus
    // ".db".
    QVERIFY(QFile::rename(box.path(u"zlv.zlv.db"_s), box.path(u"moved/group.zlv.db"_s)));
    box.timetable.open(box.path(u"moved/group.zlv"_s));
    // The identity now comes from the database and not from the new path, so it is still the one
    // from before the move.
    QCOMPARE(box.timetable.identity(), fromPath);
    // Another timetable keeps an identity of its own.
    writeSchedule(box, u"other.zlv"_s, u"Химия"_s);
    box.timetable.open(box.path(u"other.zlv"_s));
    QVERIFY(box.timetable.identity() != fromPath);
}

void TimetableDatabaseTest::document_withoutDatabase_readsNothingMore()
{
    test::Sandbox box;
    writeSchedule(box, u"zlv.zlv"_s, u"Физика"_s);
    box.timetable.open(box.path(u"zlv.zlv"_s));
    // A missing database is the normal case and not a problem to report.
    QVERIFY(box.timetable.extrasProblem().isEmpty());
    QVERIFY(box.timetable.schedule().Extras.isEmpty());
    QVERIFY(!QFile::exists(box.path(u"zlv.zlv.db"_s)));
    // The editor's save without any details makes none either.
    TimetableDocument::write(box.path(u"zlv.zlv"_s), schedulefile::read(box.path(u"zlv.zlv"_s)), {});
    // Neither opening nor writing without extras may leave an empty database beside the file.
    QVERIFY(!QFile::exists(box.path(u"zlv.zlv.db"_s)));
}

void TimetableDatabaseTest::document_writesTheFileAndItsChanges_asAPair()
{
    test::Sandbox box;
    ScheduleValues values;
    values.fill(u"-"_s);
    values[0] = u"Физика"_s;
    // The key is week, day and row; the value is the teacher and the weeks the lesson is held in.
    const TimetableDocument::Details details {{{1, 1, 1}, {u"Петров"_s, *LessonWeeks::parse(u"1–8"_s)}}};
    // As an import gives them: a move's halves name each other by ids of their own.
    LessonChange cancelled = changeAt(QDate(2027, 3, 1), 1, u"Физика"_s);
    cancelled.cancelled = true;
    cancelled.id = 1;
    cancelled.move = 2;
    LessonChange given = changeAt(QDate(2027, 3, 3), 3, QString());
    given.subject = u"Физика"_s;
    given.id = 2;
    given.move = 1;
    LessonChange room = changeAt(QDate(2027, 3, 8), 1, u"Физика"_s);
    room.room = u"305"_s;
    room.id = 3;
    const QString path = box.path(u"group.zlv"_s);
    TimetableDocument::write(path, values, details, {cancelled, given, room});

    const TimetableExtras written = TimetableDocument::read(path).schedule.Extras;
    QCOMPARE(TimetableDocument::read(path).schedule.values()[0], u"Физика"_s);
    QCOMPARE(written.detailsOf(1, 1, 1)->teacher, u"Петров"_s);
    QCOMPARE(written.changes.size(), 3);
    const LessonChange &from = written.changes[0];
    QVERIFY(from.cancelled);
    // Follows the link through the ids as stored instead of expecting 1 and 2, so the database may
    // number the changes anew as long as the halves still name each other.
    QCOMPARE(written.changeWithId(from.move)->date, QDate(2027, 3, 3));
    QCOMPARE(written.changeWithId(from.move)->move, from.id);
    QCOMPARE(written.changes[2].room, std::optional(u"305"_s));

    // A schedule file that cannot be written leaves no database beside it ...
    box.write(u"locked.zlv"_s, "old");
    // Only the file is read-only; its folder still takes new files, so a database could be made
    // here if the order of the steps allowed it.
    QVERIFY(QFile::setPermissions(box.path(u"locked.zlv"_s), QFile::ReadOwner));
    QVERIFY_THROWS_EXCEPTION(UserError, TimetableDocument::write(box.path(u"locked.zlv"_s), values, details));
    QVERIFY(!QFile::exists(box.path(u"locked.zlv.db"_s)));
    QCOMPARE(box.read(u"locked.zlv"_s), QByteArray("old"));
    // ... and leaves the database of one that has it as it was.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    values[0] = u"Химия"_s;
    // Passes a new subject, no details and one change instead of three. The comparison below shows
    // that none of it arrived, in the file or in the database.
    QVERIFY_THROWS_EXCEPTION(UserError, TimetableDocument::write(path, values, {}, {room}));
    const ReadTimetable kept = TimetableDocument::read(path);
    QCOMPARE(kept.schedule.values()[0], u"Физика"_s);
    QCOMPARE(kept.schedule.Extras.changes, written.changes);
    QCOMPARE(kept.schedule.Extras.details, written.details);
}

void TimetableDatabaseTest::folderThatRefusesNewFiles_keepsTheDatabaseInTheDataFolder()
{
    // Root is not held back by permission bits, so the folder below would take the file after all.
    if (::geteuid() == 0)
        QSKIP("root may write into any folder");
    test::Sandbox box;
    // Points the data folder into the sandbox, so the test does not touch the real one of the
    // user.
    qputenv("XDG_DATA_HOME", QFile::encodeName(box.path(u"data"_s)));
    QVERIFY(QDir(box.path(QString())).mkdir(u"shared"_s));
    writeSchedule(box, u"shared/group.zlv"_s, u"Физика"_s);
    // Without write permission the folder can be listed and entered, but takes no new files.
    QVERIFY(QFile::setPermissions(box.path(u"shared"_s), QFile::ReadOwner | QFile::ExeOwner));
    // Asked before any database exists: the answer depends on whether the folder beside the
    // schedule file takes one.
    const QString path = TimetableDatabase::pathFor(box.path(u"shared/group.zlv"_s));
    QVERIFY2(path.startsWith(box.path(u"data/zelovarika/timetables/"_s)), qPrintable(path));
    box.timetable.open(box.path(u"shared/group.zlv"_s));
    box.timetable.keepIdentity();
    QVERIFY(QFile::exists(path));
    // Found there again the next time.
    box.timetable.open(box.path(u"shared/group.zlv"_s));
    // The second opening has to come to the same path, or the kept identity would be lost.
    QCOMPARE(box.timetable.databasePath(), path);
    // Removing the files in a folder needs write permission, so it is given back before the
    // sandbox goes.
    QFile::setPermissions(box.path(u"shared"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The variable belongs to the whole process and would otherwise reach the tests that follow.
    qunsetenv("XDG_DATA_HOME");
}

void TimetableDatabaseTest::version1_isReadAndTakenToVersion2AtTheFirstWrite()
{
    test::Sandbox box;
    const QString path = box.path(u"old.db"_s);
    {
        // As the first version of the program left it.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Run in this order: the tables before the rows that go into them, and the version last.
        for (const QString &sql :
            {u"CREATE TABLE about (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s,
                u"CREATE TABLE lessons (parity INTEGER NOT NULL, day INTEGER NOT NULL, row INTEGER NOT NULL,"
                u" teacher TEXT NOT NULL DEFAULT '', weeks TEXT NOT NULL DEFAULT '', PRIMARY KEY (parity, day, row))"_s,
                u"CREATE TABLE changes (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, row "
                u"INTEGER NOT NULL,"
                u" cancelled INTEGER NOT NULL, subject TEXT, kind TEXT, room TEXT, start TEXT, teacher TEXT,"
                u" made_for TEXT NOT NULL, move INTEGER NOT NULL DEFAULT 0, UNIQUE (date, row))"_s,
                u"INSERT INTO about VALUES ('identity', 'old-id')"_s,
                u"INSERT INTO lessons VALUES (1, 2, 3, 'Петров', '1–8')"_s,
                u"INSERT INTO changes (date, row, cancelled, made_for) VALUES ('2027-03-01', 1, 1, 'Физика')"_s,
                u"PRAGMA user_version = 1"_s})
            QVERIFY2(query.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"old"_s);

    // Opened with the constructor that reads; the checks up to the homework below work on the old
    // layout.
    TimetableDatabase database(path);
    QCOMPARE(database.identity(), u"old-id"_s);
    TimetableExtras extras = database.extras();
    QCOMPARE(extras.detailsOf(1, 2, 3)->teacher, u"Петров"_s);
    QCOMPARE(extras.changes.size(), 1);
    // The old file has no place for homework or written items, so both read as empty instead of
    // failing.
    QVERIFY(extras.homework.isEmpty());
    QVERIFY(database.written(u"https://cal/"_s).isEmpty());

    Homework task;
    task.date = QDate(2027, 3, 2);
    task.row = 2;
    task.subject = u"Химия"_s;
    task.text = u"лаб. 2"_s;
    // The first write brings the file to the new layout. The old change and details are checked
    // afterwards because this step must carry them over.
    database.setHomework(task);
    extras = database.extras();
    QCOMPARE(extras.homework.size(), 1);
    QCOMPARE(extras.changes.size(), 1); // kept
    QCOMPARE(extras.detailsOf(1, 2, 3)->weeks.text(), u"1–8"_s);
}

void TimetableDatabaseTest::homeworkAndWritten_keptPerPlaceAndCalendar()
{
    test::Sandbox box;
    TimetableDatabase database = TimetableDatabase::openOrCreate(box.path(u"a.db"_s), u"id"_s);
    Homework task;
    task.date = QDate(2027, 3, 2);
    task.row = 2;
    task.subject = u"Химия"_s;
    task.text = u"лаб. 2"_s;
    database.setHomework(task);
    // Same date and row as before, so this replaces the entry instead of adding a second.
    task.text = u"лаб. 3"_s;
    task.done = true;
    const qint64 id = database.setHomework(task); // in the place of the first
    TimetableExtras extras = database.extras();
    QCOMPARE(extras.homework.size(), 1);
    QCOMPARE(extras.homework[0].id, id);
    QVERIFY(extras.homework[0].done);
    // The test sets no such time itself; it is filled in on the way through the database.
    QVERIFY(extras.homework[0].changed.isValid());
    task.text.clear();
    // The result 0 stands for no entry, as nothing is stored.
    QCOMPARE(database.setHomework(task), 0); // an empty text removes it
    QVERIFY(database.extras().homework.isEmpty());

    database.setWritten(u"https://a/"_s, {{u"u1"_s, {"e1", "d1", "f1"}}});
    database.setWritten(u"https://b/"_s, {{u"u2"_s, {"", "d2", "f2"}}});
    // Replaces the whole set of this one calendar: u1 is gone and u3 is left, while the set of the
    // other address is untouched.
    database.setWritten(u"https://a/"_s, {{u"u3"_s, {"e3", "d3", "f3"}}});
    const QHash<QString, WrittenItem> a = database.written(u"https://a/"_s);
    QCOMPARE(a.size(), 1);
    QCOMPARE(a.value(u"u3"_s).etag, QByteArray("e3"));
    QCOMPARE(database.written(u"https://b/"_s).value(u"u2"_s).fields, QByteArray("f2"));
}

// Written out instead of a QTEST macro because the program has two roles: test runner, or the
// writer that the kill test starts.
int main(int argc, char *argv[])
{
    // Comes before either role, since the SQL driver plugins and applicationFilePath() need an
    // application object.
    QCoreApplication app(argc, argv);
    // Needs exactly the flag and a path; other arguments go on to Qt Test, such as the name of a
    // single test.
    if (argc == 3 && QByteArray(argv[1]) == "--keep-writing")
        return keepWriting(QString::fromLocal8Bit(argv[2]));
    TimetableDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timetabledatabase.moc"
