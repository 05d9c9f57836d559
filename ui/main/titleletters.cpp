// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/titleletters.h"

#include "buildinfo.h"
#include "ui/common/controlkit.h"
#include "ui/common/readablecolor.h"
#include "ui/main/mainlook.h"
#include "ui/widgets/stretchedlabel.h"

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

constexpr TitleLetter TitleLetterTable[TitleLetters::Count] = {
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

constexpr TitleLook TitleLooks[] = {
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

// Room between one letter's ink and the next one's at rest, and how far a
// letter may be narrowed or widened and still read as the face.
constexpr qreal LetterGap = 4.0;
constexpr int Narrowest = 80;
constexpr int Widest = 150;

// Each letter's horizontal stretch, worked out once from the layout's left
// edges, which were set for a face of other widths: at rest the letter's ink
// and an even gap fill the room up to the next letter's edge. One stretch
// for all cannot do it, since "Z" has 16 pixels where the others have 24 or
// 32. A letter with no edge after it is as wide as the same letter before.
std::array<int, TitleLetters::Count> letterStretches(const QFont &resting)
{
    const QFontMetricsF metrics(resting);
    const auto ink = [&](int index) {
        return metrics.tightBoundingRect(QString(QChar(TitleLetterTable[index].letter)));
    };
    std::array<int, TitleLetters::Count> stretches;
    stretches.fill(100);
    // The next letter's stretch moves its ink a little too; a second round
    // takes that in.
    for (int round = 0; round < 2; ++round) {
        const std::array<int, TitleLetters::Count> before = stretches;
        for (int i = 0; i < TitleLetters::Count; ++i) {
            // The letter's own room, or for the last one that of the same letter before.
            int j = i;
            while (j >= 0
                && (j + 1 == TitleLetters::Count || TitleLetterTable[j].letter != TitleLetterTable[i].letter))
                --j;
            if (j < 0 || ink(j).right() <= 0)
                continue;
            const qreal room = TitleLetterTable[j + 1].left - TitleLetterTable[j].left;
            const qreal nextInkLeft = ink(j + 1).left() * before[j + 1] / 100.0;
            stretches[i] = std::clamp(
                qRound(100 * (room - LetterGap + nextInkLeft) / ink(j).right()), Narrowest, Widest);
        }
    }
    return stretches;
}

// The title font of a look: its character cell is the look's height.
const QFont &titleFont(int look)
{
    static const std::array<QFont, RestingLook + 1> fonts = [] {
        const QFont probe = mainWindowFont(u"Comic Sans MS", 100, false);
        const qreal cellPerPixel = QFontMetricsF(probe).height() / 100.0;
        std::array<QFont, RestingLook + 1> looks;
        for (int i = 0; i <= RestingLook; ++i) {
            looks[i] = probe;
            looks[i].setPixelSize(qMax(1, qRound(TitleLooks[i].cellHeight / cellPerPixel)));
        }
        return looks;
    }();
    return fonts[look];
}

// A letter's width in every look, as a factor of the face's own.
qreal letterScale(int letter)
{
    static const std::array<int, TitleLetters::Count> stretches = letterStretches(titleFont(RestingLook));
    return stretches[letter] / 100.0;
}

} // namespace

// Fixed left edges; each letter is sized to its text, and later letters lie
// above earlier ones.
TitleLetters::TitleLetters(QWidget *client)
{
    static_assert(std::size(TitleLooks) == LookCount);
    for (int i = 0; i < Count; ++i) {
        const TitleLetter &letter = TitleLetterTable[i];
        auto *label = new StretchedLabel(QString(QChar(letter.letter)), client);
        label->setAccessibleDescription(QString::fromUtf16(buildinfo::Title));
        label->setFont(titleFont(RestingLook));
        label->setHorizontalScale(letterScale(i));
        // A pixel either side keeps a letter that runs to its advance inside its label.
        label->setContentsMargins(1, 0, 1, 0);
        placeSized(
            label, numberedName(u"Label", letter.labelNumber), {letter.left, TitleLooks[RestingLook].top});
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
    setReadableTextColor(label, QColor(0, TitleLooks[look].green, 0));
    label->setFont(titleFont(look));
    label->move(label->x(), TitleLooks[look].top);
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
