// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all as a schedule file: the reader gives exactly what the
// reading rules give for the whole file, never more than 222 values, whatever
// the file holds after the 222nd line.
#include "fuzz/fuzzsupport.h"
#include "fuzz/schedulereference.h"
#include "model/usererror.h"
#include "storage/schedulefile.h"

using namespace zlv;

namespace {

// The reader takes the file in blocks of this size; an input put across a
// block boundary checks that a line, a CR LF or a byte 26 split between two
// blocks reads the same.
constexpr qsizetype kBlockSize = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::bytesOf(data, size);
    if (!bytes.isEmpty() && (bytes[0] & 3) == 1) {
        // The first value becomes one long line ending a little before or after the boundary.
        const qsizetype shift = static_cast<unsigned char>(bytes[0]) >> 2;
        bytes.prepend(QByteArray(kBlockSize - 32 + shift, 'p'));
    }

    const QString path = fuzz::scratchPath("read.zlv");
    fuzz::writeBytes(path, bytes);
    ScheduleValues values;
    try {
        values = schedulefile::read(path);
    } catch (const UserError &e) {
        fuzz::fail("a regular file failed to read", e.message());
    }

    const ScheduleValues expected = test::referenceScheduleRead(bytes);
    for (int i = 0; i < ScheduleValueCount; ++i)
        fuzz::check(
            values[i] == expected[i], "a value differs from its line", QStringLiteral("value %1").arg(i + 1));
    return 0;
}
