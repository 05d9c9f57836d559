// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/dialogs.h"

namespace zlv {

// Qt's print preview with its print button, on pages of the given layout,
// painted by paint. A failure of the painter closes the preview and is
// thrown from here once its loop is left.
void showPrintPreview(QWidget *parent, const QPageLayout &page, const PagePainter &paint);

} // namespace zlv
