// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/timetabledatabase.h"

#include "model/usererror.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Keeps a timetable's extra data in an SQLite file through Qt SQL, one named connection per
// object. The constructor and openOrCreate share open, which refuses a file whose version and
// tables do not fit together; the reads then query the file afresh on each call. The public writes
// run inside transaction, and there they call migrate before touching a table, so an older file is
// upgraded by its first write and not by being read. A write begun inside another joins it through
// m_writing, and the outermost one alone commits or rolls back. Failures leave as UserError with a
// text for the user, and some are also logged with SQLite's own reason.
Q_LOGGING_CATEGORY(databaseLog, "zelovarika.database", QtWarningMsg)

namespace {

constexpr char Driver[] = "QSQLITE";

// Each step brings a database of the version before it to its own.
constexpr const char *MigrationToVersion1[] = {
    "CREATE TABLE about (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE lessons (parity INTEGER NOT NULL, day INTEGER NOT NULL, row INTEGER NOT NULL,"
    " teacher TEXT NOT NULL DEFAULT '', weeks TEXT NOT NULL DEFAULT '', PRIMARY KEY (parity, day, row))",
    "CREATE TABLE changes (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, row INTEGER NOT NULL,"
    " cancelled INTEGER NOT NULL, subject TEXT, kind TEXT, room TEXT, start TEXT, teacher TEXT,"
    " made_for TEXT NOT NULL, move INTEGER NOT NULL DEFAULT 0, UNIQUE (date, row))",
};

// Files already at version 1 have run the list above and will not run it again, so a schema change
// belongs in a further list with a higher SchemaVersion, not in an edit of an existing step.
constexpr const char *MigrationToVersion2[] = {
    "CREATE TABLE homework (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, row INTEGER NOT NULL,"
    " subject TEXT NOT NULL, text TEXT NOT NULL, done INTEGER NOT NULL, changed TEXT NOT NULL, UNIQUE (date, "
    "row))",
    "CREATE TABLE written (calendar TEXT NOT NULL, uid TEXT NOT NULL, etag TEXT NOT NULL, digest TEXT NOT "
    "NULL,"
    " fields TEXT NOT NULL, PRIMARY KEY (calendar, uid))",
};

// Qt keeps connections in a table by name, and adding one under a name in use replaces the earlier
// one. The counter gives each object of the process its own name, "zlv-timetable-0",
// "zlv-timetable-1" and so on, so two objects can have the same file open.
QString connectionName()
{
    static QAtomicInteger<quint64> next;
    return u"zlv-timetable-"_s + QString::number(next.fetchAndAddRelaxed(1));
}

// Builds the exception without throwing it, so that the throw stays visible at the place that
// fails.
UserError unreadable(const QString &path)
{
    return UserError(
        u"Файл «%1» не читается как база расписания (он повреждён или это другой файл); он "
        u"оставлен как есть, а расписание показано без преподавателей, недель и изменений на даты."_s.arg(
            path));
}

// A text for a column: Qt binds a null QString as NULL, which is no text.
QVariant text(const QString &value)
{
    // The NOT NULL columns would reject a null QString, so it is stored as an empty text.
    return value.isNull() ? QVariant(u""_s) : QVariant(value);
}

// NULL for a field not given.
QVariant optionalText(const std::optional<QString> &given)
{
    // A given but null QString goes through text and is stored as '', so it still reads back as
    // given; an absent one becomes a typed NULL.
    return given ? text(*given) : QVariant(QMetaType(QMetaType::QString));
}

// A field not given is NULL; an empty text is one given.
std::optional<QString> optionalText(const QSqlQuery &query, int column)
{
    // The NULL test has to come first: toString turns NULL into an empty string, and "not given"
    // would then read as "given as empty".
    return query.isNull(column) ? std::nullopt : std::optional(query.value(column).toString());
}

} // namespace

