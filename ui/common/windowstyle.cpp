// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/windowstyle.h"

#include "ui/common/appicon.h"

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <qdrawutil.h>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// Stands for a standard icon of the base style and asks the style for it
// only when the icon is first drawn or measured; it then answers exactly as
// that icon does.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle *style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    { }

    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    // The standard pictures are always there; asking would read them.
    bool isNull() override { return false; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

private:
    DeferredIconEngine(const DeferredIconEngine &other)
        : QIconEngine(other)
        , m_style(other.m_style)
        , m_which(other.m_which)
        , m_icon(other.m_icon)
    { }

    const QIcon &icon()
    {
        if (m_icon.isNull() && m_style)
            m_icon = m_style->standardIcon(m_which);
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

} // namespace

QIcon WindowStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void WindowStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // Fusion's own frame as Qt 6.4 draws it, its picture read by the PNG
    // reader; any other style or version draws its own.
    static const bool fusionOf64
        = QLibraryInfo::version().majorVersion() == 6 && QLibraryInfo::version().minorVersion() == 4;
    if (element != PE_FrameGroupBox || !fusionOf64
        || baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    constexpr int FusionGroupBoxTopMargin = 3;
    const QPixmap frame = pngPixmap(u":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"_s);
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    const int top = box && !box->isCheckable() && box->title().isEmpty()
        ? FusionGroupBoxTopMargin
        : qMax(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height())
            + FusionGroupBoxTopMargin;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), frame);
}

void useWindowStyle()
{
    QApplication::setStyle(new WindowStyle);
}

} // namespace zlv
