#include "components/timesource.h"
#include "platform/fonts.h"
#include "storage/settingslocation.h"
#include "ui/about/aboutwindow.h"
#include "ui/common/appicon.h"
#include "ui/common/dialogs.h"
#include "ui/editor/editorwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/replacements/replacementsdialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelovarika"));
    QApplication::setWindowIcon(zlv::programIcon());
    zlv::installFontSubstitutes();

    const zlv::SystemTimeSource time;
    const zlv::ExecutableSettingsLocation settings;
    zlv::WidgetDialogs dialogs;
    const zlv::Services services {&time, &settings, &dialogs};

    // The main window comes first and runs its start-up while it is built;
    // the others wait hidden until its commands show them.
    zlv::TForm1 main(services);
    zlv::TForm2 editor(services);
    zlv::TForm3 about(services);
    zlv::TForm4 replacements(services);
    main.setSecondaryWindows(&editor, &about, &replacements);
    main.show();
    return QApplication::exec();
}
