#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <type_traits>

// Finding and working a window's controls by their names, as a user or a
// screen reader meets them.
namespace zlv::test {

// Records the failure of the running test: no control of that name and type.
void failMissingControl(const QWidget *window, const QString &name, const char *type);

// The control of that name and type below window. A missing one fails the
// running test, not the whole program, and the test goes on with a stand-in:
// a new nameless child of window, so that no step touches a null pointer.
template<typename T> T *child(const QWidget *window, const QString &name)
{
    static_assert(std::is_constructible_v<T, QWidget *> || std::is_constructible_v<T, QObject *>,
        "look the control up as a type that can stand in for it, built from a parent alone");
    if (T *found = window->findChild<T *>(name))
        return found;
    failMissingControl(window, name, T::staticMetaObject.className());
    auto *owner = const_cast<QWidget *>(window);
    if constexpr (std::is_constructible_v<T, QWidget *>)
        return new T(owner);
    else
        return new T(static_cast<QObject *>(owner));
}

// A left click on the control of that name, or on the control itself.
void click(QWidget *control);
void click(const QWidget *window, const QString &name);

// The texts of the items of the list of that name, in order.
QStringList listTexts(const QWidget *window, const QString &list);

// The text of a panel of the status bar of that name.
QString statusText(const QWidget *window, const QString &bar, int panel);

// Triggers the menu item of that name, as a click on it does; an item hidden
// or disabled fails the test, as a user could not choose it.
void trigger(const QWidget *window, const QString &name);

// A tick of the timer of that name.
void timeout(const QWidget *window, const QString &timer);

} // namespace zlv::test
