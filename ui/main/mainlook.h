// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's look: the fonts and colours its parts are drawn in.

#include "ui/common/controlkit.h"
#include "ui/widgets/colours.h"

#include <QColor>
#include <QFont>
#include <QStringView>

namespace zlv {

inline constexpr QColor Green = colours::Green;

struct FontLook
{
    const char16_t *family;
    int pixelSize;
    bool bold;
};
inline constexpr FontLook WindowFont = {WindowFontFace, WindowFontPixels, false};
inline constexpr FontLook GreenLabelFont = {u"Comic Sans MS", 16, false};
inline constexpr FontLook DayButtonFont = {u"Impact", 32, false}; // "ПН" in bold
inline constexpr FontLook DayOffFont = {u"Verdana", 37, true};

// The main window's fonts: all its texts fit code page 1251.
inline QFont mainWindowFont(QStringView face, int pixelSize, bool bold)
{
    return makeFont(face, pixelSize, bold, TextRange::CodePage1251);
}
inline QFont mainWindowFont(const FontLook &look)
{
    return mainWindowFont(look.family, look.pixelSize, look.bold);
}

} // namespace zlv
