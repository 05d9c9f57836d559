// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QWidget;

namespace zlv {

// A date field "dd.MM.yyyy" with a calendar pop-up whose weeks begin on
// Monday, as the program's weeks do.
QDateEdit *createDateField(const QString &name, const QDate &date, QWidget *parent);

} // namespace zlv
