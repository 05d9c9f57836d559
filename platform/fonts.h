#pragma once

namespace zlv {

// Maps the Windows faces that the windows name ("MS Sans Serif", "Arial",
// "Comic Sans MS", "Impact", "Verdana", "Tahoma") to free faces with Cyrillic
// glyphs, so that captions keep their intended look where those faces are
// missing. Call once at start, before the first window is built; a real
// Windows face that is installed still wins.
void installFontSubstitutes();

} // namespace zlv
