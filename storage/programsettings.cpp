#include "storage/programsettings.h"

#include "storage/fileerror.h"
#include "storage/settingsfile.h"
#include "storage/settingslocation.h"

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// A key as it is read and as a new one is written.
struct Key
{
    const char16_t *section;
    const char16_t *readName;
    const char16_t *writtenName;
};

constexpr Key kScheduleFile {u"options", u"Fname", u"fname"};
constexpr Key kLessonsPerDay {u"options", u"par", u"par"};
constexpr Key kLessonLength {u"extras", u"length", u"length"};
constexpr Key kReminder {u"extras", u"remind", u"remind"};
constexpr Key kAnchor {u"extras", u"anchor", u"anchor"};
constexpr Key kAnchorParity {u"extras", u"anchorparity", u"anchorparity"};
constexpr const char16_t *kReplacementSection = u"zam";
constexpr const char16_t *kDefaultScheduleFile = u"zlv.zlv";
constexpr int kDefaultLessonsPerDay = 6;

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QString read(const QString &path, const Key &key, const QString &defaultValue)
{
    return SettingsFile(path).ReadString(str(key.section), str(key.readName), defaultValue);
}

int readInteger(const QString &path, const Key &key, int defaultValue)
{
    return SettingsFile(path).ReadInteger(str(key.section), str(key.readName), defaultValue);
}

void write(const QString &path, const Key &key, const QString &value)
{
    SettingsFile(path).WriteString(str(key.section), str(key.writtenName), value);
}

} // namespace

QString ProgramSettings::path() const
{
    return m_location.settingsFilePath();
}

QString ProgramSettings::scheduleFileName() const
{
    return read(path(), kScheduleFile, str(kDefaultScheduleFile));
}

void ProgramSettings::setScheduleFileName(const QString &filePath) const
{
    const std::optional<QString> stored = storableProfileValue(filePath);
    if (!stored)
        throw UserError(u"Путь «"_s + filePath
            + u"» нельзя сохранить в файле настроек: в нём есть знаки, которых нет в кодировке Windows-1251, или перевод строки"_s);
    write(path(), kScheduleFile, *stored);
}

int ProgramSettings::lessonsPerDay() const
{
    return readInteger(path(), kLessonsPerDay, kDefaultLessonsPerDay);
}

void ProgramSettings::setLessonsPerDay(int count) const
{
    write(path(), kLessonsPerDay, QString::number(count));
}

void ProgramSettings::writeReplacement(int entry, const QString &dateText, int dayCode, int parityCode) const
{
    // The path is asked for anew by every write.
    const QString section = str(kReplacementSection);
    const QString number = QString::number(entry);
    SettingsFile(path()).WriteString(section, u"data-"_s + number, dateText);
    SettingsFile(path()).WriteString(section, u"day-"_s + number, QString::number(dayCode));
    SettingsFile(path()).WriteString(section, u"cz-"_s + number, QString::number(parityCode));
}

int ProgramSettings::lessonLength() const
{
    const int minutes = readInteger(path(), kLessonLength, DefaultLessonLength);
    return minutes >= MinLessonLength && minutes <= MaxLessonLength ? minutes : DefaultLessonLength;
}

void ProgramSettings::setLessonLength(int minutes) const
{
    write(path(), kLessonLength, QString::number(minutes));
}

int ProgramSettings::reminderMinutes() const
{
    const int minutes = readInteger(path(), kReminder, 0);
    return minutes == 5 || minutes == 10 || minutes == 15 ? minutes : 0;
}

void ProgramSettings::setReminderMinutes(int minutes) const
{
    write(path(), kReminder, QString::number(minutes));
}

WeekAnchor ProgramSettings::weekAnchor() const
{
    const QString at = path();
    WeekAnchor anchor;
    const QDate date = QDate::fromString(read(at, kAnchor, QString()), Qt::ISODate);
    // A stored day that is not a Monday still names its week.
    if (date.isValid())
        anchor.monday = date.addDays(1 - date.dayOfWeek());
    anchor.parity = readInteger(at, kAnchorParity, 0);
    return anchor.isSet() ? anchor : WeekAnchor {};
}

void ProgramSettings::setWeekAnchor(const WeekAnchor &anchor) const
{
    const QString at = path();
    if (!anchor.isSet()) {
        write(at, kAnchor, QString());
        return;
    }
    write(at, kAnchor, anchor.monday.toString(Qt::ISODate));
    write(at, kAnchorParity, QString::number(anchor.parity));
}

} // namespace zlv
