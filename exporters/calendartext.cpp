// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporters/calendartext.h"

#include <QList>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace zlv::ics {

QByteArrayView ContentLine::name() const
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ':' && text[end] != ';')
        ++end;
    return text.first(end);
}

bool ContentLine::is(QByteArrayView upperName) const
{
    // The name ends the line or stands before its parameters or value.
    if (text.size() < upperName.size()
        || (text.size() > upperName.size() && text[upperName.size()] != ':' && text[upperName.size()] != ';'))
        return false;
    for (qsizetype i = 0; i < upperName.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != upperName[i])
            return false;
    }
    return true;
}

ContentLine::Kind ContentLine::kind(QByteArray *component) const
{
    // The library takes the name as it stands, in any case, when a value or
    // a parameter follows it, and the value trimmed.
    const auto named
        = [this](QByteArrayView upperName) { return text.size() > upperName.size() && is(upperName); };
    const Kind kind = named("BEGIN") ? Begin : named("END") ? End : Property;
    if (kind != Property && component) {
        const qsizetype colon = text.indexOf(':');
        *component = colon < 0 ? QByteArray() : text.sliced(colon + 1).trimmed().toByteArray().toUpper();
    }
    return kind;
}

ContentLines::ContentLines(QByteArrayView text)
    : m_text(text)
{
    if (m_text.startsWith("\xEF\xBB\xBF"))
        m_text = m_text.sliced(3);
    if (m_text.indexOf('\n') < 0)
        m_end = '\r';
}

bool ContentLines::next(ContentLine *line)
{
    if (m_at >= m_text.size())
        return false;
    // One line of the text from at, without its line end; at moves past it.
    const auto physical = [this](qsizetype &at) {
        const char *start = m_text.data() + at;
        const void *found = std::memchr(start, m_end, size_t(m_text.size() - at));
        const qsizetype end
            = found ? qsizetype(static_cast<const char *>(found) - m_text.data()) : m_text.size();
        QByteArrayView content = m_text.sliced(at, end - at);
        if (m_end == '\n' && content.endsWith('\r'))
            content.chop(1);
        at = found ? end + 1 : end;
        ++m_number;
        return content;
    };
    line->number = m_number + 1;
    const QByteArrayView first = physical(m_at);
    const auto continues
        = [this] { return m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'); };
    if (!continues()) {
        line->text = first;
        return true;
    }
    m_unfolded = first.toByteArray();
    while (continues()) {
        ++m_at; // the blank that marks the fold
        m_unfolded += physical(m_at);
    }
    line->text = m_unfolded;
    return true;
}

QString textProblem(QByteArrayView text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        return u"в строке %1 нулевой байт"_s.arg(text.first(nul).count('\n') + 1);
    ContentLines lines(text);
    ContentLine line;
    int depth = 0;
    while (lines.next(&line)) {
        const ContentLine::Kind kind = line.kind();
        if (kind == ContentLine::Begin && ++depth > MaxNesting)
            return u"в строке %1 компоненты вложены глубже %2 уровней"_s.arg(line.number).arg(MaxNesting);
        if (kind == ContentLine::End && depth > 0)
            --depth;
    }
    return QString();
}

ComponentParser::ComponentParser()
    : m_parser(icalparser_new())
{ }

ComponentParser::~ComponentParser()
{
    icalparser_free(m_parser);
}

icalcomponent *ComponentParser::add(const ContentLine &line)
{
    // The library wants a writable C string; the buffer keeps its room.
    m_line.resize(line.text.size());
    std::memcpy(m_line.data(), line.text.data(), size_t(line.text.size()));
    return icalparser_add_line(m_parser, m_line.data());
}

icalcomponent *ComponentParser::finish()
{
    // The library's own clean-up keeps what it hands back and frees it again
    // with the parser: each component left open gets an END line instead.
    for (int open = 0; open <= MaxNesting; ++open) {
        m_line = "END:X-UNENDED";
        if (icalcomponent *root = icalparser_add_line(m_parser, m_line.data()))
            return root;
    }
    return nullptr;
}

icalcomponent *parseText(QByteArrayView text)
{
    if (!textProblem(text).isEmpty())
        return nullptr;
    ComponentParser parser;
    QList<icalcomponent *> roots;
    ContentLines lines(text);
    ContentLine line;
    int depth = 0;
    while (lines.next(&line)) {
        const ContentLine::Kind kind = line.kind();
        if (kind == ContentLine::Begin)
            ++depth;
        else if (depth == 0) // outside any component: nothing the library would keep
            continue;
        else if (kind == ContentLine::End)
            --depth;
        if (icalcomponent *root = parser.add(line))
            roots << root;
    }
    if (depth > 0)
        if (icalcomponent *rest = parser.finish())
            roots << rest;
    if (roots.size() <= 1)
        return roots.value(0);
    // Several components at the outermost level, as the library's own reading gives them.
    icalcomponent *root = icalcomponent_new(ICAL_XROOT_COMPONENT);
    for (icalcomponent *component : roots)
        icalcomponent_add_component(root, component);
    return root;
}

} // namespace zlv::ics
