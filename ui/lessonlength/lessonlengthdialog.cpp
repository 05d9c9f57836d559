// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lessonlength/lessonlengthdialog.h"

#include "model/schedule.h"
#include "ui/common/controlkit.h"
#include "ui/common/secondarywindow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

LessonLengthDialog::LessonLengthDialog(int minutes, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"LessonLengthDialog"_s);
    setWindowTitle(u"Длительность занятия"_s);

    m_minutes = new QSpinBox(this);
    m_minutes->setObjectName(u"LessonLengthEdit"_s);
    // The range must precede setValue: a new spin box allows 0 to 99 and would clamp a larger
    // length to 99. A stored length outside the limits is moved to the nearer one.
    m_minutes->setRange(MinLessonMinutes, MaxLessonMinutes);
    // A number typed past a limit becomes the limit, not the old value.
    m_minutes->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_minutes->setValue(minutes);
    // With the number selected, the first digit typed replaces it instead of being added to it.
    m_minutes->selectAll();

    QDialogButtonBox *buttons = makeOkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(u"Занятие длится, минут:"_s, m_minutes);
    form->addRow(buttons);
    // Wide enough for the title bar to show "Длительность занятия" whole.
    form->addItem(new QSpacerItem(wholeTitleWidth(this), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // The dialog keeps to the size its layout asks for and cannot be resized, so the spacer's
    // width above is what holds the title's room.
    form->setSizeConstraint(QLayout::SetFixedSize);
}

int LessonLengthDialog::minutes() const
{
    return m_minutes->value();
}

// Blocks until the dialog closes; the minutes are copied out before the dialog on the stack is
// destroyed.
std::optional<int> LessonLengthDialog::ask(QWidget *parent, const LessonLengthQuestion &question)
{
    LessonLengthDialog dialog(question.minutes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.minutes();
}

} // namespace zlv
