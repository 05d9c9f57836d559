// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/secondarywindow.h"

#include "ui/common/appicon.h"
#include "ui/common/controlkit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr QSize FrameAllowance {8, 34};

} // namespace

void setUpSecondaryWindow(QWidget *window, const QString &caption, QPoint outerPlace, QSize outerSize)
{
    window->setWindowTitle(caption);
    window->setWindowIcon(programIcon());
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setFont(makeFont(WindowFontFace, WindowFontPixels));
    window->move(outerPlace);
    // QWidget::resize takes the size without the frame, while move above counts the frame in, so
    // only the size is reduced: 697 x 508 outside becomes 689 x 474 inside.
    window->resize(outerSize - FrameAllowance);
}

} // namespace zlv

namespace zlv {

int wholeTitleWidth(const QWidget *window)
{
    QFont font = window->font();
    font.setBold(true);
    // A font set in pixels reports a point size of -1, so the size is asked of QFontInfo, which
    // resolves it.
    font.setPointSizeF(QFontInfo(window->font()).pointSizeF() * 1.2);
    constexpr int IconAndButtons = 4 * 28; // the icon, minimise, maximise and close
    constexpr int Margins = 32;
    // Uses the caption and font as they are now, so set both first; an empty caption gives 112 +
    // 32 = 144.
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + IconAndButtons + Margins;
}

} // namespace zlv
