// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extras.h"

#include <QHash>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <map>

namespace zlv {

// What a timetable keeps beyond its schedule file, which stays as it is:
// the timetable's identity, its lessons' teachers and weeks and the changes
// for particular dates, in an SQLite file of its own beside the schedule
// file, so that the two go together when they are copied or moved.
//
// Each write is one transaction: a program killed at any moment leaves the
// database as it was before the write or as it is after it. A database that
// cannot be read (damaged, or of a newer version of the program) is refused
// with the reason, and never written.
class TimetableDatabase final
{
public:
    // Version 1: the identity, the lessons' details and the changes.
    // Version 2: the homework, and what the sync last wrote to each calendar.
    static constexpr int SchemaVersion = 2;

    // The database of a schedule file: "zlv.zlv.db" beside it (links
    // followed), or, where that folder refuses new files, one in the user's
    // data folder named after the file's full path. An existing one is found
    // in either place.
    static QString pathFor(const QString &scheduleFile);

    // Opens the database at path, which must exist; throws UserError when it
    // cannot be read.
    explicit TimetableDatabase(const QString &path);
    // Opens the database at path, made with identity when it does not exist
    // yet. Throws UserError.
    static TimetableDatabase openOrCreate(const QString &path, const QString &identity);
    TimetableDatabase(TimetableDatabase &&other) noexcept;
    ~TimetableDatabase();
    TimetableDatabase(const TimetableDatabase &) = delete;
    TimetableDatabase &operator=(const TimetableDatabase &) = delete;
    TimetableDatabase &operator=(TimetableDatabase &&) = delete;

    QString identity() const;
    TimetableExtras extras() const;

    // Every lesson's details at once, as the editor saves them.
    void setDetails(const std::map<TimetableExtras::Cell, LessonDetails> &details);
    // The change of a date's row, in place of any it had (and of that one's
    // other half); gives its id.
    qint64 setChange(const LessonChange &change);
    // A lesson moved: cancelled in one place and given in another, as one
    // write. Gives the ids of both.
    std::pair<qint64, qint64> setMove(const LessonChange &cancelled, const LessonChange &given);
    // Takes a change back, with its other half.
    void removeChange(qint64 id);
    // The writes (of this database, and whatever must succeed with them) as
    // one transaction: when any of them throws, the database stays as it was.
    void writeTogether(const std::function<void()> &writes);

    // The homework of a date's row, in place of any it had; empty text
    // removes it. Gives its id, 0 when removed.
    qint64 setHomework(const Homework &homework);
    void removeHomework(qint64 id);

    // What the sync last wrote to a calendar collection (its address), by UID.
    QHash<QString, WrittenItem> written(const QString &calendar) const;
    // Replaces that record of one calendar whole, in one write.
    void setWritten(const QString &calendar, const QHash<QString, WrittenItem> &items);

private:
    explicit TimetableDatabase(QString path, QString connection);
    void open(bool create);
    void migrate();
    int version() const;
    void exec(const char *sql) const;
    qint64 insertChange(const LessonChange &change);
    void removeAt(const QDate &date, int row);
    template<typename Write> void transaction(Write write);

    QString m_path;
    QString m_connection; // the name of its Qt SQL connection
    bool m_writing = false; // inside a transaction, which a write joins
};

// "zelovarika.database": what the timetable's database was asked and why
// it refused (QT_LOGGING_RULES="zelovarika.*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(databaseLog)

} // namespace zlv
