// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/appicon.h"

#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct Drawing
{
    QString file;
    QSize size;
};

// The drawings compiled into the resources, each named after its size
// ("zelovarika-16.png" is 16 x 16), so that listing them decodes nothing.
const QList<Drawing> &drawings()
{
    static const QList<Drawing> listed = [] {
        QList<Drawing> found;
        const QDir folder(u":/icons"_s);
        // Picked by hand: a name filter would compile a pattern at start.
        for (const QString &name : folder.entryList(QDir::Files)) {
            if (!name.startsWith(u"zelovarika-"_s) || !name.endsWith(u".png"_s))
                continue;
            const int side = QStringView(name).sliced(11).chopped(4).toInt();
            if (side > 0)
                found.append({folder.filePath(name), QSize(side, side)});
        }
        return found;
    }();
    return listed;
}

// Every size in the resources, so that each place picks the drawing made for
// its size instead of a scaled one. A drawing is decoded only when some
// place first draws it at its size: at start only the window system asks
// for sizes, and a window does not even draw its icon everywhere. What is
// decoded goes into a plain icon that then answers as if it held all the
// drawings, since it holds the one that fits best; each file is decoded
// once for all the program's icons.
class ProgramIconEngine final : public QIconEngine
{
public:
    explicit ProgramIconEngine(int largestSide)
    {
        for (const Drawing &drawing : drawings())
            if (drawing.size.width() <= largestSide)
                m_drawings.append(drawing);
    }

    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return u"zelovarika"_s; }
    bool isNull() override { return m_drawings.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Drawing &drawing : std::as_const(m_drawings))
                sizes.append(drawing.size);
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const Drawing *drawing = bestFor(size);
        if (!drawing)
            return QSize();
        QSize actual = drawing->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const Drawing *drawing = bestFor(size);
        if (!drawing)
            return QPixmap();
        if (!m_decoded.availableSizes().contains(drawing->size))
            m_decoded.addPixmap(pngPixmap(drawing->file));
        return m_decoded.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // The drawing a plain icon would pick: the smallest that covers the
    // size, else the largest.
    const Drawing *bestFor(const QSize &size) const
    {
        const auto area = [](const QSize &s) { return qint64(s.width()) * s.height(); };
        const Drawing *best = nullptr;
        for (const Drawing &drawing : m_drawings) {
            if (!best) {
                best = &drawing;
                continue;
            }
            const qint64 a = area(best->size), b = area(drawing.size), wanted = area(size);
            const qint64 chosen = std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b);
            if (chosen == b && chosen != a)
                best = &drawing;
        }
        return best;
    }

    QList<Drawing> m_drawings;
    QIcon m_decoded;
};

} // namespace

QPixmap pngPixmap(const QString &file)
{
    QPixmap pixmap;
    if (QPixmapCache::find(file, &pixmap))
        return pixmap;
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImageReader(&reader);
    QPixmapCache::insert(file, pixmap);
    return pixmap;
}

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine(std::numeric_limits<int>::max()));
}

QIcon titleBarProgramIcon()
{
    return QIcon(new ProgramIconEngine(TitleBarLargestSide));
}

} // namespace zlv
