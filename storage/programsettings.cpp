// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/programsettings.h"

#include "model/digits.h"
#include "storage/fileerror.h"
#include "storage/settingsfile.h"
#include "storage/settingslocation.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// A key as it is read and as a new one is written.
struct Key
{
    const char16_t *section;
    // The two names differ for ScheduleFile alone, read as "Fname" and written as "fname"; read()
    // and readInteger() use this one, write() the other.
    const char16_t *readName;
    const char16_t *writtenName;
};

constexpr Key ScheduleFile {u"options", u"Fname", u"fname"};
constexpr Key LessonsPerDay {u"options", u"par", u"par"};
constexpr Key LessonLength {u"extras", u"length", u"length"};
constexpr Key Reminder {u"extras", u"remind", u"remind"};
constexpr Key Anchor {u"extras", u"anchor", u"anchor"};
constexpr Key AnchorParity {u"extras", u"anchorparity", u"anchorparity"};
constexpr Key TermStart {u"extras", u"termstart", u"termstart"};
constexpr Key TermEnd {u"extras", u"termend", u"termend"};
constexpr Key FollowsTerm {u"extras", u"realterm", u"realterm"};
constexpr Key CalDavServer {u"extras", u"caldavserver", u"caldavserver"};
constexpr Key CalDavUser {u"extras", u"caldavuser", u"caldavuser"};
constexpr Key CalDavCalendar {u"extras", u"caldavcalendar", u"caldavcalendar"};
constexpr Key CalDavCaFile {u"extras", u"caldavca", u"caldavca"};
constexpr const char16_t *RecentPrefix = u"recent"; // in "extras", numbered 1 ..
constexpr Key MainWidth {u"extras", u"mainwidth", u"mainwidth"};
constexpr Key MainHeight {u"extras", u"mainheight", u"mainheight"};
constexpr Key EditorWidth {u"extras", u"editorwidth", u"editorwidth"};
constexpr Key EditorHeight {u"extras", u"editorheight", u"editorheight"};
// A size no screen has is none.
constexpr int MaxWindowSide = 20000;
constexpr Key CalDavTaskList {u"extras", u"caldavtasks", u"caldavtasks"};
constexpr const char16_t *ReplacementSection = u"zam";
// The three keys of a replacement entry: the prefix and the entry's number.
constexpr std::array<QStringView, 3> ReplacementKeys {u"data-", u"day-", u"cz-"};
constexpr const char16_t *DefaultScheduleFile = u"zlv.zlv";
constexpr int DefaultLessonsPerDay = 6;

// The digits of text from .. to as a number; -1 unless all are digits.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    return digitsValue(text.mid(from, count), count, count);
}

// "2027-11-04" as it is written, read without Qt's format parser.
QDate isoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    // "2027-11-04" gives 2027, 11 and 4 from positions 0, 5 and 8. A month or day outside the
    // calendar, such as month 13, makes the QDate invalid, which callers test with isValid().
    return QDate(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

// A date as the settings file is written with it, ГГГГ-ММ-ДД; any other
// form, a time after it included, is no date.
QDate storedDate(const QString &text)
{
    if (text.isEmpty())
        return QDate(); // never set
    const QDate written = isoDate(text);
    // Qt's parser runs only for text that the direct reading could not turn into a valid date.
    return written.isValid() ? written : QDate::fromString(text, u"yyyy-MM-dd"_s);
}

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// An address as it may be written: a user name or password typed into it
// is not kept in the clear. Any other text stays as typed.
QString withoutUserInfo(const QString &address)
{
    const QUrl url(address);
    // An address without user info is returned as given and not through QUrl, whose toString() may
    // spell it differently.
    return url.isValid() && !url.scheme().isEmpty() && !url.userInfo().isEmpty()
        ? url.adjusted(QUrl::RemoveUserInfo).toString()
        : address;
}

QString read(const SettingsFile &file, const Key &key, const QString &defaultValue)
{
    return file.ReadString(str(key.section), str(key.readName), defaultValue);
}

int readInteger(const SettingsFile &file, const Key &key, int defaultValue)
{
    return file.ReadInteger(str(key.section), str(key.readName), defaultValue);
}

// A write edits the file as it is now; the next read reads it again.
void write(std::optional<SettingsFile> &snapshot, const QString &path, const QString &section,
    const QString &key, const QString &value)
{
    // Dropped before the write, so that even a write that throws leaves no stale copy behind.
    snapshot.reset();
    SettingsFile(path).WriteString(section, key, value);
}

void write(std::optional<SettingsFile> &snapshot, const QString &path, const Key &key, const QString &value)
{
    write(snapshot, path, str(key.section), str(key.writtenName), value);
}

} // namespace

