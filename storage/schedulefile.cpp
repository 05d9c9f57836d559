// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/schedulefile.h"

#include "storage/codepage.h"
#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace zlv::schedulefile {
namespace {

// Byte that ends the schedule when read, wherever it stands: whatever follows it is ignored.
constexpr char EndOfFile = 26;
// Bytes asked for in one read; a line may cross from one chunk into the next, and read joins its
// parts.
constexpr qint64 ChunkSize = qint64(64) * 1024;

UserError openError(const QString &path, const QString &reason)
{
    return UserError(u"Не удалось открыть файл «"_s + path + u"»: "_s + reason);
}

// Path and numbers go in through one arg call, so a path that itself contains "%2" is shown as it
// is. The limit is divided down to megabytes: 8388608 / 1048576 gives 8.
UserError tooLarge(const QString &path, qint64 size)
{
    return UserError(
        u"Файл «%1» занимает %2 байт, а файл расписания не бывает больше %3 МБ: это не файл расписания, он не прочитан."_s
            .arg(path, QString::number(size), QString::number(MaxFileSize / (qint64(1024) * 1024))));
}

// The line number counts from 1, so read passes count + 1.
UserError valueTooLong(const QString &path, int line)
{
    return UserError(
        u"В файле «%1» строка %2 длиннее %3 знаков — столько не помещается в поле редактора; файл не прочитан."_s
            .arg(path, QString::number(line), QString::number(MaxValueLength)));
}

} // namespace

ScheduleValues read(const QString &path)
{
    if (isSpecialFile(path))
        throw openError(path, fileErrorReason(path, 0));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path, fileErrorReason(path, errno, file.errorString()));
    if (file.size() > MaxFileSize)
        throw tooLarge(path, file.size());

    ScheduleValues values;
    int count = 0;
    QByteArray line;
    bool ended = false;
    while (!ended && count < ScheduleValueCount) {
        const QByteArray chunk = file.read(ChunkSize);
        // An empty chunk means either the end of the file or a failed read; only the file's error
        // state tells them apart.
        if (chunk.isEmpty()) {
            if (file.error() != QFile::NoError)
                throw UserError(u"Ошибка чтения файла «"_s + path + u"»: "_s
                    + fileErrorReason(path, errno, file.errorString()));
            break;
        }
        // The chunk is decoded at once, one character for each byte, and its
        // lines cut from that; only a line that goes on into the next chunk
        // is gathered in a buffer and decoded by itself.
        const char *const data = chunk.constData();
        const qsizetype endOfFile = chunk.indexOf(EndOfFile);
        const qsizetype limit = endOfFile < 0 ? chunk.size() : endOfFile;
        const QString decoded = cp1251::decode(QByteArrayView(data, limit));
        // Offsets found in the bytes fit the decoded text only when both have the same length;
        // otherwise each line is decoded by itself. For "ab\r\nc" the LF is at 3, the value is
        // decoded.mid(0, 2), and "c" waits in the buffer.
        const bool byteForCharacter = decoded.size() == limit;
        qsizetype start = 0;
        while (count < ScheduleValueCount) {
            const auto *newline = static_cast<const char *>(std::memchr(data + start, '\n', limit - start));
            if (!newline) {
                line.append(data + start, limit - start);
                // One more byte may yet be the CR of CR LF.
                if (line.size() > MaxValueLength + 1)
                    throw valueTooLong(path, count + 1);
                // Set only once no LF is left before byte 26, so the complete lines ahead of it
                // are stored first.
                ended = endOfFile >= 0;
                break;
            }
            const qsizetype stop = newline - data;
            QByteArrayView text(data + start, stop - start);
            const bool gathered = !line.isEmpty();
            if (gathered) {
                line.append(text);
                // The view now points into the buffer, which must not be cleared before the value
                // is decoded.
                text = line;
            }
            // Done after joining, because CR may end one chunk and LF begin the next: "abc\r" then
            // "\n" still gives "abc".
            if (text.endsWith('\r'))
                text.chop(1);
            if (text.size() > MaxValueLength)
                throw valueTooLong(path, count + 1);
            values[count++]
                = gathered || !byteForCharacter ? cp1251::decode(text) : decoded.mid(start, text.size());
            line.clear();
            start = stop + 1;
        }
    }
    // The last line may end with the file rather than with a line end.
    if (count < ScheduleValueCount && !line.isEmpty()) {
        // No LF followed this line, so a CR at its end stays in the value and counts towards the
        // limit.
        if (line.size() > MaxValueLength)
            throw valueTooLong(path, count + 1);
        values[count] = cp1251::decode(line);
    }
    return values;
}

QByteArray encodeValue(const QString &value)
{
    QByteArray bytes = cp1251::encode(value);
    // The pair goes first, so that CR LF becomes one blank; replacing LF first would leave the CR
    // behind.
    bytes.replace("\r\n", " ");
    bytes.replace('\n', ' ');
    // Left in, this byte would make read stop here and lose every later value.
    bytes.replace(EndOfFile, '?');
    return bytes;
}

// The whole file is built and checked in memory first, so a refused value leaves the file on disk
// untouched.
void write(const QString &path, const ScheduleValues &values)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(ScheduleValueCount) * 16);
    int line = 0;
    for (const QString &value : values) {
        ++line;
        const QByteArray encoded = encodeValue(value);
        // Measured after encoding, in bytes, as read measures it.
        if (encoded.size() > MaxValueLength)
            throw UserError(u"Не удалось записать файл «%1»: строка %2 длиннее %3 знаков."_s.arg(
                path, QString::number(line), QString::number(MaxValueLength)));
        bytes += encoded;
        bytes += "\r\n";
    }
    // Values that each pass can still be too much together: eight of 1048576 bytes fill the 8 MB,
    // and the line ends exceed it.
    if (bytes.size() > MaxFileSize)
        throw UserError(u"Не удалось записать файл «%1»: расписание заняло бы больше %2 МБ."_s.arg(
            path, QString::number(MaxFileSize / (qint64(1024) * 1024))));
    saveUserFile(path, bytes);
}

// A file of zero bytes is a valid schedule: read returns all its values empty.
void createEmpty(const QString &path)
{
    saveUserFile(path, QByteArray());
}

} // namespace zlv::schedulefile
