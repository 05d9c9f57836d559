// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/lesson.h"
#include "ui/common/services.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zlv {

// What the "Сервис" commands changed that the main window's view follows,
// and what the window tells them back.
class ServiceEvents final : public QObject
{
    Q_OBJECT

signals:
    // The week type rule changed: Today works the week out again.
    void weekRuleChanged();
    // Another schedule file is the default one: the window reads it at once,
    // as "Перезагрузить расписание" does.
    void scheduleFileChosen();
    // The term, its replacements or whether they count changed: Today again.
    void termChanged();
    void lessonLengthChanged();
    void reminderChanged();
    // The stored reminder choice, as the window's minute check read it.
    void reminderMinutesRead(int minutes);
};

// What a "Сервис" command is given by the main window.
struct CommandContext
{
    Services services;
    QWidget *window = nullptr; // what its dialogs and boxes belong to
    // Says for a while in the status bar where an export went.
    std::function<void(const QString &message)> tellStatus;
    ServiceEvents *events = nullptr;
};

// One feature's items of the "Сервис" menu. Each lives in its feature's
// folder with its question and dialog; the menu's table lists them.
class ServiceCommand
{
public:
    virtual ~ServiceCommand() = default;
    virtual void addTo(QMenu *menu) = 0;
};

// An item named name whose handler runs through the standard error box.
QAction *addCommandItem(const CommandContext &context, QMenu *menu, const char16_t *name,
    const char16_t *text, std::function<void()> handler);

// Says in the status bar, for a while, where an export went.
void tellSaved(const CommandContext &context, const QString &what, const QString &path);

// The name offered for an export: the schedule file's, with the export's
// extension, in the current folder.
QString offeredExportName(const QString &scheduleFile, const QString &extension);

// A name typed without any extension gets the export's, so that calendar
// programs and viewers recognise the file.
QString withExtension(const QString &path, const QString &extension);

} // namespace zlv
