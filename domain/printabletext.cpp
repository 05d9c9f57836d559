// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/printabletext.h"

#include <algorithm>

namespace zlv {

QString printableText(const QString &text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    // Most texts have nothing to replace and are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), control))
        return text;
    QString printable = text;
    for (QChar &c : printable)
        if (control(c))
            c = u' ';
    return printable;
}

} // namespace zlv
