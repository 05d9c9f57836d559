// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/schedule.h"

#include <QObject>
#include <QString>

namespace zlv {

class SettingsLocation;

// The timetable in use: the schedule file it was read from and the timetable
// as it was last read or saved. The program holds one for the whole run and
// hands it to the windows, the "Сервис" commands and the command line; they
// never keep a path or a timetable of their own, and follow changed().
class TimetableDocument final : public QObject
{
    Q_OBJECT

public:
    explicit TimetableDocument(const SettingsLocation &settings, QObject *parent = nullptr);

    // The file in use as it was named (a bare name lies in the current
    // folder); empty until the first open().
    const QString &fileName() const { return m_fileName; }
    // The timetable last read or saved; empty texts before.
    const Schedule &schedule() const { return m_schedule; }

    // Takes path as the file in use and reads it. On failure (UserError) the
    // file in use is path all the same and the timetable stays as it was.
    void open(const QString &path);
    // Opens the file that the settings name ("Fname", "zlv.zlv" unless
    // chosen): what start-up and "Перезагрузить расписание" read.
    void reload();
    // The file in use read again for an export, which writes what the file
    // holds now; the timetable in use stays as it is. Throws UserError.
    Schedule readAgain() const;
    // Writes the 222 values to the file in use and takes them as the
    // timetable in use. Throws UserError, and then nothing changes.
    void save(const ScheduleValues &values);

    // Whether path names the file in use, links and relative names followed.
    bool isFileInUse(const QString &path) const;
    // Tells this timetable's events from any other's on a calendar.
    QString identity() const;

    // The identity of the timetable kept at path, from the file's full path:
    // the same file gives the same id in every run, two files two ids.
    static QString pathIdentity(const QString &path);

signals:
    // The timetable in use was read or saved anew.
    void changed();

private:
    const SettingsLocation &m_settings;
    QString m_fileName;
    Schedule m_schedule;
};

} // namespace zlv
