// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/textfit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <optional>

namespace zlv {
namespace {

// Qt measures a word that has no break in it to its end for every line it
// wraps (a long imported summary took minutes), so a long text is laid out
// a part at a time: a part several lines longer than what is shown, grown
// until the lines shown end well before the part does. A line that ends that
// far from the cut wraps as it does in the whole text; shorter texts, every
// real subject and room, are laid out whole as they always were.
constexpr qsizetype FirstPart = 4096;
constexpr qsizetype PartGrowth = 4;
// Line breaking and shaping look a few characters past a line's end.
constexpr qsizetype CutMargin = 64;

struct Wrapped
{
    QStringList lines;
    qsizetype lastStart = 0; // where the last line shown starts
    bool more = false; // text is left after the lines shown
};

// The first maxLines lines of part, and whether more follows; nothing when
// part is cut from a longer text too close to the lines wanted to tell.
std::optional<Wrapped> wrap(
    const QString &part, bool cut, const QFont &font, QPaintDevice *device, qreal width, int maxLines)
{
    QTextLayout layout(part, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    Wrapped wrapped;
    qsizetype end = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (wrapped.lines.size() == maxLines) {
            wrapped.more = true;
            break;
        }
        wrapped.lastStart = line.textStart();
        end = line.textStart() + line.textLength();
        wrapped.lines << part.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (!cut)
        return wrapped;
    if (end > part.size() - CutMargin)
        return std::nullopt;
    wrapped.more = true; // the whole text goes on past the cut
    return wrapped;
}

} // namespace

QStringList fitLines(const QString &text, const QFont &font, QPaintDevice *device, qreal width, int maxLines)
{
    if (maxLines < 1 || width <= 0)
        return {};
    // A part of the text simplified is the start of the whole simplified,
    // but for a blank at its end.
    std::optional<Wrapped> wrapped;
    QString part;
    for (qsizetype size = FirstPart; !wrapped; size *= PartGrowth) {
        const bool cut = size < text.size();
        part = (cut ? text.left(size) : text).simplified();
        if (!cut && part.isEmpty())
            return {};
        wrapped = wrap(part, cut, font, device, width, maxLines);
    }
    if (wrapped->more) {
        // The part goes on well past the last line shown, wider than one line.
        wrapped->lines.last()
            = QFontMetricsF(font, device).elidedText(part.mid(wrapped->lastStart), Qt::ElideRight, width);
    }
    return wrapped->lines;
}

} // namespace zlv
