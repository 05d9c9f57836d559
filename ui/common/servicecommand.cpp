// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/servicecommand.h"

#include "ui/common/errorbox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace zlv {
// Adds menu items whose handlers' exceptions end in the standard error box, and forms the file
// names and status text of exports. The functions keep no state; what they need comes from the
// context or the arguments.
QAction *addCommandItem(const CommandContext &context, QMenu *menu, const char16_t *name,
    const char16_t *text, std::function<void()> handler)
{
    QAction *action = menu->addAction(QString::fromUtf16(text));
    action->setObjectName(QString::fromUtf16(name));
    connectHandler(context.services, context.window, action, &QAction::triggered, std::move(handler));
    return action;
}

void tellSaved(const CommandContext &context, const QString &what, const QString &path)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (context.tellStatus)
        context.tellStatus(what + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString offeredExportName(const QString &scheduleFile, const QString &extension)
{
    // Only the last suffix is replaced: "a.b.zlv" with "ics" gives "a.b.ics".
    return QFileInfo(scheduleFile).completeBaseName() + u'.' + extension;
}

QString withExtension(const QString &path, const QString &extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + extension : path;
}

} // namespace zlv
