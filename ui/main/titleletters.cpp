#include "ui/main/titleletters.h"

#include "ui/common/controlkit.h"
#include "ui/main/mainlayout.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct TitleLetter
{
    int labelNumber;
    char16_t letter;
    int left;
};

constexpr TitleLetter kTitleLetters[TitleLetters::Count] = {
    {23, u'Z', 464},
    {37, u'E', 480},
    {38, u'L', 504},
    {39, u'O', 528},
    {40, u'V', 560},
    {41, u'A', 584},
    {42, u'R', 608},
    {43, u'I', 632},
    {44, u'K', 656},
    {45, u'A', 680},
};

// A letter's look by its distance from the letter under the pointer; the
// last row is also the resting look. Heights are full character cells.
struct TitleLook
{
    int green;
    int cellHeight;
    int top;
};

constexpr TitleLook kTitleLooks[] = {
    {255, 62, 10},
    {200, 57, 15},
    {150, 52, 20},
    {100, 48, 24},
    {50, 45, 27},
    {0, 42, 30},
    {0, 38, 32},
};
constexpr int RestingLook = 6;
constexpr int LaidOutLook = -1; // as built: resting size in the system's text colour

constexpr int titleLookFor(int distance)
{
    return distance < RestingLook ? distance : RestingLook;
}

// The title font whose character cell is the look's height.
const QFont &titleLookFont(int look)
{
    static const std::array<QFont, RestingLook + 1> fonts = [] {
        const QFont probe = mainWindowFont(u"Comic Sans MS", 100, false);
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

} // namespace

// Fixed left edges; each letter is sized to its text, and later letters lie
// above earlier ones.
TitleLetters::TitleLetters(QWidget *client)
{
    static_assert(std::size(kTitleLooks) == LookCount);
    for (int i = 0; i < Count; ++i) {
        const TitleLetter &letter = kTitleLetters[i];
        auto *label = new QLabel(QString(QChar(letter.letter)), client);
        label->setAccessibleDescription(u"ZELOVARIKA"_s);
        label->setFont(titleLookFont(RestingLook));
        placeSized(
            label, numberedName(u"Label", letter.labelNumber), {letter.left, kTitleLooks[RestingLook].top});
        label->raise();
        m_labels[i] = label;
        m_look[i] = LaidOutLook;
    }
}

int TitleLetters::indexOf(const QObject *control) const
{
    const auto found = std::find(m_labels.begin(), m_labels.end(), control);
    return found == m_labels.end() ? -1 : int(found - m_labels.begin());
}

void TitleLetters::pointerOver(int index)
{
    for (int i = 0; i < Count; ++i)
        setLook(i, titleLookFor(std::abs(i - index)));
}

void TitleLetters::rest()
{
    for (int i = 0; i < Count; ++i)
        setLook(i, RestingLook);
}

void TitleLetters::setLook(int letter, int look)
{
    if (m_look[letter] == look)
        return; // the pointer moves far more often than the looks change
    m_look[letter] = look;
    QLabel *label = m_labels[letter];
    setTextColor(label, QColor(0, kTitleLooks[look].green, 0));
    label->setFont(titleLookFont(look));
    label->move(label->x(), kTitleLooks[look].top);
    // Measuring the text is most of a move's work, and a letter's size in a
    // look never changes.
    QSize &size = m_sizes[letter][look];
    if (!size.isValid()) {
        label->adjustSize();
        size = label->size();
    } else {
        label->resize(size);
    }
}

} // namespace zlv
