// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class QWidget;

namespace zlv {

// The windows that the main window's commands show beside it.
enum class SecondaryWindow { Editor, About, Replacements };
inline constexpr int SecondaryWindowCount = 3;

// Where the main window gets them: a command asks for its window when it
// shows it, so a window may be built only then.
class SecondaryWindows
{
public:
    virtual ~SecondaryWindows() = default;

    // The window, built first if it does not exist yet; throws when that fails.
    virtual QWidget *window(SecondaryWindow which) = 0;
    // The window if it exists, else nullptr; never builds one.
    virtual QWidget *existing(SecondaryWindow which) const = 0;
};

// Windows that were all built beforehand.
class ExistingWindows final : public SecondaryWindows
{
public:
    ExistingWindows(QWidget *editor, QWidget *about, QWidget *replacements)
        : m_windows {editor, about, replacements}
    { }

    QWidget *window(SecondaryWindow which) override { return existing(which); }
    QWidget *existing(SecondaryWindow which) const override { return m_windows[int(which)]; }

private:
    std::array<QWidget *, SecondaryWindowCount> m_windows;
};

} // namespace zlv
