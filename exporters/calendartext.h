// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <libical/ical.h>

namespace zlv::ics {

// The deepest that components nest in what calendar programs write: a
// calendar, its event, the event's alarm, and one more for a program's own.
// The calendar library frees and writes components recursively, so a text
// nested deeper than this never reaches it.
inline constexpr int MaxNesting = 4;

// One content line of iCalendar text with its folds taken out: a line end
// followed by a blank or a tab continues the line. Lines end in LF, a CR
// before it dropped; a text without any LF ends its lines in CR.
struct ContentLine
{
    QByteArrayView text; // without its line end; points into the text or the reader
    int number = 0; // of its first line in the text, from 1

    // The property's name as written, "DTSTART" for "DTSTART;TZID=…:…".
    QByteArrayView name() const;
    // Whether the name is this one (given in capitals), in any case.
    bool is(QByteArrayView upperName) const;

    enum Kind { Property, Begin, End };
    // Whether the line begins or ends a component; component gets the
    // component's name in capitals ("VEVENT").
    Kind kind(QByteArray *component = nullptr) const;
};

// Reads a text line by line; a UTF-8 byte order mark at its start is no
// part of the first line.
class ContentLines
{
public:
    explicit ContentLines(QByteArrayView text);
    // The next line, false after the last.
    bool next(ContentLine *line);

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
    int m_number = 0;
    char m_end = '\n';
    QByteArray m_unfolded;
};

// Why the calendar library cannot be given the text, in Russian ("в строке 12
// нулевой байт"); empty when it can. A NUL byte ends the text for the
// library, wherever it is; nesting deeper than MaxNesting overflows its stack.
QString textProblem(QByteArrayView text);

// The calendar library's parser, given one content line at a time: its own
// reading of a whole text scans the rest of the text for each piece of a
// long line, so that a 10 MB line took seconds.
class ComponentParser
{
public:
    ComponentParser();
    ~ComponentParser();
    ComponentParser(const ComponentParser &) = delete;
    ComponentParser &operator=(const ComponentParser &) = delete;

    // The outermost component once its last line is added (the caller frees
    // it), else nullptr.
    icalcomponent *add(const ContentLine &line);
    // What was read of a component whose last line the library did not take
    // for one, or of a text that ended inside it, with each component left
    // open closed; the caller frees it. Nullptr when nothing was read.
    icalcomponent *finish();

private:
    icalparser *m_parser;
    QByteArray m_line;
};

// A whole text read with ComponentParser, after textProblem: its outermost
// component (the caller frees it), or nullptr when there is none or the
// text has a problem.
icalcomponent *parseText(QByteArrayView text);

} // namespace zlv::ics
