#include "bench/benchdata.h"

#include "storage/codepage.h"
#include "storage/schedulefile.h"

#include <QFile>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv::bench {
namespace {

constexpr std::array<QStringView, 9> kSubjects {u"Математический анализ", u"Физика",
    u"Программирование на C++", u"История", u"Иностранный язык", u"Физическая культура",
    u"Дискретная математика", u"Теоретическая механика", u"Экономика"};
constexpr std::array<QStringView, 3> kKinds {u"лекция", u"упр", u"лаба"};
constexpr std::array<QStringView, 6> kStartTimes {u"8:30", u"10:10", u"11:50", u"13:30", u"15:10", u"16:50"};

} // namespace

ScheduleValues realisticSchedule(int variant)
{
    ScheduleValues values;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day) {
            const int lessons = 4 + (day + parity + variant) % 2;
            for (int lesson = 1; lesson <= LessonCount; ++lesson) {
                const int n = parity * 7 + day * 5 + lesson * 3 + variant;
                const bool held = lesson <= lessons;
                values[lessonValueIndex(parity, day, lesson, Field::Subject)]
                    = held ? kSubjects[n % kSubjects.size()].toString() : u"-"_s;
                values[lessonValueIndex(parity, day, lesson, Field::Kind)]
                    = held ? kKinds[n % kKinds.size()].toString() : u"-"_s;
                values[lessonValueIndex(parity, day, lesson, Field::Room)] = held
                    ? QString::number(100 + (n * 37) % 400) + (n % 4 == 0 ? u"а"_s : QString())
                    : u"-"_s;
            }
        }
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)]
            = kStartTimes[lesson - 1].toString() + (variant ? u" "_s : QString());
    return values;
}

QByteArray realisticScheduleFile(int variant)
{
    QByteArray bytes;
    for (const QString &value : realisticSchedule(variant))
        bytes += schedulefile::encodeValue(value) + "\r\n";
    return bytes;
}

QByteArray realisticSettingsFile(const QString &scheduleFileName)
{
    QByteArray bytes = "[options]\r\npar=6\r\nfname=" + cp1251::encode(scheduleFileName) + "\r\n[zam]\r\n";
    for (int entry = 1; entry <= 30; ++entry) {
        // A few replacements filled in, the rest as the dialog writes empty entries.
        const bool filled = entry <= 4;
        const QByteArray n = QByteArray::number(entry);
        bytes += "data-" + n + '='
            + (filled ? "0" + QByteArray::number(entry + 4) + ".11.2026" : QByteArray()) + "\r\n";
        bytes += "day-" + n + '=' + QByteArray::number(filled ? entry % 7 + 1 : 0) + "\r\n";
        bytes += "cz-" + n + '=' + QByteArray::number(filled ? entry % 2 + 1 : 0) + "\r\n";
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace zlv::bench
