// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace zlv {

// A check box and a radio button that take a click anywhere in their place,
// as the layout's controls do. The style alone answers only over the box and
// the caption's text, which leaves the right part of a fixed place dead.
class WholeCheckBox final : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override;
};

class WholeRadioButton final : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override;
};

} // namespace zlv
