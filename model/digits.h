// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace zlv {

// 0 to 9 alone: a date or time in the files and on the command line is
// written in them, never in another script's digits.
constexpr bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number that a field of shortest to longest such digits spells, read
// without a parser; -1 for any other field.
inline int digitsValue(QStringView field, qsizetype shortest, qsizetype longest)
{
    if (field.size() < shortest || field.size() > longest)
        return -1;
    int value = 0;
    for (const QChar c : field) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace zlv
