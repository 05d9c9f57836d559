// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/timetabledocument.h"

#include "model/usererror.h"
#include "storage/programsettings.h"
#include "storage/safewrite.h"
#include "storage/schedulefile.h"
#include "storage/timetabledatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace zlv {
namespace {

// The file's full path with links followed where it exists.
QString fullPath(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path stands in
    // for it. Where the file exists, a link and its target give the same text, which isFileInUse
    // and pathIdentity rely on.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

// No file is read here: m_fileName and m_read stay as they begin until open() or reload() is
// called.
TimetableDocument::TimetableDocument(const SettingsLocation &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{ }

// An error from the schedule file goes on to the caller, while a UserError from the database is
// kept in extrasProblem, so the timetable can still be shown without its extras.
ReadTimetable TimetableDocument::read(const QString &path)
{
    ReadTimetable read;
    read.schedule = Schedule::fromValues(schedulefile::read(path));
    // Nothing beside the file costs nothing but the look for it.
    const QString database = TimetableDatabase::pathFor(path);
    // The identity stays empty in this case, and identity() then falls back to the one made from
    // the path.
    if (!QFileInfo::exists(database))
        return read;
    try {
        const TimetableDatabase opened(database);
        read.identity = opened.identity();
        read.schedule.Extras = opened.extras();
    } catch (const UserError &error) {
        // The kept message also bars writing: save, writeExtras and setWritten throw it before
        // they touch the database.
        read.extrasProblem = error.message();
        read.schedule.Extras = {};
    }
    return read;
}

// Writes the schedule file and its database as a pair. The file is replaced inside the database's
// own write, so a failure of the file stops the database too, and the catch below deals with a
// failure that comes after the file was replaced.
void TimetableDocument::write(const QString &path, const ScheduleValues &values, const Details &details,
    const QList<LessonChange> &changes)
{
    const QString databasePath = TimetableDatabase::pathFor(path);
    const bool databaseExisted = QFileInfo::exists(databasePath);
    // Cells that are all empty count as no details.
    const bool any = !changes.isEmpty() || std::any_of(details.begin(), details.end(), [](const auto &cell) {
        return !cell.second.isEmpty();
    });
    // With nothing to store and no database, none is made. An existing one is written even when
    // there is nothing to store, so that setDetails is given the emptied details.
    if (!any && !databaseExisted)
        return schedulefile::write(path, values);

    // What the schedule file held, to put back should the database's write
    // fail once the file is replaced.
    const QFileInfo file(path);
    // exists() follows links and is false for a link whose target is missing; isSymLink() makes
    // such a link count as present, so the catch does not remove it as a new file.
    const bool fileExisted = file.exists() || file.isSymLink();
    // No value means that no copy was taken. An empty file is different: it gives a value of zero
    // bytes, which can be put back.
    std::optional<QByteArray> before;
    if (QFile old(path);
        fileExisted && file.size() <= schedulefile::MaxFileSize && old.open(QIODevice::ReadOnly))
        before = old.readAll();
    // Set once schedulefile::write has returned, so the catch can tell a failure before the file
    // was replaced from one after it.
    bool fileWritten = false;
    try {
        // The identity is made from the path being written, not from identity(), which speaks of
        // the file in use. The object lives inside the try, so it is destroyed before the catch
        // removes its file.
        TimetableDatabase database = TimetableDatabase::openOrCreate(databasePath, pathIdentity(path));
        database.writeTogether([&] {
            database.setDetails(details);
            for (const LessonChange &change : changes) {
                // A move is a pair: the cancelled change holds in move the id of the change that
                // gives the lesson its new place. The pair is written once, from the cancelled
                // half: a cancelled change with move 6 looks up id 6 and passes both to setMove. A
                // change with a move that is not cancelled matches neither branch.
                if (change.move == 0) {
                    database.setChange(change);
                } else if (change.cancelled) {
                    const auto given = std::find_if(changes.begin(), changes.end(),
                        [&](const LessonChange &other) { return other.id == change.move; });
                    if (given != changes.end())
                        database.setMove(change, *given);
                }
            }
            // The schedule file last: should it fail, the database's write goes back.
            schedulefile::write(path, values);
            fileWritten = true;
        });
    } catch (...) {
        // Both files as they were: a database made for this write goes, and
        // a schedule file replaced before the database's write failed gets
        // its old contents back (or goes, when it is new).
        if (!databaseExisted)
            QFile::remove(databasePath);
        // An error met while putting the old contents back lands in ignored, so the caller gets
        // the error that started all this.
        if (fileWritten && !fileExisted)
            QFile::remove(path);
        else if (QString ignored; fileWritten && before)
            writeFileAtomically(path, *before, &ignored);
        throw;
    }
}

void TimetableDocument::open(const QString &path)
{
    m_fileName = path;
    m_read = read(path);
    emit changed();
}

// The settings are built anew on each call, so a schedule chosen since the last one is picked up.
void TimetableDocument::reload()
{
    open(ProgramSettings(m_settings).scheduleFileName());
}

// Reads from disk without touching m_read or emitting changed().
Schedule TimetableDocument::readAgain() const
{
    return read(m_fileName).schedule;
}

void TimetableDocument::save(const ScheduleValues &values, const Details &details)
{
    if (!m_read.extrasProblem.isEmpty())
        throw UserError(m_read.extrasProblem);
    // The files are read back after the write, so m_read holds what they now contain, with the
    // identity of a database that was just made.
    write(m_fileName, values, details);
    m_read = read(m_fileName);
    emit changed();
}

// The common path of the methods that change lessons or homework. Should the write throw, m_read
// is left alone and changed() is not emitted.
template<typename Write> void TimetableDocument::writeExtras(Write write)
{
    // A database that could not be read is never written over.
    if (!m_read.extrasProblem.isEmpty())
        throw UserError(m_read.extrasProblem);
    TimetableDatabase database = TimetableDatabase::openOrCreate(databasePath(), identity());
    write(database);
    // The database may have been made just now; from here on identity() gives the stored identity
    // instead of the path's.
    m_read.identity = database.identity();
    m_read.schedule.Extras = database.extras();
    emit changed();
}

void TimetableDocument::setChange(const LessonChange &change)
{
    writeExtras([&](TimetableDatabase &database) { database.setChange(change); });
}

// Both halves go in one write with one changed(), so no view is told of a lesson that is cancelled
// but not yet given elsewhere.
void TimetableDocument::setMove(const LessonChange &cancelled, const LessonChange &given)
{
    writeExtras([&](TimetableDatabase &database) { database.setMove(cancelled, given); });
}

void TimetableDocument::removeChange(qint64 id)
{
    writeExtras([&](TimetableDatabase &database) { database.removeChange(id); });
}

void TimetableDocument::setHomework(const Homework &homework)
{
    writeExtras([&](TimetableDatabase &database) { database.setHomework(homework); });
}

void TimetableDocument::removeHomework(qint64 id)
{
    writeExtras([&](TimetableDatabase &database) { database.removeHomework(id); });
}

void TimetableDocument::takeBack(
    const TakenBack &back, const QHash<QString, QHash<QString, WrittenItem>> &written)
{
    // All of it goes through one writeExtras, so the database is opened once for it and the views
    // hear a single changed().
    if (!back.isEmpty())
        writeExtras([&](TimetableDatabase &database) {
            for (const qint64 id : back.changesRemoved)
                database.removeChange(id);
            for (const LessonChange &change : back.changes)
                database.setChange(change);
            for (const auto &[cancelled, given] : back.moves)
                database.setMove(cancelled, given);
            for (const Homework &homework : back.homework)
                database.setHomework(homework);
            for (const qint64 id : back.homeworkRemoved)
                database.removeHomework(id);
        });
    // These records are written even when there was nothing to take back, and only after the
    // changes above have gone through.
    for (auto calendar = written.cbegin(); calendar != written.cend(); ++calendar)
        setWritten(calendar.key(), calendar.value());
}

QHash<QString, WrittenItem> TimetableDocument::written(const QString &calendar) const
{
    // Without a readable database nothing is known to have been written. The records are read from
    // disk at each call, as m_read does not hold them.
    if (!m_read.extrasProblem.isEmpty() || !QFileInfo::exists(databasePath()))
        return {};
    return TimetableDatabase(databasePath()).written(calendar);
}

void TimetableDocument::setWritten(const QString &calendar, const QHash<QString, WrittenItem> &items)
{
    // The record of what was written changes nothing that is shown.
    if (!m_read.extrasProblem.isEmpty())
        throw UserError(m_read.extrasProblem);
    TimetableDatabase::openOrCreate(databasePath(), identity()).setWritten(calendar, items);
}

void TimetableDocument::keepIdentity()
{
    // An empty write is enough: it makes the database if there is none and takes its identity into
    // m_read, so identity() no longer depends on the path.
    if (m_read.identity.isEmpty())
        writeExtras([](TimetableDatabase &) {});
}

bool TimetableDocument::isFileInUse(const QString &path) const
{
    // With no file open yet, no path counts as in use, not even an empty one.
    return !m_fileName.isEmpty() && fullPath(path) == fullPath(m_fileName);
}

QString TimetableDocument::databasePath() const
{
    return TimetableDatabase::pathFor(m_fileName);
}

QString TimetableDocument::identity() const
{
    return m_read.identity.isEmpty() ? pathIdentity(m_fileName) : m_read.identity;
}

QString TimetableDocument::pathIdentity(const QString &path)
{
    // The hash has 64 hex digits, of which the first 16 are kept. The same full path gives the
    // same identity each time, so it need not be stored until a database exists.
    return QString::fromLatin1(
        QCryptographicHash::hash(fullPath(path).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace zlv