// The full path decides both candidates, so a symbolic link and its target lead to the same
// database. "/home/u/a.zlv" gives "/home/u/a.zlv.db" beside it, or a file in the data folder named
// by the first 16 hex digits of the path's SHA-256.
QString TimetableDatabase::pathFor(const QString &scheduleFile)
{
    const QFileInfo file(scheduleFile);
    // canonicalFilePath is empty for a file that does not exist, and a schedule not saved yet
    // still needs a path.
    const QString full
        = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    QString beside = full + u".db"_s;
    QString elsewhere = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/zelovarika/timetables/"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha256).toHex().left(16))
        + u".db"_s;
    // Existing files are looked for before the folder's permissions are asked about: a folder that
    // has since become read-only must not hide the database already in it. When both files exist,
    // the one beside the schedule wins.
    if (QFileInfo::exists(beside))
        return beside;
    if (QFileInfo::exists(elsewhere))
        return elsewhere;
    return QFileInfo(QFileInfo(full).absolutePath()).isWritable() ? beside : elsewhere;
}

// Only stores the two names; the connection is made by open, which the callers run next.
TimetableDatabase::TimetableDatabase(QString path, QString connection)
    : m_path(std::move(path))
    , m_connection(std::move(connection))
{ }

// Delegating matters for cleanup: once the private constructor has finished, the object counts as
// constructed, so when open throws, the destructor still runs and removes the connection.
TimetableDatabase::TimetableDatabase(const QString &path)
    : TimetableDatabase(path, connectionName())
{
    open(false);
}

// The tables, the version and the identity go in with one transaction, so no committed state has
// tables without an identity. If that transaction fails on a new file, what stays behind is empty,
// and a later call accepts it as new.
TimetableDatabase TimetableDatabase::openOrCreate(const QString &path, const QString &identity)
{
    const bool existed = QFileInfo::exists(path);
    if (!existed && !QDir().mkpath(QFileInfo(path).absolutePath()))
        throw UserError(u"Не удалось создать папку для файла «%1»."_s.arg(path));
    TimetableDatabase database(path, connectionName());
    database.open(true);
    database.transaction([&] {
        database.migrate();
        QSqlQuery query(QSqlDatabase::database(database.m_connection));
        // OR IGNORE leaves an identity already stored as it is; the argument counts only where
        // there is none yet.
        query.prepare(u"INSERT OR IGNORE INTO about (key, value) VALUES ('identity', ?)"_s);
        query.addBindValue(text(identity));
        if (!query.exec())
            throw unreadable(database.m_path);
    });
    return database;
}

// The source must end with an empty connection name, which tells its destructor to leave the
// connection alone. exchange guarantees that, where a plain move promises nothing about what
// remains.
TimetableDatabase::TimetableDatabase(TimetableDatabase &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_connection(std::exchange(other.m_connection, QString()))
    , m_writing(other.m_writing)
{ }

TimetableDatabase::~TimetableDatabase()
{
    if (m_connection.isEmpty())
        return;
    // The false keeps Qt from opening a closed connection just to close it. The temporary handle
    // is gone at the end of this statement, as removeDatabase requires: it warns when a handle or
    // query still uses the connection.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void TimetableDatabase::open(bool create)
{
    // SQLite creates a missing file on opening, so its absence has to be noticed before that.
    if (!create && !QFileInfo::exists(m_path))
        throw UserError(u"Нет файла «%1»."_s.arg(m_path));
    QSqlDatabase database = QSqlDatabase::addDatabase(QString::fromLatin1(Driver), m_connection);
    if (!database.isValid())
        throw UserError(
            u"Нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite): база расписания «%1» не открыта."_s.arg(
                m_path));
    database.setDatabaseName(m_path);
    if (!database.open()) {
        qCInfo(databaseLog) << m_path << "does not open:" << database.lastError().text();
        throw unreadable(m_path);
    }
    // SQLite reads little or nothing of the file on opening it. This first query is what brings
    // out a damaged file or one of another format.
    QSqlQuery version(database);
    if (!version.exec(u"PRAGMA user_version"_s) || !version.next()) {
        qCInfo(databaseLog) << m_path << "cannot be read:" << version.lastError().text();
        throw unreadable(m_path);
    }
    const int found = version.value(0).toInt();
    qCDebug(databaseLog) << "opened" << m_path << "at version" << found;
    // A higher version may hold tables and meanings this code does not know, so the file is
    // refused before anything is written to it.
    if (found > SchemaVersion)
        throw UserError(
            u"База расписания «%1» записана более новой версией программы; она оставлена как есть, "
            u"а расписание показано без преподавателей, недель и изменений на даты."_s.arg(m_path));
    // A database of ours has its identity; an empty file is a new one.
    QSqlQuery tables(database);
    if (!tables.exec(u"SELECT count(*) FROM sqlite_master"_s) || !tables.next())
        throw unreadable(m_path);
    // Version 0 must go with no tables, and a higher version with some. Version 0 with five tables
    // is another program's file, and version 2 with none is not one made here; both are refused.
    // Version 0 without tables passes only when creating.
    if ((found == 0) != (tables.value(0).toInt() == 0) || (found == 0 && !create))
        throw unreadable(m_path);
}

// For fixed statements without values. It throws on failure, which ends a run of migration steps
// at once and lets the surrounding transaction undo those before.
void TimetableDatabase::exec(const char *sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QString::fromLatin1(sql))) {
        qCInfo(databaseLog) << m_path << sql << query.lastError().text();
        throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    }
}

