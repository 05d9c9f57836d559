// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/dialogs.h"

#include <memory>

class QNetworkAccessManager;

namespace zlv {

// The program's own dialogs and message boxes: Qt's file dialogs and boxes
// and the program's dialog windows.
class WidgetDialogs final : public Dialogs
{
public:
    WidgetDialogs();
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
    // The program's one network manager, made at the first sync.
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// "Name|*.a;*.b" as a Qt name filter, "Name (*.a *.b)".
QString qtNameFilter(const QString &filter);

} // namespace zlv
