// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/aboutwindow.h"

#include "buildinfo.h"
#include "platform/screenpaint.h"
#include "ui/common/controlkit.h"
#include "ui/common/errorbox.h"
#include "ui/common/readablecolor.h"
#include "ui/common/secondarywindow.h"
#include "ui/widgets/colours.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

constexpr QPoint WindowPlace {225, 120};
constexpr QSize OuterSize {439, 305};

constexpr QRect OkButtonPlace {169, 232, 75, 25};
constexpr int OkButtonFontPixels = 16;

// The effect's pace: 100 squares every 500 ms, so 200 a second while it runs.
constexpr int EffectIntervalMs = 500;
constexpr int SquaresPerTick = 100;
constexpr int SquareSide = 5;
constexpr int EdgeGap = 2;

struct LabelLook
{
    const char16_t *family; // nullptr: the window's own font and colour
    int pixelSize;
    QColor colour;
};

// With no family, createControls() skips the whole styling step, so the size and colour given here
// are not read.
constexpr LabelLook PlainLook {nullptr, 0, {}};
constexpr LabelLook TitleLook {u"Arial", 19, colours::Navy};
constexpr LabelLook HeadingLook {u"Arial", 16, colours::Green};
constexpr LabelLook LinkLook {u"Arial", 16, colours::Red};

// A label sized to its text, and its look.
struct LabelRow
{
    ControlRow<QLabel> control;
    LabelLook look;
};

// The compiler is picked at build time. Clang defines __GNUC__ too, so it has to be tested first
// or it would be reported as GCC.
QString developmentTool()
{
#if defined(__clang__)
    const QString compiler = u"Clang "_s + QString::fromLatin1(__clang_version__).trimmed();
#elif defined(__GNUC__)
    const QString compiler = u"GCC "_s + QString::fromLatin1(__VERSION__);
#else
    const QString compiler = u"C++"_s;
#endif
    // QT_VERSION_STR is the Qt version the program was built with, which may differ from the one
    // it runs on.
    return u"Сделано на "_s + compiler + u" и Qt "_s + QString::fromLatin1(QT_VERSION_STR);
}

QString authorLine()
{
    return u"Команда ZLV, "_s + TForm3::authorAddress();
}
QString testerLine()
{
    return u"ОТК, "_s + TForm3::testerAddress();
}

} // namespace

// Gives the squares for one tick. The point drawn lies just past a square's lower right corner, so
// the square is set back by its side. With a width of 1920, x runs from 2 to 1917 and the left
// edge from -3 to 1912: a square may stick out a little at the left or top. Squares may overlap.
// The generator is the caller's and moves on with each call, so the next tick differs.
QList<QRect> effectSquares(int screenWidth, int screenHeight, QRandomGenerator &random)
{
    // x is uniform in 0..width-5, then moved by the gap; so is y.
    const int xChoices = screenWidth - 2 * EdgeGap;
    const int yChoices = screenHeight - 2 * EdgeGap;
    QList<QRect> squares;
    // bounded() needs a range with something in it; a screen of 4 pixels or less either way gives
    // an empty list.
    if (xChoices <= 0 || yChoices <= 0)
        return squares;
    squares.reserve(SquaresPerTick);
    for (int i = 0; i < SquaresPerTick; ++i) {
        const int x = random.bounded(xChoices) + EdgeGap;
        const int y = random.bounded(yChoices) + EdgeGap;
        squares.append(QRect(x - SquareSide, y - SquareSide, SquareSide, SquareSide));
    }
    return squares;
}

// Both the line shown and the letter opened take the address from here, so the two cannot differ.
QString TForm3::authorAddress()
{
    return u"team@zelovarika.example"_s;
}
QString TForm3::testerAddress()
{
    return u"qa@zelovarika.example"_s;
}

// The controls come first, then the timer, which is created but not started: the effect waits for
// Label1ContextPopup(). FormCreate() runs last and stores the screen size that the ticks use.
TForm3::TForm3(const Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setUpSecondaryWindow(this, u"О программе"_s, WindowPlace, OuterSize);

    createControls();

    t1 = new QTimer(this);
    t1->setObjectName(u"t1"_s);
    t1->setInterval(EffectIntervalMs);
    connectHandler(m_services, this, t1, &QTimer::timeout, &TForm3::t1Timer);

    runHandler(m_services, this, [this] { FormCreate(); });
}

