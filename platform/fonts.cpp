#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

void installFontSubstitutes()
{
    // The first free face found draws the text; the later ones supply the
    // glyphs it lacks: Comic Neue has no Cyrillic, and Andika's is about as
    // wide as that of Comic Sans MS, so the fixed labels still hold it.
    const QList<std::pair<QString, QStringList>> substitutes = {
        {u"MS Sans Serif"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s}},
        {u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s}},
        {u"Comic Sans MS"_s, {u"Comic Neue"_s, u"Andika"_s, u"DejaVu Sans"_s}},
        {u"Impact"_s, {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s}},
        {u"Verdana"_s, {u"DejaVu Sans"_s}},
        {u"Tahoma"_s, {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s}},
    };
    for (const auto &[face, freeFaces] : substitutes)
        QFont::insertSubstitutions(face, freeFaces);
}

} // namespace zlv
