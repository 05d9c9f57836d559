#include "bench/benchdata.h"

#include "storage/codepage.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace zlv::bench {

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
