// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgetdialogs.h"

#include "caldav/passwordstore.h"
#include "ui/changes/changesdialogs.h"
#include "ui/common/unsavedtimetable.h"
#include "ui/exportdialog/exportdialog.h"
#include "ui/homework/homeworkdialogs.h"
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
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkAccessManager>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// "2,9 КБ": sizes as Russian speakers write them; Qt's Russian has no units
// of its own and takes the system's locale, often the English one.
QString russianSize(qint64 bytes)
{
    constexpr std::array<QStringView, 5> Units {u"байт", u"КБ", u"МБ", u"ГБ", u"ТБ"};
    double value = double(bytes);
    std::size_t unit = 0;
    // Units.size() bounds the loop, so sizes past the last unit keep growing in ТБ. 3000 bytes
    // divide once, to 2.93, and come out as "2,9 КБ"; 1023 stay in байт.
    while (value >= 1024 && unit + 1 < Units.size()) {
        value /= 1024;
        ++unit;
    }
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Bytes are printed from the whole number, with no decimal place; only divided sizes get one.
    return (unit == 0 ? russian.toString(bytes) : russian.toString(value, 'f', 1)) + u' ' + Units[unit];
}

// The file dialog's list in Russian where Qt's own texts are missing: a
// folder's kind, a file's size and date.
class RussianFileList final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Null when the source is some other model or none; the texts then pass through as they
        // are, as for each role but the displayed one.
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        // QFileSystemModel answers only for its own indexes, so the proxy's index is translated
        // before isDir, size and lastModified see it.
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            // A folder's size cell stays blank.
            return files->isDir(source) ? QString() : russianSize(files->size(source));
        case 2:
            if (files->isDir(source))
                return u"Папка"_s;
            // A file's kind is left to Qt, through the call after the switch.
            break;
        case 3:
            return QLocale(QLocale::Russian, QLocale::Russia)
                .toString(files->lastModified(source), u"dd.MM.yyyy HH:mm"_s);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString runFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title);
    // The dialog owns the proxy as its parent, so both go when this function returns.
    dialog.setProxyModel(new RussianFileList(&dialog));
    dialog.setAcceptMode(mode);
    // AnyFile takes a name with no file behind it, in open mode too, so callers may get a path
    // that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtNameFilter(request.filter));
    // An existing file is returned without a question; asking before it is overwritten falls to
    // the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A bare name is offered in the current folder, not in the last folder
    // some other dialog of the process visited.
    if (!request.initialPath.isEmpty())
        dialog.selectFile(QDir::current().absoluteFilePath(request.initialPath));
    // An empty string is the answer for a cancelled dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString qtNameFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    // Without a bar there is nothing to split, and the filter goes on unchanged.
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
    add<HomeworkQuestion>(&askHomework);
    add<HomeworkListQuestion>(&showHomeworkList);
    add<WelcomeQuestion>(&askWelcome);
    add<UnsavedChangesQuestion>(&askUnsavedChanges);
    add<OpenSavedQuestion>(&askOpenSaved);
    add<RecoveryQuestion>(&askRecovery);
    // Import gets this object as well, for the file dialogs it opens while browsing.
    add<ImportQuestion>([this](QWidget *parent, const ImportQuestion &question) {
        return askImport(parent, question, *this);
    });
    add<SyncQuestion>([this](QWidget *parent, const SyncQuestion &question) {
        // The manager is kept between syncs, while the keyring store and the dialog live for one
        // call.
        if (!m_network)
            m_network = std::make_unique<QNetworkAccessManager>();
        caldav::KeyringPasswordStore keyring;
        SyncDialog dialog(question, *m_network, keyring, parent);
        dialog.exec();
        // The sync has no answer to give, so a Shown value reports just that the dialog ran,
        // whatever exec returned.
        return std::optional(Shown {});
    });
}

// Defined here because unique_ptr needs the complete QNetworkAccessManager to delete it, and the
// header only declares that class.
WidgetDialogs::~WidgetDialogs() = default;

} // namespace zlv
