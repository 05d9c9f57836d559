#include "app/program.h"

#include "platform/fonts.h"
#include "ui/common/appicon.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

Program::ApplicationSetUp::ApplicationSetUp()
{
    QApplication::setApplicationName(u"zelovarika"_s);
    // Lets a desktop match the windows to the program's menu entry.
    QGuiApplication::setDesktopFileName(u"io.github.zelovarika.Zelovarika"_s);
    QApplication::setWindowIcon(programIcon());
    installFontSubstitutes();
}

Program::Program()
    : m_notifier(programIcon())
{
    m_main.setSecondaryWindows(&m_editor, &m_about, &m_replacements);
}

} // namespace zlv
