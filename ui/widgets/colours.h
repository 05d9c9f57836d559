// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows' colours, each named once.

#include <QColor>

namespace zlv::colours {

// The original windows' face colour, the day grid's and the clock's.
inline constexpr QColor MoneyGreen {192, 220, 192};
inline constexpr QColor Navy {0, 0, 128};
inline constexpr QColor Green {0, 128, 0};
inline constexpr QColor Red {255, 0, 0};

} // namespace zlv::colours
