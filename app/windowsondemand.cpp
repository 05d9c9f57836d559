#include "app/windowsondemand.h"

#include "ui/common/errorbox.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zlv {

WindowsOnDemand::WindowsOnDemand(
    const Services &services, QWidget *mainWindow, std::array<Builder, SecondaryWindowCount> builders)
    : m_services(services)
    , m_mainWindow(mainWindow)
    , m_builders(std::move(builders))
{
    // The native window exists only once the main window is shown.
    if (m_mainWindow->windowHandle())
        watchFirstFrame();
    else
        m_mainWindow->installEventFilter(this);
}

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

void WindowsOnDemand::watchFirstFrame()
{
    m_mainWindow->removeEventFilter(this);
    m_mainWindow->windowHandle()->installEventFilter(this);
}

bool WindowsOnDemand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow) {
        if (event->type() == QEvent::Show && m_mainWindow->windowHandle())
            watchFirstFrame();
    } else if (event->type() == QEvent::Expose && !m_turnsStarted
        && m_mainWindow->windowHandle()->isExposed()) {
        // The expose paints the window and puts it on the screen after this
        // filter has let it through; a queued step runs once that is done.
        m_turnsStarted = true;
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &WindowsOnDemand::buildNextInTurn, Qt::QueuedConnection);
    }
    return false;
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