// Must run inside a transaction: SQLite rolls back table creation and user_version together, so a
// failed step leaves the old version with its old tables.
void TimetableDatabase::migrate()
{
    QSqlQuery version(QSqlDatabase::database(m_connection));
    if (!version.exec(u"PRAGMA user_version"_s) || !version.next())
        throw unreadable(m_path);
    const int found = version.value(0).toInt();
    // The tests are separate rather than else branches so that the steps add up: version 0 runs
    // both lists, version 1 the second only, version 2 neither.
    if (found < 1)
        for (const char *step : MigrationToVersion1)
            exec(step);
    if (found < 2)
        for (const char *step : MigrationToVersion2)
            exec(step);
    if (found < SchemaVersion) {
        qCDebug(databaseLog) << m_path << "from version" << found << "to" << SchemaVersion;
        exec(QByteArray("PRAGMA user_version = " + QByteArray::number(SchemaVersion)).constData());
    }
}

// Runs write between BEGIN and COMMIT, and rolls back and rethrows whatever it throws. The body
// can be a template here because only this file calls it.
template<typename Write> void TimetableDatabase::transaction(Write write)
{
    // A nested write neither begins nor commits, as SQLite has no transactions within
    // transactions. Its exception must travel on to the outermost call, which is the one that
    // rolls back.
    if (m_writing)
        return write();
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    if (!database.transaction())
        throw UserError(
            u"Не удалось записать базу расписания «%1»: она занята или только для чтения."_s.arg(m_path));
    // Set only after BEGIN has succeeded, and cleared on both ways out; left set, it would make
    // later writes run without a transaction of their own.
    m_writing = true;
    try {
        write();
    } catch (...) {
        m_writing = false;
        database.rollback();
        throw;
    }
    m_writing = false;
    if (!database.commit()) {
        qCInfo(databaseLog) << m_path << "commit:" << database.lastError().text();
        // A refused COMMIT can leave SQLite's transaction open, and the next BEGIN on this
        // connection would then fail.
        database.rollback();
        throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    }
}

QString TimetableDatabase::identity() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(u"SELECT value FROM about WHERE key = 'identity'"_s))
        throw unreadable(m_path);
    // No such row gives a null string, not an error.
    return query.next() ? query.value(0).toString() : QString();
}

