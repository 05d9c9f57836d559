// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/services.h"

#include <QList>
#include <QRandomGenerator>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace zlv {

// One tick of the screen effect: 100 squares of 5 x 5 pixels, each ending just
// before a random point (x, y) with x in 2..width-3 and y in 2..height-3, x
// drawn before y. A screen too small to hold such a point gets none.
QList<QRect> effectSquares(int screenWidth, int screenHeight, QRandomGenerator &random);

// "О программе": title, version, credits with mail links, and the screen
// effect that a right-click on the title switches on and off.
class TForm3 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(const Services &services, QWidget *parent = nullptr);

    // The screen's resolution as read at creation; later changes are not seen.
    int screenWidth() const { return ScreenWidth; }
    int screenHeight() const { return ScreenHeight; }

    static QString authorAddress();
    static QString testerAddress();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void Label1ContextPopup();
    void t1Timer();
    void Label2Click();
    void Label3Click();
    void Button1Click();

    void createControls();
    void openMail(const QString &address);

    Services m_services;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    QRandomGenerator m_random {QRandomGenerator::global()->generate()};

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button1 = nullptr;
    QTimer *t1 = nullptr;
};

} // namespace zlv
