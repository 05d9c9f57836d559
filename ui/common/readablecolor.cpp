// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/readablecolor.h"

#include <QWidget>

#include <cmath>
#include <map>
#include <tuple>

namespace zlv {
namespace {

constexpr char WantedProperty[] = "zlvWantedTextColor";

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

void apply(QWidget *widget, const QColor &wanted)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, readableOn(wanted, palette.color(QPalette::Window)));
    widget->setPalette(palette);
}

// The colour nearest the wanted one that has the contrast.
QColor searchedReadable(const QColor &wanted, const QColor &background, double ratio)
{
    if (contrastRatio(wanted, background) >= ratio)
        return wanted;
    // Towards black on a light background, towards white on a dark one.
    const bool lighten = luminance(background) < 0.18;
    const QColor hsl = wanted.toHsl();
    for (int step = 1; step <= 100; ++step) {
        const double lightness = lighten ? hsl.lightnessF() + (1 - hsl.lightnessF()) * float(step) / 100.0
                                         : hsl.lightnessF() * (1 - step / 100.0);
        const QColor candidate
            = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness)).toRgb();
        if (contrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background, double ratio)
{
    // The same few pairs are asked again and again, the title's letters on
    // every pointer move among them, and a search is up to a hundred steps of
    // powers. Only the GUI thread asks.
    using Pair = std::tuple<QRgb, QRgb, double>;
    static std::map<Pair, QColor> found;
    const Pair pair {wanted.rgba(), background.rgba(), ratio};
    if (const auto it = found.find(pair); it != found.end())
        return it->second;
    constexpr std::size_t MostKept = 256;
    if (found.size() >= MostKept)
        found.clear();
    return found[pair] = searchedReadable(wanted, background, ratio);
}

void setReadableTextColor(QWidget *widget, const QColor &wanted)
{
    widget->setProperty(WantedProperty, wanted);
    apply(widget, wanted);
}

void refreshReadableText(QWidget *top)
{
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *widget : widgets)
        if (const QVariant wanted = widget->property(WantedProperty); wanted.isValid())
            apply(widget, wanted.value<QColor>());
}

} // namespace zlv
