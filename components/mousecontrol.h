// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace zlv {

// The screen pointer: its position, injected button events and its display
// count. Nothing is kept here; every call goes to the windowing system.
class TMouseControl final : public QObject
{
    Q_OBJECT

public:
    explicit TMouseControl(QObject *parent = nullptr);

    // Low 16 bits of the pointer's screen coordinates; 0 when the system
    // cannot tell where the pointer is.
    quint16 PosX() const;
    quint16 PosY() const;

    void GotoPos(quint16 x, quint16 y);

    // Button events act wherever the pointer is.
    void EvLClick();
    void EvLDown();
    void EvLUp();
    void EvRClick();
    void EvRDown();
    void EvRUp();

    // The pointer shows while its display count is zero or more, so every
    // Hide needs its own Show.
    void Hide();
    void Show();
};

} // namespace zlv