QString ProgramSettings::path() const
{
    return m_location.settingsFilePath();
}

// Loads the settings on first use and keeps them for the reads that follow, until a write through
// this object drops them. Do not hold the returned reference across a setter: write() resets
// m_file and the reference dangles.
const SettingsFile &ProgramSettings::file() const
{
    if (!m_file)
        m_file = SettingsFile::snapshot(path());
    return *m_file;
}

QString ProgramSettings::scheduleFileName() const
{
    return read(file(), ScheduleFile, str(DefaultScheduleFile));
}

void ProgramSettings::setScheduleFileName(const QString &filePath) const
{
    // Checked before anything is written, so a refused path leaves the stored one in place.
    const std::optional<QString> stored = storableProfileValue(filePath);
    if (!stored)
        throw UserError(u"Путь «"_s + filePath
            + u"» нельзя сохранить в файле настроек: в нём есть знаки, которых нет в кодировке Windows-1251, или перевод строки"_s);
    write(m_file, path(), ScheduleFile, *stored);
}

int ProgramSettings::lessonsPerDay() const
{
    return readInteger(file(), LessonsPerDay, DefaultLessonsPerDay);
}

void ProgramSettings::setLessonsPerDay(int count) const
{
    write(m_file, path(), LessonsPerDay, QString::number(count));
}

void ProgramSettings::writeReplacement(int entry, const Replacement &replacement) const
{
    writeReplacementTexts(entry,
        {replacementDateText(replacement.Date), QString::number(replacement.DayCode),
            QString::number(replacement.ParityCode)});
}

void ProgramSettings::writeStoredReplacement(int entry, const StoredReplacement &stored) const
{
    // An entry that could not be understood goes back with its three texts as they were read, so
    // saving the list does not destroy it. A readable one is written in the standard form: a date
    // read as "4.11.2027" becomes "04.11.2027".
    if (stored.readable)
        writeReplacement(entry, stored.replacement);
    else
        writeReplacementTexts(entry, {stored.dateText, stored.dayText, stored.parityText});
}

// The texts must come in the order of ReplacementKeys: date, day, parity. For entry 7 they go to
// "data-7", "day-7" and "cz-7", each as a separate edit of the file.
void ProgramSettings::writeReplacementTexts(int entry, const std::array<QString, 3> &texts) const
{
    // The path is asked for anew by every write.
    const QString section = str(ReplacementSection);
    const QString number = QString::number(entry);
    for (int i = 0; i < 3; ++i)
        write(m_file, path(), section, ReplacementKeys[i].toString() + number, texts[i]);
}

// Rewrites every slot from 1 to ReplacementCapacity. The slot follows from the position in the
// list, not from the entry number kept in StoredReplacement, so a caller must keep the order.
// Slots past the end of the list get an empty replacement, which clears what an earlier, longer
// list left there; elements beyond the capacity are not written.
void ProgramSettings::writeReplacements(const QList<StoredReplacement> &entries) const
{
    for (int entry = 1; entry <= ReplacementCapacity; ++entry) {
        if (entry <= entries.size())
            writeStoredReplacement(entry, entries[entry - 1]);
        else
            writeReplacement(entry, Replacement {});
    }
}

QString ProgramSettings::replacementDateText(const QDate &date)
{
    // An invalid date, as in an empty replacement, gives an empty text.
    return date.toString(u"dd.MM.yyyy"_s);
}

namespace {

// "04.11.2027" and "2027-11-04" as they are written, read without Qt's
// format parser, which the minute tick would otherwise run 30 times.
QDate writtenDate(QStringView text)
{
    if (text.size() != 10)
        return QDate();
    // Dots at positions 2 and 5 mean that the day comes first: "04.11.2027" has its year at 6, its
    // month at 3 and its day at 0. Other texts of ten characters are tried as ISO dates.
    if (text[2] == u'.' && text[5] == u'.')
        return QDate(digitsAt(text, 6, 4), digitsAt(text, 3, 2), digitsAt(text, 0, 2));
    return isoDate(text);
}

} // namespace

