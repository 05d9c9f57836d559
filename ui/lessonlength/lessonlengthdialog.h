// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

class QSpinBox;

namespace zlv {

// "Длительность занятия…", opened on the stored length: the minutes chosen.
struct LessonLengthQuestion
{
    int minutes = 0;

    using Answer = int;
};

// "Длительность занятия…": how many minutes a lesson lasts, within the
// limits the settings keep.
class LessonLengthDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit LessonLengthDialog(int minutes, QWidget *parent = nullptr);

    int minutes() const;

    // The chosen length, or nothing when the user cancels.
    static std::optional<int> ask(QWidget *parent, const LessonLengthQuestion &question);

private:
    QSpinBox *m_minutes = nullptr;
};

} // namespace zlv
