// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/servicecommand.h"

#include <QObject>

#include <memory>
#include <vector>

class QMenu;

namespace zlv {

// "Сервис": the commands added to the original program, one feature each,
// built into the menu in the order of their table. What changes the main
// window's view is told through events().
class ServiceMenu final : public QObject
{
    Q_OBJECT

public:
    // context.events is the menu's own; the rest the window gives.
    ServiceMenu(CommandContext context, QMenu *menu);
    ~ServiceMenu() override;

    ServiceEvents &events() { return m_events; }
    // What the commands are given, for the window's own menus of a lesson.
    const CommandContext &context() const { return m_context; }

private:
    ServiceEvents m_events;
    CommandContext m_context;
    std::vector<std::unique_ptr<ServiceCommand>> m_commands;
};

// "Напоминать о занятиях": no reminder, or so many minutes before each lesson;
// the marks follow the stored choice.
class RemindCommand final : public ServiceCommand
{
public:
    explicit RemindCommand(const CommandContext &context);

    void addTo(QMenu *menu) override;
    void RemindClick(int minutes);

private:
    void setMarks(int minutes);

    CommandContext m_context;
    std::vector<QAction *> m_items;
    int m_marked = 0;
};

// "Запускать при входе в систему": the session's autostart entry; its mark
// follows the entry on disk.
class AutostartCommand final : public ServiceCommand
{
public:
    explicit AutostartCommand(const CommandContext &context)
        : m_context(context)
    { }

    void addTo(QMenu *menu) override;
    void AutostartClick();

private:
    CommandContext m_context;
    QAction *m_item = nullptr;
};

} // namespace zlv