// Tries the cheap fixed-width forms first and Qt's parser afterwards. "4.11.2027" has nine
// characters, so writtenDate() passes it over and the "d.M.yyyy" pattern reads it. What fits
// nothing comes back as an invalid date.
QDate ProgramSettings::readReplacementDate(const QString &text)
{
    if (const QDate written = writtenDate(text); written.isValid())
        return written;
    const QDate russian = QDate::fromString(text, u"d.M.yyyy"_s);
    return russian.isValid() ? russian : storedDate(text);
}

namespace {

// A code as the dialog writes it: a decimal number from 0 to max.
std::optional<quint16> readCode(const QString &text, int max)
{
    int value = 0;
    // The range is checked while the value is still an int: cast first, 65537 would become 1 and
    // pass for a real code.
    if (!parseProfileInteger(text, &value) || value < 0 || value > max)
        return std::nullopt;
    return quint16(value);
}

// Turns the three texts of an entry into its replacement and decides whether it is readable. It
// sets readable to true but not back to false, so it needs an entry that starts as unreadable;
// each return that leaves the flag alone makes writeStoredReplacement() keep the texts.
void readEntry(StoredReplacement &stored)
{
    // An entry whose keys are all missing was never written.
    if (stored.dateText.isEmpty() && stored.dayText.isEmpty() && stored.parityText.isEmpty()) {
        stored.readable = true;
        return;
    }
    const std::optional<quint16> day = readCode(stored.dayText, Replacement::DayOff);
    const std::optional<quint16> parity = readCode(stored.parityText, 2);
    if (!day || !parity)
        return;
    // The codes are stored before the date is checked, so an entry that fails below still carries
    // them without a date. Look at readable before using the replacement.
    stored.replacement.DayCode = *day;
    stored.replacement.ParityCode = *parity;
    // Never filled: what the date says does not matter, and a missing entry is one.
    if (stored.replacement.isEmpty()) {
        stored.readable = true;
        return;
    }
    const QDate date = ProgramSettings::readReplacementDate(stored.dateText);
    // A moved day needs both its weekday and its week; a day off needs neither.
    const bool complete = stored.replacement.isDayOff() || (*day != 0 && *parity != 0);
    // A weekday with parity 0, for example, is incomplete and stays unreadable, even if its date
    // is good.
    if (!date.isValid() || !complete)
        return;
    stored.replacement.Date = date;
    stored.readable = true;
}

} // namespace

