// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' print preview, on Qt PrintSupport: what the window module
// opens at the first "Печать…".

#include "app/moduledialogs.h"
#include "app/modules.h"
#include "ui/printpreview/printpreview.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT void zlvPrintPreview(
    QWidget *parent, const QPageLayout &page, const zlv::PagePainter &paint)
{
    static_assert(std::is_same_v<decltype(&zlvPrintPreview), zlv::PrintPreview>);
    zlv::showPrintPreview(parent, page, paint);
}
