// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/dialogs.h"

#include <QPageLayout>

#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace zlv {

// Paints the pages on the printer it is given; it may throw.
using PagePainter = std::function<void(QPagedPaintDevice *printer)>;

// "Печать…": the print preview with its print button, on pages of the
// given layout.
struct PrintPreviewQuestion
{
    QPageLayout page;
    PagePainter paint;

    using Answer = Shown;
};

// Shows the preview until it is closed. A failure of the painter closes the
// preview and is thrown from here.
std::optional<Shown> showPrintPreview(QWidget *parent, const PrintPreviewQuestion &question);

} // namespace zlv
