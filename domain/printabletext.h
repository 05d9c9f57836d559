// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zlv {

// Every character below U+0020 and U+007F becomes one space; nothing else
// changes. A line break or a tab inside a lesson's text stays on its line.
QString printableText(const QString &text);

} // namespace zlv
