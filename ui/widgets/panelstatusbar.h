#pragma once

#include <QList>
#include <QWidget>

class QLabel;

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
    void setPanelText(int index, const QString &text);
    QLabel *panel(int index) const { return m_panels.at(index); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QLabel *> m_panels;
    QList<Panel> m_layout;
};

} // namespace zlv
