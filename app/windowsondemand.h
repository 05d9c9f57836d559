#pragma once

#include "ui/common/services.h"
#include "ui/main/secondarywindows.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace zlv {

// The editor, the About window and the replacements dialog, built when first
// asked for, or in turn after the main window's first frame so that a user
// sees that window sooner: one window per turn of the event loop in that
// order, so that no step holds the loop long. A command that asks for a
// window before its turn gets it built at once. Once built, a window lives as long as this
// object, hidden until shown, and keeps its contents. A failure while
// building one is shown in the standard error box; the next request for
// that window tries again.
class WindowsOnDemand final : public QObject, public SecondaryWindows
{
    Q_OBJECT

public:
    using Builder = std::function<std::unique_ptr<QWidget>()>;

    // The builders in the order of SecondaryWindow.
    WindowsOnDemand(
        const Services &services, QWidget *mainWindow, std::array<Builder, SecondaryWindowCount> builders);
    ~WindowsOnDemand() override;

    // Builds those not built yet in turn once the main window has shown its
    // first frame (it may be shown later or have been shown already).
    void buildAfterFirstFrame();

    QWidget *window(SecondaryWindow which) override;
    QWidget *existing(SecondaryWindow which) const override;

signals:
    // Every window exists now.
    void allBuilt();

private:
    void buildNextInTurn();
    QWidget *build(int index);

    Services m_services;
    QWidget *m_mainWindow;
    std::array<Builder, SecondaryWindowCount> m_builders;
    std::array<std::unique_ptr<QWidget>, SecondaryWindowCount> m_windows;
    int m_nextInTurn = 0;
};

} // namespace zlv
