#include "app/windowsondemand.h"

#include "app/afterfirstframe.h"
#include "ui/common/errorbox.h"

#include <QWidget>

#include <algorithm>

namespace zlv {

WindowsOnDemand::WindowsOnDemand(
    const Services &services, QWidget *mainWindow, std::array<Builder, SecondaryWindowCount> builders)
    : m_services(services)
    , m_mainWindow(mainWindow)
    , m_builders(std::move(builders))
{ }

WindowsOnDemand::~WindowsOnDemand() = default;

QWidget *WindowsOnDemand::window(SecondaryWindow which)
{
    const int index = int(which);
    return m_windows[index] ? m_windows[index].get() : build(index);
}

QWidget *WindowsOnDemand::existing(SecondaryWindow which) const
{
    return m_windows[int(which)].get();
}

void WindowsOnDemand::buildAfterFirstFrame()
{
    afterFirstFrame(m_mainWindow, this, [this] { buildNextInTurn(); });
}

void WindowsOnDemand::buildNextInTurn()
{
    while (m_nextInTurn < SecondaryWindowCount && m_windows[m_nextInTurn])
        ++m_nextInTurn; // a command has built it already
    if (m_nextInTurn == SecondaryWindowCount)
        return;
    runHandler(m_services, m_mainWindow, [this] { build(m_nextInTurn); });
    ++m_nextInTurn;
    if (m_nextInTurn < SecondaryWindowCount)
        QMetaObject::invokeMethod(this, &WindowsOnDemand::buildNextInTurn, Qt::QueuedConnection);
}

QWidget *WindowsOnDemand::build(int index)
{
    m_windows[index] = m_builders[index]();
    if (std::all_of(m_windows.begin(), m_windows.end(), [](const auto &w) { return bool(w); }))
        emit allBuilt();
    return m_windows[index].get();
}

} // namespace zlv
