// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/datefield.h"

#include <QCalendarWidget>
#include <QDateEdit>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Creates a date editor as a child of the given parent, with its format and calendar already set
// up.
QDateEdit *createDateField(const QString &name, const QDate &date, QWidget *parent)
{
    auto *field = new QDateEdit(date, parent);
    field->setObjectName(name);
    // Must precede calendarWidget(), which returns null while the pop-up is off.
    field->setCalendarPopup(true);
    field->setDisplayFormat(u"dd.MM.yyyy"_s);
    field->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    return field;
}

} // namespace zlv
