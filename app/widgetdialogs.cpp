// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgetdialogs.h"

#include "caldav/passwordstore.h"
#include "ui/changes/changesdialogs.h"
#include "ui/common/unsavedtimetable.h"
#include "ui/exportdialog/exportdialog.h"
#include "ui/importdialog/importdialog.h"
#include "ui/lessonlength/lessonlengthdialog.h"
#include "ui/paritydialog/paritydialog.h"
#include "ui/printpreview/printpreview.h"
#include "ui/replacements/replacementseditor.h"
#include "ui/syncdialog/syncdialog.h"
#include "ui/termdialog/termdialog.h"
#include "ui/welcome/welcomedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

QString runFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtNameFilter(request.filter));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A bare name is offered in the current folder, not in the last folder
    // some other dialog of the process visited.
    if (!request.initialPath.isEmpty())
        dialog.selectFile(QDir::current().absoluteFilePath(request.initialPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString qtNameFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    QString patterns = filter.mid(bar + 1);
    patterns.replace(u';', u' ');
    return filter.left(bar) + u" ("_s + patterns + u')';
}

QString WidgetDialogs::openFileName(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString WidgetDialogs::saveFileName(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

void WidgetDialogs::showError(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetDialogs::showWarning(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

WidgetDialogs::WidgetDialogs()
{
    add<ExportQuestion>(&askExport);
    add<PrintPreviewQuestion>(&showPrintPreview);
    add<WeekTypeQuestion>(&askWeekType);
    add<ReplacementsQuestion>(&askReplacements);
    add<TermQuestion>(&askTermDates);
    add<LessonLengthQuestion>(&LessonLengthDialog::ask);
    add<RoomQuestion>(&askRoom);
    add<MoveQuestion>(&askMove);
    add<ExtraLessonQuestion>(&askExtraLesson);
    add<ChangesQuestion>(&askChanges);
    add<WelcomeQuestion>(&askWelcome);
    add<UnsavedChangesQuestion>(&askUnsavedChanges);
    add<OpenSavedQuestion>(&askOpenSaved);
    add<RecoveryQuestion>(&askRecovery);
    add<ImportQuestion>([this](QWidget *parent, const ImportQuestion &question) {
        return askImport(parent, question, *this);
    });
    add<SyncQuestion>([this](QWidget *parent, const SyncQuestion &question) {
        if (!m_network)
            m_network = std::make_unique<QNetworkAccessManager>();
        caldav::KeyringPasswordStore keyring;
        SyncDialog dialog(question, *m_network, keyring, parent);
        dialog.exec();
        return std::optional(Shown {});
    });
}

WidgetDialogs::~WidgetDialogs() = default;

} // namespace zlv
