// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/afterfirstframe.h"
#include "buildinfo.h"
#include "language/russian.h"
#include "platform/fonts.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/appicon.h"
#include "ui/common/errorbox.h"
#include "ui/common/windowstyle.h"
#include "ui/editor/editorwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

void Program::beforeApplication()
{
    // The clock repaints a few pixels once a second. Through X11's shared
    // memory Qt waits for the server's answer before each repaint, which
    // wakes the program three times a second instead of once; plain
    // requests cost nothing at that size. A user's own choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

Program::ApplicationSetUp::ApplicationSetUp()
{
    QApplication::setApplicationName(QString::fromUtf16(buildinfo::ExecutableName));
    // Lets a desktop match the windows to the program's menu entry.
    QGuiApplication::setDesktopFileName(QString::fromUtf16(buildinfo::AppId));
    QApplication::setWindowIcon(programIcon());
    useRussian();
    installFontSubstitutes();
    useWindowStyle();
}

Program::Program(bool minimized)
    : m_notifier(programIcon())
    , m_secondary({[this] { return std::make_unique<TForm2>(m_services); },
          [this] { return std::make_unique<TForm3>(m_services); },
          [this] { return std::make_unique<TForm4>(m_services); }})
{
    m_main.setSecondaryWindows(&m_secondary);
    // The large icon sizes go to the window system once the window is on the
    // screen.
    afterFirstFrame(&m_main, &m_main, [this] { m_main.setWindowIcon(programIcon()); });
    // The session's end asks no question: the editor's unsaved work goes to
    // its recovery file, offered at the next start.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &m_main,
        [this] { runHandler(m_services, &m_main, [this] { m_main.sessionEnding(); }); });
    // Asked to end by the system instead: the same, then the program ends.
    QObject::connect(&m_termination, &TerminationWatch::requested, &m_main, [this] {
        runHandler(m_services, &m_main, [this] { m_main.sessionEnding(); });
        QCoreApplication::quit();
    });
    if (minimized)
        m_main.startInTray();
    else
        m_main.show();
    // The welcome or the recovery file's question over the window, once it is shown.
    QTimer::singleShot(
        0, &m_main, [this] { runHandler(m_services, &m_main, [this] { m_main.greetStudent(); }); });
}

} // namespace zlv
