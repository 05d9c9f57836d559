// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/textfit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace zlv {

QStringList fitLines(const QString &text, const QFont &font, QPaintDevice *device, qreal width, int maxLines)
{
    QStringList lines;
    const QString simple = text.simplified();
    if (simple.isEmpty() || maxLines < 1 || width <= 0)
        return lines;

    QTextLayout layout(simple, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
        lines << simple.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();

    if (lines.size() > maxLines) {
        const QFontMetricsF metrics(font, device);
        lines = lines.mid(0, maxLines);
        lines.last() = metrics.elidedText(simple.mid(starts[maxLines - 1]), Qt::ElideRight, width);
    }
    return lines;
}

} // namespace zlv
