// SPDX-License-Identifier: GPL-3.0-or-later
// Any arguments and any settings file given to the command line. Whatever
// they are, the exit status is 0, 1 or 2; a failure says so in exactly one
// line on the error stream and prints nothing else; the settings file and the
// schedule file stay as they were; and what --json prints parses as JSON.
//
// Input: the settings file's bytes, then each argument after a NUL byte (as
// UTF-8, at most eight). A "/" in an argument becomes "_", so that every file
// named is one in the scratch folder.
#include "cli/commandline.h"
#include "cli/output.h"
#include "domain/timesource.h"
#include "fuzz/fuzzsupport.h"
#include "model/lesson.h"
#include "storage/schedulefile.h"
#include "storage/settingslocation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

constexpr int kMostArguments = 8;

class FixedTime final : public TimeSource
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 9, 2), QTime(9, 0)); }
};

class ScratchSettings final : public SettingsLocation
{
public:
    QString settingsFilePath() const override { return fuzz::scratchPath("zlv1.ini"); }
};

// The options whose value is the next argument.
bool takesNextArgument(const QString &argument)
{
    static const QStringList withValues {
        u"--ics"_s, u"--pdf"_s, u"--schedule"_s, u"--from"_s, u"--to"_s, u"--length"_s, u"--remind"_s};
    return withValues.contains(argument);
}

// A small timetable: lessons on two days, every start time readable.
QByteArray scheduleBytes()
{
    ScheduleValues values;
    values[lessonValueIndex(1, 1, 1, Field::Subject)] = u"Математика"_s;
    values[lessonValueIndex(1, 1, 1, Field::Kind)] = u"лекция"_s;
    values[lessonValueIndex(2, 3, 2, Field::Subject)] = u"Физика"_s;
    for (int row = 1; row <= LessonCount; ++row)
        values[startTimeValueIndex(row)] = QStringLiteral("%1:30").arg(7 + row);
    const QString path = fuzz::scratchPath("zlv.zlv");
    schedulefile::write(path, values);
    return fuzz::readBytes(path);
}

// What an export left in the scratch folder goes before the next input.
void removeAllBut(const QStringList &kept)
{
    QDir dir(QFileInfo(fuzz::scratchPath("zlv.zlv")).absolutePath());
    for (const QFileInfo &entry :
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (kept.contains(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "zelovarika";
    static char *argv[] = {name, nullptr};
    static const auto application = std::make_unique<QCoreApplication>(argc, argv);
    static const QByteArray schedule = scheduleBytes();
    // The files named are in the scratch folder; the fuzzer reads its corpus
    // from where it was started.
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(QFileInfo(fuzz::scratchPath("zlv.zlv")).absolutePath());

    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\0');
    const QByteArray settingsBytes = parts[0];
    QStringList arguments {u"zelovarika"_s};
    for (qsizetype i = 1; i < parts.size() && i <= kMostArguments; ++i)
        arguments << QString::fromUtf8(parts[i]).replace(u'/', u'_');
    fuzz::writeBytes(fuzz::scratchPath("zlv1.ini"), settingsBytes);

    bool jsonAsked = false;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        jsonAsked = jsonAsked || (arguments[i] == u"--json"_s && !takesNextArgument(arguments[i - 1]));

    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    cli::Output output(out, err);
    const FixedTime time;
    const ScratchSettings settings;
    const int code = cli::run(arguments, {time, settings, output, nullptr, {}, {}});
    const QString detail = arguments.join(u" | "_s) + u"\nstdout: "_s
        + QString::fromUtf8(out.data().left(400)) + u"\nstderr: "_s + QString::fromUtf8(err.data());

    fuzz::check(code == cli::ExitOk || code == cli::ExitFailure || code == cli::ExitUsage,
        "an exit status other than 0, 1 or 2", detail);
    const QByteArray errors = err.data();
    fuzz::check(errors.count('\n') <= 1 && (errors.isEmpty() || errors.endsWith('\n')),
        "more than one line on the error stream", detail);
    if (code != cli::ExitOk) {
        fuzz::check(errors.startsWith("zelovarika: "), "a failure without its error line", detail);
        fuzz::check(out.data().isEmpty(), "a failure printed output", detail);
    }
    // Help and version, asked for in any of their spellings, win over --json.
    const bool helpOrVersion = out.data().startsWith("Usage: ") || out.data().startsWith("zelovarika ");
    if (code == cli::ExitOk && jsonAsked && !helpOrVersion) {
        QJsonParseError parsed;
        QJsonDocument::fromJson(out.data(), &parsed);
        fuzz::check(parsed.error == QJsonParseError::NoError, "--json printed what does not parse", detail);
    }
    fuzz::check(
        fuzz::readBytes(fuzz::scratchPath("zlv1.ini")) == settingsBytes, "the settings file changed", detail);
    fuzz::check(
        fuzz::readBytes(fuzz::scratchPath("zlv.zlv")) == schedule, "the schedule file changed", detail);
    removeAllBut({u"zlv.zlv"_s, u"zlv1.ini"_s});
    QDir::setCurrent(startedIn);
    return 0;
}
