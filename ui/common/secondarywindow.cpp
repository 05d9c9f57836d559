#include "ui/common/secondarywindow.h"

#include "ui/common/appicon.h"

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
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(kWindowFontPixels);
    window->setFont(font);
    window->move(outerPlace);
    window->resize(outerSize - kFrameAllowance);
}

} // namespace zlv
