// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sampletimetable.h"

#include "storage/schedulefile.h"

#include <QStringView>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv::test {
namespace {

// Builds repeatable timetable data for tests by arithmetic alone. For a held lesson, parity, day,
// lesson and variant fold into one number whose remainders pick the subject, kind and room, so
// equal arguments give equal values. The file bytes are encoded from those same values, so both
// forms agree for a variant.
constexpr std::array<QStringView, 9> kSubjects {u"Математический анализ", u"Физика",
    u"Программирование на C++", u"История", u"Иностранный язык", u"Физическая культура",
    u"Дискретная математика", u"Теоретическая механика", u"Экономика"};
constexpr std::array<QStringView, 3> kKinds {u"лекция", u"упр", u"лаба"};
// Indexed by lesson - 1 without a bounds check, so LessonCount must not exceed these six entries.
constexpr std::array<QStringView, 6> kStartTimes {u"8:30", u"10:10", u"11:50", u"13:30", u"15:10", u"16:50"};

} // namespace

ScheduleValues sampleTimetable(int variant)
{
    ScheduleValues values;
    for (int parity = 1; parity <= ParityCount; ++parity)
        for (int day = 1; day <= DayCount; ++day) {
            // Parity 1, day 1, variant 0 gives 4 + 2 % 2 = 4 lessons; variant 1 gives 5.
            const int lessons = 4 + (day + parity + variant) % 2;
            for (int lesson = 1; lesson <= LessonCount; ++lesson) {
                // Parity 1, day 1, lesson 1, variant 0 gives n = 15: subject 15 % 9 = 6, kind 15 %
                // 3 = 0, room 100 + 555 % 400 = 255. Variant 1 gives n = 16 and room "292а", as 16
                // divides by 4.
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
    // Any nonzero variant adds the same trailing space, so variants 1 and 2 share their start
    // times.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        values[startTimeValueIndex(lesson)]
            = kStartTimes[lesson - 1].toString() + (variant ? u" "_s : QString());
    return values;
}

QByteArray sampleScheduleFile(int variant)
{
    QByteArray bytes;
    // One value per line in index order, the last line ended too.
    for (const QString &value : sampleTimetable(variant))
        bytes += schedulefile::encodeValue(value) + "\r\n";
    return bytes;
}

void setLesson(ScheduleValues &values, int parity, int day, int lesson, const TPara &para)
{
    values[lessonValueIndex(parity, day, lesson, Field::Subject)] = para.Subject;
    values[lessonValueIndex(parity, day, lesson, Field::Kind)] = para.Kind;
    values[lessonValueIndex(parity, day, lesson, Field::Room)] = para.Room;
}

} // namespace zlv::test
