// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/controls.h"
#include "support/fakes.h"
#include "ui/editor/editorwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QTest>

namespace zlv::test {

inline QString text(const QWidget &form, const QString &name)
{
    if (auto *combo = form.findChild<QComboBox *>(name))
        return combo->currentText();
    return child<QLineEdit>(&form, name)->text();
}

// Types into a field as the program would see it: an edit's text or a combo's
// typed text.
inline void setText(const QWidget &form, const QString &name, const QString &value)
{
    if (auto *combo = form.findChild<QComboBox *>(name))
        combo->setEditText(value);
    else
        child<QLineEdit>(&form, name)->setText(value);
}

// Saves with the Save button into the sandbox and returns the bytes.
inline QByteArray saveTo(TForm2 &form, Sandbox &box, const QString &name)
{
    box.dialogs.saveAnswers.enqueue(box.path(name));
    click(&form, QStringLiteral("Button1"));
    return box.read(name);
}

inline void loadFrom(TForm2 &form, Sandbox &box, const QString &name)
{
    box.dialogs.openAnswers.enqueue(box.path(name));
    click(&form, QStringLiteral("Button2"));
}

// Every field, combo position and box state by name, to see what an action touched.
inline QMap<QString, QString> snapshot(const QWidget &form)
{
    QMap<QString, QString> state;
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        if (!edit->objectName().isEmpty())
            state[edit->objectName()] = edit->text();
    for (const QComboBox *combo : form.findChildren<QComboBox *>())
        state[combo->objectName()] = combo->currentText() + u'#' + QString::number(combo->currentIndex());
    for (const QCheckBox *box : form.findChildren<QCheckBox *>())
        state[box->objectName()] = box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    return state;
}

// The lines of a file whose every line ends with CR LF, without their ends.
inline QList<QByteArray> lines(const QByteArray &file)
{
    QList<QByteArray> result = file.split('\n');
    result.removeLast(); // what follows the last line end
    for (QByteArray &line : result)
        line.chop(1);
    return result;
}

} // namespace zlv::test
