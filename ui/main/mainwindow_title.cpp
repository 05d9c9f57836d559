// The title letters' wave and the pointer read-out.

#include "ui/main/mainwindow.h"

#include "components/mousecontrol.h"
#include "platform/panelstatusbar.h"
#include "ui/main/mainlayout.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cstdlib>
#include <iterator>

namespace zlv {

const QFont &titleLookFont(int look)
{
    static const std::array<QFont, RestingLook + 1> fonts = [] {
        QFont probe(QString::fromUtf16(kTitleFamily));
        probe.setPixelSize(100);
        const qreal cellPerPixel = QFontMetricsF(probe).height() / 100.0;
        std::array<QFont, RestingLook + 1> made;
        for (int i = 0; i <= RestingLook; ++i) {
            made[i] = probe;
            made[i].setPixelSize(qMax(1, qRound(kTitleLooks[i].cellHeight / cellPerPixel)));
        }
        return made;
    }();
    return fonts[look];
}

void TForm1::setTitleLook(int letter, int look)
{
    static_assert(std::size(kTitleLooks) == TitleLookCount);
    if (m_titleLook[letter] == look)
        return; // the pointer moves far more often than the looks change
    m_titleLook[letter] = look;
    QLabel *label = m_titleLetters[letter];
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, kTitleLooks[look].green, 0));
    label->setPalette(palette);
    label->setFont(titleLookFont(look));
    label->move(label->x(), kTitleLooks[look].top);
    // Measuring the text is most of a move's work, and a letter's size in a
    // look never changes.
    QSize &size = m_titleSizes[letter][look];
    if (!size.isValid()) {
        label->adjustSize();
        size = label->size();
    } else {
        label->resize(size);
    }
}

void TForm1::FormMouseMove()
{
    StBar1->setPanelText(2, QString::number(mc1->PosX()) + u',' + QString::number(mc1->PosY()));
    for (int i = 0; i < int(m_titleLetters.size()); ++i)
        setTitleLook(i, RestingLook);
}

void TForm1::LetterMouseMove(int index)
{
    for (int i = 0; i < int(m_titleLetters.size()); ++i)
        setTitleLook(i, titleLookFor(std::abs(i - index)));
}

} // namespace zlv
