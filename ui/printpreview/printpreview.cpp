// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printpreview/printpreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>

namespace zlv {

std::optional<Shown> showPrintPreview(QWidget *parent, const PrintPreviewQuestion &question)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(question.page);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview paints from inside its own event loop, which a failure must
    // not cross: it closes the preview and is thrown once the loop is left.
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (failure)
            return;
        try {
            question.paint(target);
        } catch (...) {
            failure = std::current_exception();
            // The first paint comes while the preview is being shown, before
            // its loop runs: the loop is left once it has started.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
    return Shown {};
}

} // namespace zlv
