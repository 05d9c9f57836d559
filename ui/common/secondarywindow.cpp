#include "ui/common/secondarywindow.h"

#include "ui/common/appicon.h"
#include "ui/common/controlkit.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr QSize kFrameAllowance {8, 34};
constexpr int kWindowFontPixels = 11;

} // namespace

void setUpSecondaryWindow(QWidget *window, const QString &caption, QPoint outerPlace, QSize outerSize)
{
    window->setWindowTitle(caption);
    window->setWindowIcon(programIcon());
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setFont(makeFont(u"MS Sans Serif", kWindowFontPixels));
    window->move(outerPlace);
    window->resize(outerSize - kFrameAllowance);
}

} // namespace zlv
