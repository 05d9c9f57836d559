#include "storage/schedulefile.h"

#include "storage/codepage.h"
#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace zlv::schedulefile {
namespace {

constexpr char kEndOfFile = 26;
constexpr qint64 kChunkSize = 64 * 1024;

UserError openError(const QString &path, const QString &reason)
{
    return UserError(u"Не удалось открыть файл «"_s + path + u"»: "_s + reason);
}

void writeOrThrow(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!writeFileAtomically(path, bytes, &reason))
        throw UserError(u"Не удалось записать файл «"_s + path + u"»: "_s + reason);
}

} // namespace

ScheduleValues read(const QString &path)
{
    // A folder, a pipe or a device is no schedule file; opening a pipe would
    // block and a device may never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw openError(path, u"это не обычный файл"_s);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path, file.errorString());

    ScheduleValues values;
    int count = 0;
    QByteArray line;
    bool ended = false;
    while (!ended && count < ScheduleValueCount) {
        const QByteArray chunk = file.read(kChunkSize);
        if (chunk.isEmpty()) {
            if (file.error() != QFile::NoError)
                throw UserError(u"Ошибка чтения файла «"_s + path + u"»: "_s + file.errorString());
            break;
        }
        qsizetype start = 0;
        while (start < chunk.size() && count < ScheduleValueCount) {
            qsizetype stop = start;
            while (stop < chunk.size() && chunk[stop] != '\n' && chunk[stop] != kEndOfFile)
                ++stop;
            line.append(chunk.constData() + start, stop - start);
            if (stop == chunk.size())
                break; // the line goes on in the next chunk
            if (chunk[stop] == kEndOfFile) {
                ended = true;
                break;
            }
            if (line.endsWith('\r'))
                line.chop(1);
            values[count++] = cp1251::decode(line);
            line.clear();
            start = stop + 1;
        }
    }
    // The last line may end with the file rather than with a line end.
    if (count < ScheduleValueCount && !line.isEmpty())
        values[count] = cp1251::decode(line);
    return values;
}

QByteArray encodeValue(const QString &value)
{
    QByteArray bytes = cp1251::encode(value);
    bytes.replace("\r\n", " ");
    bytes.replace('\n', ' ');
    bytes.replace(kEndOfFile, '?');
    return bytes;
}

void write(const QString &path, const ScheduleValues &values)
{
    QByteArray bytes;
    bytes.reserve(ScheduleValueCount * 16);
    for (const QString &value : values) {
        bytes += encodeValue(value);
        bytes += "\r\n";
    }
    writeOrThrow(path, bytes);
}

void createEmpty(const QString &path)
{
    writeOrThrow(path, QByteArray());
}

} // namespace zlv::schedulefile
