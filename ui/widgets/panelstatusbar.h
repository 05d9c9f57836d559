// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTimer;

namespace zlv {

// A status bar of fixed-width text panels; the last panel reaches to the
// right edge.
class PanelStatusBar final : public QWidget
{
    Q_OBJECT

public:
    struct Panel
    {
        int width;
        Qt::Alignment alignment;
    };

    PanelStatusBar(const QList<Panel> &panels, QWidget *parent = nullptr);

    QString panelText(int index) const;
    // The panel's lasting text; it ends a passing message shown there.
    void setPanelText(int index, const QString &text);
    // A message in place of the panel's text, given whole in its tooltip;
    // the lasting text comes back after the timeout.
    void showMessage(int index, const QString &text, int timeoutMs);
    QLabel *panel(int index) const { return m_panels.at(index); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Message
    {
        QTimer *timer = nullptr;
        QString lasting;
        QString lastingToolTip;
    };
    void endMessage(int index);

    QList<QLabel *> m_panels;
    QList<Panel> m_layout;
    QList<Message> m_messages;
};

} // namespace zlv
