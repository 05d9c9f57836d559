#include "ui/widgets/panelstatusbar.h"

#include <QLabel>

namespace zlv {

PanelStatusBar::PanelStatusBar(const QList<Panel> &panels, QWidget *parent)
    : QWidget(parent)
    , m_layout(panels)
{
    for (const Panel &panel : panels) {
        auto *label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(panel.alignment | Qt::AlignVCenter);
        label->setMargin(1);
        m_panels.append(label);
    }
}

QString PanelStatusBar::panelText(int index) const
{
    return m_panels.at(index)->text();
}

void PanelStatusBar::setPanelText(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

void PanelStatusBar::resizeEvent(QResizeEvent *)
{
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        const int w = last ? qMax(m_layout.at(i).width, width() - left) : m_layout.at(i).width;
        m_panels.at(i)->setGeometry(left, 2, w - 2, height() - 2);
        left += w;
    }
}

} // namespace zlv
