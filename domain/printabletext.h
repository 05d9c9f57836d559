// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zlv {

// The text with each control character (below U+0020, and U+007F) turned
// into one space, so that a text shown or written elsewhere keeps its words
// apart and its length; nothing else changes.
QString printableText(const QString &text);

} // namespace zlv
