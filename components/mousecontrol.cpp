// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/mousecontrol.h"

#include "platform/pointer.h"

namespace zlv {

namespace {

// An unknown position becomes (0, 0), which callers cannot tell from a pointer really at the
// origin.
QPoint pointerOrOrigin()
{
    return platform::pointerPosition().value_or(QPoint());
}

} // namespace

TMouseControl::TMouseControl(QObject *parent)
    : QObject(parent)
{ }

quint16 TMouseControl::PosX() const
{
    // A negative coordinate wraps: -1 comes back as 65535. PosX and PosY each ask the system anew,
    // so a pointer in motion can give an x and a y from two different moments.
    return quint16(pointerOrOrigin().x());
}

quint16 TMouseControl::PosY() const
{
    return quint16(pointerOrOrigin().y());
}

void TMouseControl::GotoPos(quint16 x, quint16 y)
{
    platform::movePointer(x, y);
}

void TMouseControl::EvLClick()
{
    // The press must come before the release; EvLDown on its own sends no release.
    EvLDown();
    EvLUp();
}

void TMouseControl::EvLDown()
{
    platform::injectPointerButton(platform::PointerButton::Left, true);
}

void TMouseControl::EvLUp()
{
    platform::injectPointerButton(platform::PointerButton::Left, false);
}

void TMouseControl::EvRClick()
{
    EvRDown();
    EvRUp();
}

void TMouseControl::EvRDown()
{
    platform::injectPointerButton(platform::PointerButton::Right, true);
}

void TMouseControl::EvRUp()
{
    platform::injectPointerButton(platform::PointerButton::Right, false);
}

void TMouseControl::Hide()
{
    platform::hidePointer();
}

void TMouseControl::Show()
{
    platform::showPointer();
}

} // namespace zlv
