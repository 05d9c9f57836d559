/*
 * Builds a secondary window on the first window() call for it and keeps it for later calls;
 * existing() only looks and gives null until then.
 */
#include "app/windowsondemand.h"

#include <QWidget>

namespace zlv {

WindowsOnDemand::WindowsOnDemand(std::array<Builder, SecondaryWindowCount> builders)
    : m_builders(std::move(builders))
{ }

WindowsOnDemand::~WindowsOnDemand() = default;

QWidget *WindowsOnDemand::window(SecondaryWindow which)
{
    auto &window = m_windows[int(which)];
    if (!window)
        window = m_builders[int(which)]();
    // The array keeps ownership, so callers must not delete the window.
    return window.get();
}

QWidget *WindowsOnDemand::existing(SecondaryWindow which) const
{
    return m_windows[int(which)].get();
}

} // namespace zlv
