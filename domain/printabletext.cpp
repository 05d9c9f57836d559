// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/printabletext.h"

namespace zlv {

QString printableText(const QString &text)
{
    QString printable = text;
    // Replaced one for one, so the length stays the same: a CR LF pair becomes two spaces.
    for (QChar &c : printable)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return printable;
}

} // namespace zlv
