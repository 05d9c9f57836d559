// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/moduledialogs.h"
#include "ui/common/dialogs.h"

#include <memory>

namespace zlv {

// The program's own dialogs and message boxes: Qt's file dialogs and boxes
// and the program's dialog windows. The import, the sync and the print
// preview come from their modules, each opened at its first use; a module
// that cannot be opened fails the command with the reason (UserError).
class WidgetDialogs final : public Dialogs
{
public:
    explicit WidgetDialogs(DialogModules modules);
    ~WidgetDialogs() override;

    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    void showError(QWidget *parent, const QString &caption, const QString &text) override;
    std::optional<int> lessonLength(QWidget *parent, int minutes) override;
    void showWarning(QWidget *parent, const QString &caption, const QString &text) override;
    std::optional<ExportRequest> askExport(QWidget *parent, const ExportQuestion &question) override;
    std::optional<WeekAnchor> askWeekAnchor(
        QWidget *parent, const WeekAnchor &current, const QDate &today) override;
    std::optional<QList<StoredReplacement>> editReplacements(
        QWidget *parent, const ReplacementsQuestion &question) override;
    std::optional<TermDates> askTermDates(
        QWidget *parent, const TermDates &current, const QDate &today) override;
    std::optional<ScheduleValues> askImport(QWidget *parent, const ImportQuestion &question) override;
    void showSync(QWidget *parent, const SyncQuestion &question) override;
    void showPrintPreview(QWidget *parent, const QPageLayout &page, const PagePainter &paint) override;

private:
    ServerDialogs &serverDialogs();

    DialogModules m_modules;
    std::unique_ptr<ServerDialogs> m_server;
    PrintPreview m_preview = nullptr;
};

// "Name|*.a;*.b" as a Qt name filter, "Name (*.a *.b)".
QString qtNameFilter(const QString &filter);

} // namespace zlv