// Reads the lessons, then the changes, then the homework. Rows that make no sense are left out one
// by one, while a query that fails refuses the whole database.
TimetableExtras TimetableDatabase::extras() const
{
    TimetableExtras extras;
    QSqlQuery lessons(QSqlDatabase::database(m_connection));
    if (!lessons.exec(u"SELECT parity, day, row, teacher, weeks FROM lessons"_s))
        throw unreadable(m_path);
    while (lessons.next()) {
        LessonDetails details;
        details.teacher = lessons.value(3).toString();
        // Weeks that no longer read (written by hand) count as every week.
        details.weeks = LessonWeeks::parse(lessons.value(4).toString()).value_or(LessonWeeks());
        // Details equal to none are not kept, so a cell missing from the map and one stored empty
        // mean the same.
        if (!details.isEmpty())
            extras.details[{lessons.value(0).toInt(), lessons.value(1).toInt(), lessons.value(2).toInt()}]
                = details;
    }
    QSqlQuery changes(QSqlDatabase::database(m_connection));
    // AUTOINCREMENT ids only grow, so this order is the order in which the changes were written.
    if (!changes.exec(u"SELECT id, date, row, cancelled, subject, kind, room, start, teacher, made_for, move "
                      u"FROM changes ORDER BY id"_s))
        throw unreadable(m_path);
    while (changes.next()) {
        LessonChange change;
        change.id = changes.value(0).toLongLong();
        change.date = QDate::fromString(changes.value(1).toString(), Qt::ISODate);
        change.row = changes.value(2).toInt();
        change.cancelled = changes.value(3).toBool();
        change.subject = optionalText(changes, 4);
        change.kind = optionalText(changes, 5);
        change.room = optionalText(changes, 6);
        change.start = optionalText(changes, 7);
        change.teacher = optionalText(changes, 8);
        change.madeFor = changes.value(9).toString();
        change.move = changes.value(10).toLongLong();
        // Date and row are plain columns that could hold anything; a date that does not parse or a
        // row outside 1 to LessonCount drops the change here.
        if (change.date.isValid() && change.row >= 1 && change.row <= LessonCount)
            extras.changes.append(change);
    }
    // A database of version 1 has no homework yet.
    if (version() < 2)
        return extras;
    QSqlQuery homework(QSqlDatabase::database(m_connection));
    if (!homework.exec(
            u"SELECT id, date, row, subject, text, done, changed FROM homework ORDER BY date, row"_s))
        throw unreadable(m_path);
    while (homework.next()) {
        Homework task;
        task.id = homework.value(0).toLongLong();
        task.date = QDate::fromString(homework.value(1).toString(), Qt::ISODate);
        task.row = homework.value(2).toInt();
        task.subject = homework.value(3).toString();
        task.text = homework.value(4).toString();
        task.done = homework.value(5).toBool();
        task.changed = QDateTime::fromString(homework.value(6).toString(), Qt::ISODate);
        if (task.date.isValid() && task.row >= 1 && task.row <= LessonCount)
            extras.homework.append(task);
    }
    return extras;
}

// Asks the file each time rather than remembering the answer, so it is right again after a
// migration.
int TimetableDatabase::version() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        throw unreadable(m_path);
    return query.value(0).toInt();
}

