#include "support/controls.h"

#include <QAction>
#include <QTest>

namespace zlv::test {

void failMissingControl(const QWidget *window, const QString &name, const char *type)
{
    const QByteArray message = "no " + QByteArray(type) + ' ' + name.toUtf8() + " in "
        + window->objectName().toUtf8() + ' ' + window->metaObject()->className();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

void click(const QWidget *window, const QString &name)
{
    click(child<QWidget>(window, name));
}

void trigger(const QWidget *window, const QString &name)
{
    child<QAction>(window, name)->trigger();
}

} // namespace zlv::test
