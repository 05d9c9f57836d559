// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows' colours, each named once.

#include <QColor>

namespace zlv::colours {

// The original windows' face colour, the day grid's and the clock's.
constexpr QColor MoneyGreen {192, 220, 192};
constexpr QColor Navy {0, 0, 128};
constexpr QColor Green {0, 128, 0};
constexpr QColor Red {255, 0, 0};

} // namespace zlv::colours