// Deletes and inserts instead of updating, so task.id is ignored and replaced homework gets a new
// id.
qint64 TimetableDatabase::setHomework(const Homework &task)
{
    qint64 id = 0;
    transaction([&] {
        migrate();
        QSqlQuery remove(QSqlDatabase::database(m_connection));
        remove.prepare(u"DELETE FROM homework WHERE date = ? AND row = ?"_s);
        remove.addBindValue(task.date.toString(Qt::ISODate));
        remove.addBindValue(task.row);
        if (!remove.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
        // Leaves only the lambda: the transaction still commits the deletion, and id stays 0.
        if (task.text.trimmed().isEmpty())
            return;
        QSqlQuery insert(QSqlDatabase::database(m_connection));
        insert.prepare(
            u"INSERT INTO homework (date, row, subject, text, done, changed) VALUES (?, ?, ?, ?, ?, ?)"_s);
        insert.addBindValue(task.date.toString(Qt::ISODate));
        insert.addBindValue(task.row);
        insert.addBindValue(text(task.subject));
        insert.addBindValue(text(task.text));
        insert.addBindValue(task.done ? 1 : 0);
        // Homework without a valid time of change is stamped with the present. Times are stored in
        // UTC, to the second.
        const QDateTime changed = task.changed.isValid() ? task.changed : QDateTime::currentDateTimeUtc();
        insert.addBindValue(changed.toUTC().toString(Qt::ISODate));
        if (!insert.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
        id = insert.lastInsertId().toLongLong();
    });
    return id;
}

// An id that is not there deletes nothing and is no error. Migrating first makes sure the table
// exists in a database that was at version 1.
void TimetableDatabase::removeHomework(qint64 id)
{
    transaction([&] {
        migrate();
        QSqlQuery query(QSqlDatabase::database(m_connection));
        query.prepare(u"DELETE FROM homework WHERE id = ?"_s);
        query.addBindValue(id);
        if (!query.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    });
}

QHash<QString, WrittenItem> TimetableDatabase::written(const QString &calendar) const
{
    QHash<QString, WrittenItem> items;
    // The table came with version 2; before that nothing has been written to any calendar.
    if (version() < 2)
        return items;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(u"SELECT uid, etag, digest, fields FROM written WHERE calendar = ?"_s);
    query.addBindValue(calendar);
    if (!query.exec())
        throw unreadable(m_path);
    while (query.next())
        items.insert(query.value(0).toString(),
            {query.value(1).toString().toUtf8(), query.value(2).toString().toUtf8(),
                query.value(3).toString().toUtf8()});
    return items;
}

// An empty hash clears the calendar's record. The records of other calendars are not touched.
void TimetableDatabase::setWritten(const QString &calendar, const QHash<QString, WrittenItem> &items)
{
    transaction([&] {
        migrate();
        QSqlQuery remove(QSqlDatabase::database(m_connection));
        remove.prepare(u"DELETE FROM written WHERE calendar = ?"_s);
        remove.addBindValue(calendar);
        if (!remove.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
        QSqlQuery insert(QSqlDatabase::database(m_connection));
        insert.prepare(u"INSERT INTO written (calendar, uid, etag, digest, fields) VALUES (?, ?, ?, ?, ?)"_s);
        // The statement is prepared once. After each exec, addBindValue starts again at the first
        // placeholder, so every round must bind all five values in column order.
        for (auto item = items.cbegin(); item != items.cend(); ++item) {
            insert.addBindValue(text(calendar));
            insert.addBindValue(text(item.key()));
            insert.addBindValue(text(QString::fromUtf8(item->etag)));
            insert.addBindValue(text(QString::fromUtf8(item->digest)));
            insert.addBindValue(text(QString::fromUtf8(item->fields)));
            if (!insert.exec())
                throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
        }
    });
}

// The map is the whole new content: a cell that is missing from it, or has empty details, has no
// row afterwards, and extras then gives nothing for it.
void TimetableDatabase::setDetails(const std::map<TimetableExtras::Cell, LessonDetails> &details)
{
    transaction([&] {
        migrate();
        exec("DELETE FROM lessons");
        QSqlQuery insert(QSqlDatabase::database(m_connection));
        insert.prepare(u"INSERT INTO lessons (parity, day, row, teacher, weeks) VALUES (?, ?, ?, ?, ?)"_s);
        for (const auto &[cell, lesson] : details) {
            if (lesson.isEmpty())
                continue;
            // The same order as the key that extras builds; changing one without the other would
            // swap the coordinates.
            const auto &[parity, day, row] = cell;
            insert.addBindValue(parity);
            insert.addBindValue(day);
            insert.addBindValue(row);
            insert.addBindValue(text(lesson.teacher));
            insert.addBindValue(text(lesson.weeks.text()));
            if (!insert.exec())
                throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
        }
    });
}

void TimetableDatabase::removeAt(const QDate &date, int row)
{
    // The change in that place goes, and the other half of its move with it.
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // The two halves of a move hold each other's id. With change 7 holding move 8 and change 8
    // holding move 7, clearing the place of 7 finds 8 through the subquery and 7 through the
    // second condition. Placeholders go by position, so date and row are bound twice.
    query.prepare(
        u"DELETE FROM changes WHERE id IN (SELECT move FROM changes WHERE date = ? AND row = ? AND move != 0)"
        u" OR (date = ? AND row = ?)"_s);
    query.addBindValue(date.toString(Qt::ISODate));
    query.addBindValue(row);
    query.addBindValue(date.toString(Qt::ISODate));
    query.addBindValue(row);
    if (!query.exec())
        throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
}

// Expects the caller's transaction, since the deletion and the insertion must land together. The
// place is cleared first because (date, row) is unique. change.id is not used; the id returned is
// new.
qint64 TimetableDatabase::insertChange(const LessonChange &change)
{
    removeAt(change.date, change.row);
    QSqlQuery insert(QSqlDatabase::database(m_connection));
    insert.prepare(
        u"INSERT INTO changes (date, row, cancelled, subject, kind, room, start, teacher, made_for, move)"
        u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    insert.addBindValue(change.date.toString(Qt::ISODate));
    insert.addBindValue(change.row);
    insert.addBindValue(change.cancelled ? 1 : 0);
    insert.addBindValue(optionalText(change.subject));
    insert.addBindValue(optionalText(change.kind));
    insert.addBindValue(optionalText(change.room));
    insert.addBindValue(optionalText(change.start));
    insert.addBindValue(optionalText(change.teacher));
    insert.addBindValue(text(change.madeFor));
    insert.addBindValue(change.move);
    if (!insert.exec())
        throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    return insert.lastInsertId().toLongLong();
}

qint64 TimetableDatabase::setChange(const LessonChange &change)
{
    qint64 id = 0;
    transaction([&] {
        migrate();
        LessonChange single = change;
        // A change read back from a move still carries the id of its other half, which removeAt
        // deletes along with the old change; kept, it would point at nothing.
        single.move = 0;
        id = insertChange(single);
    });
    return id;
}

// Each half needs the other's id, which exists only after its insertion. So the cancelled half
// goes in with move 0 and gets, say, 7; the given half goes in with move 7 and gets 8; then the
// update sets the move of 7 to 8.
std::pair<qint64, qint64> TimetableDatabase::setMove(const LessonChange &cancelled, const LessonChange &given)
{
    std::pair<qint64, qint64> ids;
    transaction([&] {
        migrate();
        LessonChange from = cancelled;
        from.cancelled = true;
        from.move = 0;
        ids.first = insertChange(from);
        LessonChange to = given;
        to.cancelled = false;
        to.move = ids.first;
        ids.second = insertChange(to);
        QSqlQuery link(QSqlDatabase::database(m_connection));
        link.prepare(u"UPDATE changes SET move = ? WHERE id = ?"_s);
        link.addBindValue(ids.second);
        link.addBindValue(ids.first);
        if (!link.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    });
    return ids;
}

// The setters called from writes find m_writing set and join this transaction. An exception from
// any step, also one that has nothing to do with the database, undoes them all.
void TimetableDatabase::writeTogether(const std::function<void()> &writes)
{
    transaction([&] {
        migrate();
        writes();
    });
}

void TimetableDatabase::removeChange(qint64 id)
{
    transaction([&] {
        migrate();
        QSqlQuery query(QSqlDatabase::database(m_connection));
        // Either half's id removes both, since the other half holds it as its move.
        query.prepare(u"DELETE FROM changes WHERE id = ? OR move = ?"_s);
        query.addBindValue(id);
        query.addBindValue(id);
        if (!query.exec())
            throw UserError(u"Не удалось записать базу расписания «%1»."_s.arg(m_path));
    });
}

} // namespace zlv