// Gathers the lines of the section into a table by entry and field, then lets readEntry() judge
// each row. The result has one element for every slot up to ReplacementCapacity, missing ones
// included, so entry n is at index n - 1, the order that writeReplacements() expects.
QList<StoredReplacement> ProgramSettings::storedReplacements() const
{
    // The section read once, each key told by its name ("data-", "day-" or
    // "cz-" and the entry's number, as QString::number writes it); the first
    // line of a key counts.
    std::array<std::array<std::optional<QString>, ReplacementKeys.size()>, ReplacementCapacity> texts;
    file().ReadSectionValues(str(ReplacementSection), [&texts](QStringView key, const QString &value) {
        for (std::size_t field = 0; field < ReplacementKeys.size(); ++field) {
            const QStringView prefix = ReplacementKeys[field];
            if (!key.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QStringView number = key.mid(prefix.size());
            // "cz-12" leaves "12" and goes to entry 12. A leading zero is refused, so that
            // "data-07" cannot take the place of "data-7".
            const int entry = number.startsWith(u'0') ? -1 : digitsValue(number, 1, 2);
            // The optional tells a key not yet seen from one seen with an empty value, so an empty
            // first line still wins over a later duplicate.
            if (entry >= 1 && entry <= ReplacementCapacity && !texts[entry - 1][field])
                texts[entry - 1][field] = value;
            // The prefix has matched, so no other field can claim this key, whether or not its
            // number was usable.
            return;
        }
    });
    QList<StoredReplacement> entries;
    entries.reserve(ReplacementCapacity);
    for (int entry = 1; entry <= ReplacementCapacity; ++entry) {
        const auto &read = texts[entry - 1];
        StoredReplacement stored;
        stored.entry = entry;
        // From here on a missing key and an empty one look the same.
        stored.dateText = read[0].value_or(QString());
        stored.dayText = read[1].value_or(QString());
        stored.parityText = read[2].value_or(QString());
        readEntry(stored);
        entries.append(stored);
    }
    return entries;
}

int ProgramSettings::lessonLength() const
{
    const int minutes = readInteger(file(), LessonLength, DefaultLessonLength);
    // A length outside the limits is replaced by the default, not moved to the nearest limit. The
    // setter does not check, so this is where the range is kept.
    return minutes >= MinLessonLength && minutes <= MaxLessonLength ? minutes : DefaultLessonLength;
}

void ProgramSettings::setLessonLength(int minutes) const
{
    write(m_file, path(), LessonLength, QString::number(minutes));
}

int ProgramSettings::reminderMinutes() const
{
    const int minutes = readInteger(file(), Reminder, 0);
    // A number that is not among the choices, perhaps edited into the file by hand, counts as 0,
    // the same as a missing key.
    const bool offered = std::find(zlv::ReminderChoices.begin(), zlv::ReminderChoices.end(), minutes)
        != zlv::ReminderChoices.end();
    return offered ? minutes : 0;
}

void ProgramSettings::setReminderMinutes(int minutes) const
{
    write(m_file, path(), Reminder, QString::number(minutes));
}

QStringList ProgramSettings::recentScheduleFiles() const
{
    QStringList keys;
    for (int n = 1; n <= RecentCount; ++n)
        keys << str(RecentPrefix) + QString::number(n);
    QStringList paths;
    // Empty slots are skipped and the gaps close: with "recent1" and "recent3" filled, the list
    // has two paths.
    for (const QString &path : file().ReadStrings(u"extras"_s, keys, QString()))
        if (!path.isEmpty())
            paths << path;
    return paths;
}

void ProgramSettings::setRecentScheduleFiles(const QStringList &paths) const
{
    QStringList stored;
    // A path that cannot be stored is left out without an error, unlike in setScheduleFileName().
    // It does not use up a slot, so the next storable path moves up.
    for (const QString &path : paths)
        if (const std::optional<QString> value = storableProfileValue(path);
            value && stored.size() < RecentCount)
            stored << *value;
    // All slots are written, not just the filled ones: after a list of two paths, any slot from
    // the third on is emptied and old paths do not come back.
    for (int n = 1; n <= RecentCount; ++n)
        write(m_file, path(), u"extras"_s, str(RecentPrefix) + QString::number(n),
            n <= stored.size() ? stored[n - 1] : QString());
}

QSize ProgramSettings::windowSize(SizedWindow window) const
{
    const bool main = window == SizedWindow::Main;
    const QSize size(readInteger(file(), main ? MainWidth : EditorWidth, 0),
        readInteger(file(), main ? MainHeight : EditorHeight, 0));
    // One bad side rejects both. A missing key reads as 0 and fails here too, so a size that was
    // never stored gives an invalid QSize.
    const bool sensible = size.width() > 0 && size.height() > 0 && size.width() <= MaxWindowSide
        && size.height() <= MaxWindowSide;
    return sensible ? size : QSize();
}

void ProgramSettings::setWindowSize(SizedWindow window, const QSize &size) const
{
    const bool main = window == SizedWindow::Main;
    write(m_file, path(), main ? MainWidth : EditorWidth, QString::number(size.width()));
    write(m_file, path(), main ? MainHeight : EditorHeight, QString::number(size.height()));
}

WeekAnchor ProgramSettings::weekAnchor() const
{
    WeekAnchor anchor;
    // For example, 2027-11-04 is a Thursday and gives Monday 2027-11-01.
    const QDate date = storedDate(read(file(), Anchor, QString()));
    // A stored day that is not a Monday still names its week.
    if (date.isValid())
        anchor.monday = mondayOf(date);
    anchor.parity = readInteger(file(), AnchorParity, 0);
    // An anchor with one part missing is returned as a blank one, so callers do not meet a
    // half-filled anchor.
    return anchor.isSet() ? anchor : WeekAnchor {};
}

void ProgramSettings::setWeekAnchor(const WeekAnchor &anchor) const
{
    // Clearing empties the day and leaves the parity key as it was; weekAnchor() then finds no
    // Monday to go with it.
    if (!anchor.isSet()) {
        write(m_file, path(), Anchor, QString());
        return;
    }
    write(m_file, path(), Anchor, anchor.monday.toString(Qt::ISODate));
    write(m_file, path(), AnchorParity, QString::number(anchor.parity));
}

TermDates ProgramSettings::termDates() const
{
    const QStringList values = file().ReadStrings(
        str(TermStart.section), {str(TermStart.readName), str(TermEnd.readName)}, QString());
    // The values are matched by position to the keys asked for above: start first, end second.
    const TermDates term {storedDate(values[0]), storedDate(values[1])};
    return term.isSet() ? term : TermDates {};
}

void ProgramSettings::setTermDates(const TermDates &term) const
{
    // Both keys are written either way, so clearing the term leaves no single date behind.
    write(m_file, path(), TermStart, term.isSet() ? term.first.toString(Qt::ISODate) : QString());
    write(m_file, path(), TermEnd, term.isSet() ? term.last.toString(Qt::ISODate) : QString());
}

bool ProgramSettings::followsTerm() const
{
    // Without the key the term is followed; any number other than 0 also means yes.
    return readInteger(file(), FollowsTerm, 1) != 0;
}

void ProgramSettings::setFollowsTerm(bool follows) const
{
    write(m_file, path(), FollowsTerm, follows ? u"1"_s : u"0"_s);
}

ProgramSettings::CalendarServer ProgramSettings::calendarServer() const
{
    // The values are matched to the members by position. All five are strings, so the compiler
    // would not notice two of them swapped.
    return {read(file(), CalDavServer, QString()), read(file(), CalDavUser, QString()),
        read(file(), CalDavCalendar, QString()), read(file(), CalDavCaFile, QString()),
        read(file(), CalDavTaskList, QString())};
}

// Stores the calendar settings in three steps: strip user info from the addresses, check all the
// values, then write those that changed. A refusal comes before the first write, so it cannot
// leave old and new settings mixed in the file.
void ProgramSettings::setCalendarServer(const CalendarServer &given) const
{
    CalendarServer server = given;
    // Stripped before the comparison below, so typing the stored address again with a user name in
    // it does not count as a change.
    server.server = withoutUserInfo(given.server);
    server.calendar = withoutUserInfo(given.calendar);
    server.taskList = withoutUserInfo(given.taskList);
    for (const QString *value :
        {&server.server, &server.user, &server.calendar, &server.caFile, &server.taskList}) {
        if (!storableProfileValue(*value))
            throw UserError(u"«"_s + *value
                + u"» нельзя сохранить в файле настроек: в нём есть знаки, которых нет в кодировке Windows-1251, или перевод строки"_s);
    }
    // This is a copy of the old values, still needed after the first write has dropped the
    // snapshot. Every value has passed the check above, so the optionals dereferenced below are
    // filled.
    const ProgramSettings::CalendarServer stored = calendarServer();
    if (stored.server != server.server)
        write(m_file, path(), CalDavServer, *storableProfileValue(server.server));
    if (stored.user != server.user)
        write(m_file, path(), CalDavUser, *storableProfileValue(server.user));
    if (stored.calendar != server.calendar)
        write(m_file, path(), CalDavCalendar, *storableProfileValue(server.calendar));
    if (stored.caFile != server.caFile)
        write(m_file, path(), CalDavCaFile, *storableProfileValue(server.caFile));
    if (stored.taskList != server.taskList)
        write(m_file, path(), CalDavTaskList, *storableProfileValue(server.taskList));
}

StudyCalendar readStudyCalendar(const ProgramSettings &settings)
{
    StudyCalendar calendar;
    calendar.anchor = settings.weekAnchor();
    calendar.followsTerm = settings.followsTerm();
    // When the term is not followed, the calendar carries the week anchor alone; term dates and
    // replacements stay in the file and are not read.
    if (!calendar.followsTerm)
        return calendar;
    calendar.term = settings.termDates();
    calendar.addEntries(settings.storedReplacements());
    return calendar;
}

} // namespace zlv
