// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/schedule.h"
#include "model/takenback.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <map>

namespace zlv {

class SettingsLocation;

// A timetable as it was read: the schedule file's lessons and start times
// with what its database keeps beside them.
struct ReadTimetable
{
    Schedule schedule;
    QString identity; // empty while it has no database
    // Why the database could not be read, in Russian; the schedule then
    // comes without its extras, and the database is never written.
    QString extrasProblem;
};

// The timetable in use: the schedule file it was read from, the timetable
// as it was last read or saved, and its database beside the file. The
// program holds one for the whole run and hands it to the windows, the
// "Сервис" commands and the command line; they never keep a path or a
// timetable of their own, and follow changed().
class TimetableDocument final : public QObject
{
    Q_OBJECT

public:
    using Details = std::map<TimetableExtras::Cell, LessonDetails>;

    explicit TimetableDocument(const SettingsLocation &settings, QObject *parent = nullptr);

    // The file in use as it was named (a bare name lies in the current
    // folder); empty until the first open().
    const QString &fileName() const { return m_fileName; }
    // The timetable last read or saved; empty texts before.
    const Schedule &schedule() const { return m_read.schedule; }
    // Why the extras of the file in use could not be read; empty when they could.
    const QString &extrasProblem() const { return m_read.extrasProblem; }

    // Takes path as the file in use and reads it with its database. On
    // failure (UserError) the file in use is path all the same and the
    // timetable stays as it was.
    void open(const QString &path);
    // Opens the file that the settings name ("Fname", "zlv.zlv" unless
    // chosen): what start-up and "Перезагрузить расписание" read.
    void reload();
    // The file in use read again for an export, which writes what the file
    // holds now; the timetable in use stays as it is. Throws UserError.
    Schedule readAgain() const;
    // Writes the 222 values to the file in use and the details to its
    // database, and takes them as the timetable in use. Throws UserError.
    void save(const ScheduleValues &values, const Details &details);

    // Changes for one date, each one write of the database, which is made
    // at the first. Throws UserError, and then nothing changed.
    void setChange(const LessonChange &change);
    void setMove(const LessonChange &cancelled, const LessonChange &given);
    void removeChange(qint64 id);
    // The homework of a date's row, in place of what it had; an empty text removes it.
    void setHomework(const Homework &homework);
    void removeHomework(qint64 id);

    // What a sync learnt: another device's changes on the calendar server,
    // taken into the timetable (changed() once), then what it wrote to each
    // calendar (setWritten), so that nothing is taken twice. Throws UserError.
    void takeBack(const TakenBack &back, const QHash<QString, QHash<QString, WrittenItem>> &written);

    // What the sync last wrote to a calendar (its address) of this
    // timetable, by UID; empty without a database. Throws UserError.
    QHash<QString, WrittenItem> written(const QString &calendar) const;
    void setWritten(const QString &calendar, const QHash<QString, WrittenItem> &items);

    // Whether path names the file in use, links and relative names followed.
    bool isFileInUse(const QString &path) const;
    // The database of the file in use, where it is or would be made.
    QString databasePath() const;
    // Tells this timetable's events from any other's on a calendar. It is
    // kept in the database, which goes with the file when both are copied
    // or moved; a timetable without one is told by its file's full path.
    QString identity() const;
    // Makes the database if there is none, so that the identity stays
    // with the timetable from now on. Throws UserError.
    void keepIdentity();

    // The identity of the timetable kept at path, from the file's full path:
    // the same file gives the same id in every run, two files two ids.
    static QString pathIdentity(const QString &path);

    // A schedule file and its database, read. Throws UserError when the
    // schedule file cannot be read; a database that cannot be read is told
    // in extrasProblem.
    static ReadTimetable read(const QString &path);
    // Writes a schedule file and its lessons' details to its database, with
    // changes for single dates (a move's halves naming each other by their
    // ids) in place of any the database had at those places; the database
    // is made only when there is something to keep in it. The two files go
    // as a pair: on failure (UserError) both are as they were.
    static void write(const QString &path, const ScheduleValues &values, const Details &details,
        const QList<LessonChange> &changes = {});

signals:
    // The timetable in use was read or saved anew, or its extras changed.
    void changed();

private:
    template<typename Write> void writeExtras(Write write);

    const SettingsLocation &m_settings;
    QString m_fileName;
    ReadTimetable m_read;
};

} // namespace zlv