void TForm3::createControls()
{
    // Left as it is built, this size is invalid (-1 by -1), so no row sets a size of its own.
    const QSize sizedToText;
    // A row that ends in the address of a member also stores its label there. Label1, Label2 and
    // Label3 need this, as they are used after the loop.
    const LabelRow labels[] = {
        {{u"Label1"_s, {{16, 16}, sizedToText}, QString::fromUtf16(buildinfo::AboutHeading), &Label1},
            TitleLook},
        {{u"Label8"_s, {{16, 48}, sizedToText}, developmentTool()}, PlainLook},
        {{u"Label9"_s, {{16, 64}, sizedToText},
             u"Все пожелания, сообщения об ошибках и т.п. шлите на e-mail"_s},
            PlainLook},
        {{u"Label4"_s, {{16, 112}, sizedToText}, u"Автор:"_s}, HeadingLook},
        {{u"Label2"_s, {{80, 112}, sizedToText}, authorLine(), &Label2}, LinkLook},
        {{u"Label5"_s, {{16, 144}, sizedToText}, u"Тестирование:"_s}, HeadingLook},
        {{u"Label3"_s, {{144, 144}, sizedToText}, testerLine(), &Label3}, LinkLook},
    };
    for (const LabelRow &row : labels) {
        QLabel *label = build(this, row.control);
        if (row.look.family) {
            label->setFont(makeFont(row.look.family, row.look.pixelSize, true));
            // Made lighter on a dark theme where the colour would not stand out.
            setReadableTextColor(label, row.look.colour);
            // The label was made with the window's font; the new one changes the width of the
            // text, so the size is worked out again.
            label->adjustSize();
        }
    }

    // With this policy a right click on the heading emits a signal instead of opening a menu, and
    // that signal switches the effect on or off.
    Label1->setContextMenuPolicy(Qt::CustomContextMenu);
    connectHandler(
        m_services, this, Label1, &QWidget::customContextMenuRequested, &TForm3::Label1ContextPopup);
    for (QLabel *link : {Label2, Label3}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(u"Написать письмо"_s);
        // Sends the label's events through eventFilter(), which turns a release into a click.
        link->installEventFilter(this);
    }

    Button1 = buildCommand(
        m_services, this, this, {{u"Button1"_s, OkButtonPlace, u"OK"_s}, &TForm3::Button1Click});
    Button1->setFont(makeFont(u"Tahoma", OkButtonFontPixels, true));
}

void TForm3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another desktop theme: the fixed text colours are worked out for it again.
    if (event->type() == QEvent::PaletteChange)
        refreshReadableText(this);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // A label has no click of its own: a left release over it counts as one.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label2 || watched == Label3)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *label = static_cast<QLabel *>(watched);
        // The label pressed gets the release even if the pointer has left it, so the place is
        // checked: dragging off the label before letting go cancels the click. Both the position
        // and rect() are in the label's own coordinates.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            runHandler(m_services, this, [&] { watched == Label2 ? Label2Click() : Label3Click(); });
            // The release ends here; other events go on to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The size is taken once, while the window is built, and t1Timer() works with the stored values
// from then on.
void TForm3::FormCreate()
{
    const QSize resolution = screenResolution();
    ScreenWidth = resolution.width();
    ScreenHeight = resolution.height();
}

// Each call turns the effect over. After a start the first squares come one full interval later,
// not at once.
void TForm3::Label1ContextPopup()
{
    if (t1->isActive())
        t1->stop();
    else
        t1->start();
}

void TForm3::t1Timer()
{
    fillOnScreen(effectSquares(ScreenWidth, ScreenHeight, m_random));
}

// Called from eventFilter(), like Label3Click(), and not through a signal.
void TForm3::Label2Click()
{
    openMail(authorAddress());
}

void TForm3::Label3Click()
{
    openMail(testerAddress());
}

void TForm3::openMail(const QString &address)
{
    // Without a mail program nothing happens, and nothing is said about it.
    QDesktopServices::openUrl(QUrl(u"mailto:"_s + address));
}

void TForm3::Button1Click()
{
    // The window is hidden, not destroyed, so its controls stay ready for the next showing. Hiding
    // does not touch t1: an effect that is running goes on.
    hide();
}

} // namespace zlv
