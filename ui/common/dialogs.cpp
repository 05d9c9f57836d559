/*
 * Answers file questions, errors and the lesson length with modal Qt dialogs. Opening and saving
 * share runFileDialog() and differ only in the accept mode; it passes the request's filter through
 * qtNameFilter() first. Each call blocks until the user closes the dialog, and a cancelled file
 * dialog gives an empty text.
 */
#include "ui/common/dialogs.h"

#include "ui/lessonlength/lessonlengthdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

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
    // The check for an empty selection also protects constFirst() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString qtNameFilter(const QString &filter)
{
    // Only the first bar splits name from patterns: "Images|*.png;*.jpg" becomes "Images (*.png
    // *.jpg)". A filter without a bar is returned unchanged.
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

std::optional<int> WidgetDialogs::lessonLength(QWidget *parent, int minutes)
{
    return LessonLengthDialog::ask(parent, minutes);
}

} // namespace zlv
