// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buildinfo.h"

#include <QIcon>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace zlv {

// "zelovarika.reminders": which reminders fell due and where each went
// (QT_LOGGING_RULES="zelovarika.*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(remindersLog)

// A desktop notification; both texts are plain text, shown as typed.
struct DesktopNotification
{
    QString summary;
    QString body;
};

// The desktop's notification service; tests answer it instead.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // Told later, from the event loop: false when the desktop is known to
    // have no notification service (no session bus, nobody owns the
    // service's name, or the call failed), true otherwise. A service slow to
    // answer counts as having taken the notification, so that it is never
    // shown twice.
    using Delivered = std::function<void(bool shown)>;

    // Returns at once, without waiting for the desktop.
    virtual void notify(const DesktopNotification &notification, Delivered delivered) = 0;
};

// The freedesktop notification service (org.freedesktop.Notifications) on
// the session bus. Nothing touches the bus before the first notification;
// every call is asynchronous with a short timeout. A missing service gives
// "not shown"; one that has not answered by the timeout has the
// notification, as far as anyone can tell.
class FreedesktopNotifier final : public QObject, public Notifier
{
    Q_OBJECT

public:
    static constexpr int ReplyTimeoutMs = 3000;
    static constexpr int IconSize = 64;
    static constexpr const char16_t *AppName = buildinfo::Title;
    static constexpr const char16_t *IconName = buildinfo::AppId; // the desktop entry's

    // The icon's picture goes along when the icon theme has no program icon,
    // as when the program runs from where it was built.
    explicit FreedesktopNotifier(QIcon icon = {}, QObject *parent = nullptr);

    void notify(const DesktopNotification &notification, Delivered delivered) override;

private:
    void send(const DesktopNotification &notification, const Delivered &delivered);
    void tell(const Delivered &delivered, bool shown);

    QIcon m_icon;
    std::optional<bool> m_bodyMarkup; // asked of the service until it answers
};

} // namespace zlv
