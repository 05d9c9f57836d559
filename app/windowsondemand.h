#pragma once

#include "ui/main/secondarywindows.h"

#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace zlv {

// The editor, the About window and the replacements dialog, each built when
// a command first asks for it, so that a student who never opens one never
// pays for it. Once built, a window lives as long as this object, hidden
// until shown, and keeps its contents. A failure while building one goes to
// the command that asked (its handler shows the standard error box); the
// next request for that window tries again.
class WindowsOnDemand final : public SecondaryWindows
{
public:
    using Builder = std::function<std::unique_ptr<QWidget>()>;

    // The builders in the order of SecondaryWindow.
    explicit WindowsOnDemand(std::array<Builder, SecondaryWindowCount> builders);
    ~WindowsOnDemand() override;

    QWidget *window(SecondaryWindow which) override;
    QWidget *existing(SecondaryWindow which) const override;

private:
    std::array<Builder, SecondaryWindowCount> m_builders;
    std::array<std::unique_ptr<QWidget>, SecondaryWindowCount> m_windows;
};

} // namespace zlv
