// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace zlv::fuzz {

QString scratchPath(const char *name)
{
    // Made at the first call and shared by the later ones, so an input writes over the file that
    // the one before it left under the same name.
    static QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder", dir.errorString());
    return dir.filePath(QString::fromLatin1(name));
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the tail of a longer earlier input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the input file", file.errorString());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the output file", file.errorString());
    return file.readAll();
}

} // namespace zlv::fuzz
