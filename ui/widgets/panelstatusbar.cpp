// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/panelstatusbar.h"

#include <QLabel>
#include <QTimer>

namespace zlv {

// Lays out a row of sunken text panels, each able to show a passing message over its lasting text.
// m_layout, m_panels and m_messages run in parallel, so one index addresses the same panel in all
// three. showMessage() saves the lasting text and starts a timer, whose end puts that text back.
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
        m_messages.append(Message {});
    }
}

QString PanelStatusBar::panelText(int index) const
{
    return m_panels.at(index)->text();
}

void PanelStatusBar::setPanelText(int index, const QString &text)
{
    // A running timer would later put the old lasting text over the new one, so it is stopped and
    // the lasting tooltip restored here.
    if (QTimer *timer = m_messages.at(index).timer; timer && timer->isActive()) {
        timer->stop();
        m_panels.at(index)->setToolTip(m_messages.at(index).lastingToolTip);
    }
    m_panels.at(index)->setText(text);
}

void PanelStatusBar::showMessage(int index, const QString &text, int timeoutMs)
{
    Message &message = m_messages[index];
    QLabel *panel = m_panels.at(index);
    if (!message.timer) {
        message.timer = new QTimer(this);
        message.timer->setSingleShot(true);
        connect(message.timer, &QTimer::timeout, this, [this, index] { endMessage(index); });
    }
    // During a message the panel shows that message, not its lasting text, so a second one must
    // not save it; it only replaces the text and restarts the time.
    if (!message.timer->isActive()) {
        message.lasting = panel->text();
        message.lastingToolTip = panel->toolTip();
    }
    panel->setText(text);
    panel->setToolTip(text);
    message.timer->start(timeoutMs);
}

void PanelStatusBar::endMessage(int index)
{
    m_panels.at(index)->setText(m_messages.at(index).lasting);
    m_panels.at(index)->setToolTip(m_messages.at(index).lastingToolTip);
}

void PanelStatusBar::resizeEvent(QResizeEvent *)
{
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        // The last panel takes the remaining width but never less than its own: widths 100 and 200
        // in a 400 wide bar give it 300.
        const int w = last ? qMax(m_layout.at(i).width, width() - left) : m_layout.at(i).width;
        m_panels.at(i)->setGeometry(left, 2, w - 2, height() - 2);
        left += w;
    }
}

} // namespace zlv
