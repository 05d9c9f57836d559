// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/fittedlabel.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

namespace {

// A screen reader's view of the label: static text named by its whole text,
// described by description().
class AccessibleFittedLabel final : public QAccessibleWidget
{
public:
    explicit AccessibleFittedLabel(FittedLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    // An accessible name set on the widget wins; the whole text stands in only when there is none.
    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const FittedLabel *>(widget());
        if (kind == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        if (kind == QAccessible::Description)
            return label->description();
        return QAccessibleWidget::text(kind);
    }
};

// Qt offers an installed factory the class names along an object's inheritance chain. Answering
// only to FittedLabel's own name, and with nullptr otherwise, leaves other widgets to the other
// factories.
QAccessibleInterface *accessibleFittedLabel(const QString &className, QObject *object)
{
    auto *label = qobject_cast<FittedLabel *>(object);
    return label && className == QLatin1StringView(FittedLabel::staticMetaObject.className())
        ? new AccessibleFittedLabel(label)
        : nullptr;
}

} // namespace

FittedLabel::FittedLabel(QWidget *parent)
    : QLabel(parent)
{
    // A function-local static is initialised once, so the factory is installed with the first
    // label and not again for later ones.
    [[maybe_unused]] static const bool described = (QAccessible::installFactory(accessibleFittedLabel), true);
    setTextFormat(Qt::PlainText);
}

void FittedLabel::setField(const QString &field)
{
    m_field = field;
}

void FittedLabel::setWholeText(const QString &text)
{
    setText(text);
}

void FittedLabel::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    // The note is the tooltip at once, whether the label was painted or not.
    m_fitted = false;
    // With width and text unchanged, refit would return early but for the flag cleared above. The
    // stored fit is still reused, so only the tooltip is rebuilt.
    refit();
}

// Field "A", text "B" and a note of two lines "C" and "D" give "A: B. C; D". A blank text leaves
// just the field before the note.
QString FittedLabel::description() const
{
    const QString whole = text();
    const QString described = whole.trimmed().isEmpty() ? m_field : m_field + u": "_s + whole;
    return m_note.isEmpty() ? described : described + u". "_s + QString(m_note).replace(u'\n', u"; "_s);
}

QFont FittedLabel::shownFont() const
{
    refit();
    return m_shownFont;
}

QString FittedLabel::shownText() const
{
    refit();
    return m_shownText;
}

FittedLabel::Fit FittedLabel::fitFor(const QString &whole, int room) const
{
    QFont font = this->font();
    Fit fit {font, whole};
    if (QFontMetrics(font).horizontalAdvance(whole) > room) {
        // pixelSize() is -1 for a font sized in points, so QFontInfo supplies the resolved pixel
        // size.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        bool fits = false;
        // A 14 px font tries 13, then 12; a 12 px font tries only 11. At 11 px or below the loop
        // never runs, and the text is shortened in its own size.
        for (int step = 1; step <= SmallerSteps && pixels - step >= SmallestReadablePixels && !fits; ++step) {
            font.setPixelSize(pixels - step);
            fit.font = font;
            fits = QFontMetrics(font).horizontalAdvance(whole) <= room;
        }
        // fit.font holds the last size tried, so the text is cut at the smallest size allowed and
        // keeps as much as possible.
        if (!fits)
            fit.text = QFontMetrics(fit.font).elidedText(whole, Qt::ElideRight, room);
    }
    return fit;
}

void FittedLabel::refit() const
{
    const int room = contentsRect().width();
    const QString whole = text();
    if (m_fitted && room == m_fitsRoom && whole == m_shownWhole)
        return;
    // Stored fits hold for one width only, so a new width drops them all.
    if (room != m_fitsRoom) {
        m_fits.clear();
        m_fitsRoom = room;
    }
    auto fit = m_fits.constFind(whole);
    if (fit == m_fits.constEnd()) {
        constexpr qsizetype MostKept = 32;
        // A full store is emptied whole, before the insert, so the iterator used below stays
        // valid.
        if (m_fits.size() >= MostKept)
            m_fits.clear();
        fit = m_fits.insert(whole, fitFor(whole, room));
    }
    // No repaint asked for here: a new text has it from setText, a new size
    // or font from Qt.
    m_fitted = true;
    m_shownWhole = whole;
    m_shownFont = fit->font;
    m_shownText = fit->text;
    // A shortened text is the tooltip whole, with the note under it.
    const QString shown = m_shownText != whole ? whole : QString();
    const QString toolTip
        = shown.isEmpty() || m_note.isEmpty() ? QString(shown + m_note) : QString(shown + u'\n' + m_note);
    // Compared with the last tooltip set here, to spare Qt a change event on refits that alter
    // nothing. The cast is needed because the const getters also refit.
    if (toolTip != m_toolTip)
        const_cast<FittedLabel *>(this)->setToolTip(toolTip);
    m_toolTip = toolTip;
}

bool FittedLabel::event(QEvent *event)
{
    // The tooltip is the fit's: a label never painted has none yet.
    if (event->type() == QEvent::ToolTip)
        refit();
    return QLabel::event(event);
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    refit();
    QPainter painter(this);
    painter.setFont(m_shownFont);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, m_shownText);
}

void FittedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A font change alters neither width nor text, the two things refit compares, so it has to be
    // told here. Without this, fits measured in the old font would stay in use.
    if (event->type() == QEvent::FontChange) {
        m_fits.clear();
        m_fitted = false;
    }
}

} // namespace zlv
