// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zlv {

// What a control's text can hold: only the program's own texts, which all
// fit code page 1251 (the main window), or whatever a user types (the fields
// of the editor and the dialogs).
enum class TextRange { CodePage1251, AnyText };

// The installed families that draw a Windows face the windows name ("MS Sans
// Serif", "Arial", "Comic Sans MS", "Impact", "Verdana", "Tahoma"): the face
// itself where it is installed, else its free stand-ins with Cyrillic glyphs,
// so that captions keep their intended look. For code-page-1251 texts that is
// the first face alone where it holds every such character; otherwise the
// whole list, in the order in which the faces supply missing glyphs. Giving
// a font these families instead of the face spares the search for a face
// that is not there. Resolved once per face; any other family is returned
// as it is.
QStringList installedFamilies(const QString &windowsFace, TextRange range);

// Maps the same Windows faces to the same free faces for fonts that still
// name a face. Call once at start, before the first window is built; a real
// Windows face that is installed still wins.
void installFontSubstitutes();

} // namespace zlv
