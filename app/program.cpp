#include "app/program.h"

#include "platform/fonts.h"
#include "ui/common/appicon.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

Program::ApplicationSetUp::ApplicationSetUp()
{
    QApplication::setApplicationName(u"zelovarika"_s);
    QApplication::setWindowIcon(programIcon());
    installFontSubstitutes();
}

Program::Program()
{
    m_main.setSecondaryWindows(&m_editor, &m_about, &m_replacements);
}

} // namespace zlv
