// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/notifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QIcon>
#include <QMetaObject>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace {

// The "image-data" hint: raw RGBA rows, as the desktop notification protocol lays them out.
struct NotificationImage
{
    QImage image;
};

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &icon)
{
    const QImage rgba = icon.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &)
{
    // Only ever sent.
    return argument;
}

const QString Service = u"org.freedesktop.Notifications"_s;
const QString Path = u"/org/freedesktop/Notifications"_s;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(Service, Path, Service, method);
}

// Nobody answered in time: the service may still be working on the call.
bool isSlowAnswer(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout
        || error.type() == QDBusError::TimedOut;
}

// Without an address and without the user's bus socket there is no session
// bus, and asking the bus library for one would start a bus of its own.
bool sessionBusMayExist()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s);
}

} // namespace

namespace zlv {

Q_LOGGING_CATEGORY(remindersLog, "zelovarika.reminders", QtWarningMsg)

FreedesktopNotifier::FreedesktopNotifier(QIcon icon, QObject *parent)
    : QObject(parent)
    , m_icon(std::move(icon))
{ }

void FreedesktopNotifier::tell(const Delivered &delivered, bool shown)
{
    // Always from the event loop, never inside notify().
    QMetaObject::invokeMethod(
        this, [delivered, shown] { delivered(shown); }, Qt::QueuedConnection);
}

void FreedesktopNotifier::notify(const DesktopNotification &notification, Delivered delivered)
{
    if (!sessionBusMayExist() || !QDBusConnection::sessionBus().isConnected()) {
        qCDebug(remindersLog) << "no session bus for" << notification.summary;
        tell(delivered, false);
        return;
    }
    if (m_bodyMarkup) {
        send(notification, delivered);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call(u"GetCapabilities"_s), ReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notification, delivered, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        if (reply.isError() && !isSlowAnswer(reply.error())) {
            qCDebug(remindersLog) << "no notification service:" << reply.error().message();
            delivered(false);
            return;
        }
        // A slow service is asked again next time; this once the body goes as typed.
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(u"body-markup"_s);
        send(notification, delivered);
    });
}

void FreedesktopNotifier::send(const DesktopNotification &notification, const Delivered &delivered)
{
    const QString iconName = QString::fromUtf16(IconName);
    QVariantMap hints {{u"desktop-entry"_s, iconName}};
    if (!m_icon.isNull() && !QIcon::hasThemeIcon(iconName)) {
        static const QMetaType registered = qDBusRegisterMetaType<NotificationImage>();
        Q_UNUSED(registered)
        hints.insert(
            u"image-data"_s, QVariant::fromValue(NotificationImage {m_icon.pixmap(IconSize).toImage()}));
    }
    // A service that reads markup in the body would take "<b>" for bold.
    const QString body = m_bodyMarkup.value_or(false) ? notification.body.toHtmlEscaped() : notification.body;

    QDBusMessage message = call(u"Notify"_s);
    message << QString::fromUtf16(AppName) << 0u << iconName << notification.summary << body << QStringList()
            << hints << -1;
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, ReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [delivered, watcher] {
        watcher->deleteLater();
        if (watcher->isError())
            qCDebug(remindersLog) << "the service answered" << watcher->error().message();
        delivered(!watcher->isError() || isSlowAnswer(watcher->error()));
    });
}

} // namespace zlv
