// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <array>

class QLabel;
class QObject;
class QWidget;

namespace zlv {

// The title "ZELOVARIKA" as ten labels that follow the pointer: the letter
// under it grows and turns bright green, its neighbours less the further
// they are.
class TitleLetters final
{
public:
    static constexpr int Count = 10;

    // Builds the letters as children of the window's client area.
    explicit TitleLetters(QWidget *client);

    // The letter's place in the title, -1 for a control that is no letter.
    int indexOf(const QObject *control) const;
    QLabel *letter(int index) const { return m_labels[index]; }

    // The pointer is over a letter: the wave around it.
    void pointerOver(int index);
    // The pointer is elsewhere: every letter at rest.
    void rest();

private:
    static constexpr int LookCount = 7;
    void setLook(int letter, int look);

    std::array<QLabel *, Count> m_labels {};
    std::array<int, Count> m_look {}; // row of the looks table shown
    // Each letter's size in each look, measured the first time it is shown.
    std::array<std::array<QSize, LookCount>, Count> m_sizes {};
};

} // namespace zlv
