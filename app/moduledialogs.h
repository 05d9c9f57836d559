// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/calendarexport.h"
#include "ui/common/dialogs.h"
#include "ui/common/services.h"

#include <QString>

#include <functional>
#include <memory>

namespace zlv {

// The dialogs on libraries the main window's first frame does without, each
// in a module of its own (app/modules.h) that WidgetDialogs opens at the
// dialog's first use.

// The import and the sync, on Qt Network and the keyring. One object for the
// whole run: it keeps the program's one network manager.
class ServerDialogs
{
public:
    virtual ~ServerDialogs() = default;
    // Dialogs::askImport; files: the dialogs it browses for a file with.
    virtual std::optional<ScheduleValues> askImport(
        QWidget *parent, const ImportQuestion &question, Dialogs &files)
        = 0;
    // Dialogs::showSync.
    virtual void showSync(QWidget *parent, const SyncQuestion &question) = 0;
};

// Dialogs::showPrintPreview, on Qt PrintSupport.
using PrintPreview = void (*)(QWidget *parent, const QPageLayout &page, const PagePainter &paint);

// How WidgetDialogs gets each of them: the dialogs, or nothing with the
// reason, in Russian, in error. Asked again after a failure.
struct DialogModules
{
    std::function<std::unique_ptr<ServerDialogs>(QString *error)> serverDialogs;
    std::function<PrintPreview(QString *error)> printPreview;
};

// The modules beside the executable.
DialogModules dialogModules();

// The calendar writer of the calendar module beside the executable, opened
// at the first export; a module that cannot be opened fails the export with
// the reason, and the next export tries again.
class ModuleCalendarFiles final : public CalendarFiles
{
public:
    ics::Result write(const QString &path, const ics::Request &request) override;

private:
    ics::CalendarWriter m_write = nullptr;
};

} // namespace zlv
