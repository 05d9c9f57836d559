// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct StandIns
{
    QString face;
    QStringList freeFaces;
    bool firstHoldsCodePage1251;
};

// The first free face found draws the text; the later ones supply the
// glyphs it lacks: Comic Neue has no Cyrillic, and Andika's is about as
// wide as that of Comic Sans MS, so the fixed labels still hold it.
const QList<StandIns> &standIns()
{
    static const QList<StandIns> table = {
        {u"MS Sans Serif"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s}, true},
        {u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s}, true},
        {u"Comic Sans MS"_s, {u"Comic Neue"_s, u"Andika"_s, u"DejaVu Sans"_s}, false},
        {u"Impact"_s, {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s}, true},
        {u"Verdana"_s, {u"DejaVu Sans"_s}, true},
        {u"Tahoma"_s, {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s}, true},
    };
    return table;
}

bool installed(const QString &family)
{
    // By name, as the font database lists it ("Name" or "Name [foundry]");
    // fontconfig's aliases would call a face installed that is not.
    static const QStringList families = QFontDatabase::families();
    for (const QString &listed : families)
        if (listed.compare(family, Qt::CaseInsensitive) == 0
            || (listed.startsWith(family, Qt::CaseInsensitive)
                && listed.mid(family.size()).startsWith(u" [")))
            return true;
    return false;
}

struct Resolved
{
    QStringList families;
    bool firstHoldsCodePage1251 = false;
};

Resolved resolve(const QString &face)
{
    const auto row = std::find_if(standIns().begin(), standIns().end(),
        [&](const StandIns &r) { return r.face.compare(face, Qt::CaseInsensitive) == 0; });
    if (row == standIns().end())
        return {{face}, true};
    if (installed(face))
        return {QStringList {face} + row->freeFaces, true};
    Resolved resolved;
    for (const QString &freeFace : row->freeFaces)
        if (installed(freeFace))
            resolved.families.append(freeFace);
    if (resolved.families.isEmpty())
        resolved.families = {face}; // let the font system find what it can
    resolved.firstHoldsCodePage1251
        = row->firstHoldsCodePage1251 && resolved.families.first() == row->freeFaces.first();
    return resolved;
}

} // namespace

QStringList installedFamilies(const QString &windowsFace, TextRange range)
{
    static QHash<QString, Resolved> cache;
    auto found = cache.constFind(windowsFace);
    if (found == cache.constEnd())
        found = cache.insert(windowsFace, resolve(windowsFace));
    if (range == TextRange::CodePage1251 && found->firstHoldsCodePage1251)
        return found->families.mid(0, 1);
    return found->families;
}

void installFontSubstitutes()
{
    for (const StandIns &row : standIns())
        QFont::insertSubstitutions(row.face, row.freeFaces);
}

} // namespace zlv
