// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"
#include "storage/codepage.h"

#include <QByteArray>

namespace zlv::test {

// The reading rules of a schedule file applied to the whole file at once, in
// the plainest way, to hold the streaming reader against.
inline ScheduleValues referenceScheduleRead(QByteArray bytes)
{
    const qsizetype endOfFile = bytes.indexOf(char(26));
    if (endOfFile >= 0)
        bytes.truncate(endOfFile);

    ScheduleValues values;
    qsizetype pos = 0;
    for (int i = 0; i < ScheduleValueCount && pos < bytes.size(); ++i) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        QByteArray line = bytes.mid(pos, lf < 0 ? -1 : lf - pos);
        if (lf >= 0 && line.endsWith('\r'))
            line.chop(1);
        values[i] = cp1251::decode(line);
        pos = lf < 0 ? bytes.size() : lf + 1;
    }
    return values;
}

} // namespace zlv::test
