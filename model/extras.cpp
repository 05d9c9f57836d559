// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extras.h"

#include "model/digits.h"

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

// No term has more weeks than a year.
constexpr int MaxTermWeek = 53;

// Reads a weeks or dates text from its front, consuming what it reads.
class WeeksText
{
public:
    // Reads through a view and copies nothing, so the string behind it must outlive the reader and
    // stay unchanged.
    explicit WeeksText(QStringView text)
        : m_rest(text)
    { }

    void skipBlanks()
    {
        while (!m_rest.isEmpty() && m_rest.front().isSpace())
            m_rest = m_rest.mid(1);
    }
    bool atEnd()
    {
        skipBlanks();
        return m_rest.isEmpty();
    }
    // A word, whole and in any case: "с", "по".
    bool word(QStringView word)
    {
        // Leading blanks go even when the word does not match; otherwise the text stays put, so
        // the caller can try something else there.
        skipBlanks();
        if (!m_rest.startsWith(word, Qt::CaseInsensitive))
            return false;
        // A letter right after means a longer word: "по" is not taken from "понедельник". A digit
        // may follow at once, so "с9" reads as "с" and 9.
        const QStringView after = m_rest.mid(word.size());
        if (!after.isEmpty() && after.front().isLetter())
            return false;
        m_rest = after;
        return true;
    }
    // Takes a single character, whichever of the set oneOf stands next.
    bool sign(QStringView oneOf)
    {
        skipBlanks();
        if (m_rest.isEmpty() || !oneOf.contains(m_rest.front()))
            return false;
        m_rest = m_rest.mid(1);
        return true;
    }
    std::optional<int> number()
    {
        skipBlanks();
        qsizetype digits = 0;
        // Stops after three digits, so the value cannot overflow; of "1234" it reads 123, which
        // parse() then refuses as beyond MaxTermWeek.
        while (digits < m_rest.size() && digits < 3 && isAsciiDigit(m_rest[digits]))
            ++digits;
        if (digits == 0)
            return std::nullopt;
        const int value = digitsValue(m_rest.first(digits), 1, 3);
        m_rest = m_rest.mid(digits);
        return value;
    }
    // ДД.ММ.ГГГГ.
    std::optional<QDate> date()
    {
        skipBlanks();
        // The length check comes first: it keeps the indexing and the mid() calls below within the
        // text.
        if (m_rest.size() < 10 || m_rest[2] != u'.' || m_rest[5] != u'.')
            return std::nullopt;
        const QDate date(digitsValue(m_rest.mid(6, 4), 4, 4), digitsValue(m_rest.mid(3, 2), 2, 2),
            digitsValue(m_rest.mid(0, 2), 2, 2));
        if (!date.isValid())
            return std::nullopt;
        m_rest = m_rest.mid(10);
        return date;
    }
    // "нед.", "нед", "неделя", "недели", "недель", "недели" at the end.
    void weekWord()
    {
        skipBlanks();
        if (!m_rest.startsWith(u"нед", Qt::CaseInsensitive))
            return;
        m_rest = m_rest.mid(3);
        while (!m_rest.isEmpty() && m_rest.front().isLetter())
            m_rest = m_rest.mid(1);
        sign(u".");
    }

private:
    QStringView m_rest;
};

// Hyphen, en dash and em dash, a set for sign(): a range may be typed with any of them.
constexpr QStringView Dashes = u"-\u2013\u2014";

QString shortDate(const QDate &date)
{
    return date.toString(u"dd.MM"_s);
}

} // namespace

std::optional<LessonWeeks> LessonWeeks::parse(const QString &typed)
{
    LessonWeeks weeks;
    weeks.m_text = typed.trimmed();
    // An empty text is a valid answer, "every week", unlike the nullopt of a text that cannot be
    // read.
    if (weeks.m_text.isEmpty())
        return weeks;

    // Dates: "с 01.03.2027 по 30.04.2027", either end alone.
    {
        WeeksText text(weeks.m_text);
        const bool from = text.word(u"с");
        const std::optional<QDate> first = from ? text.date() : std::nullopt;
        const bool to = text.word(u"по");
        const std::optional<QDate> last = to ? text.date() : std::nullopt;
        // Each word needs its date and nothing may follow. "с 9 по 12" fails here, as 9 is no
        // date, and is read again from the start as term weeks by a new reader.
        if ((first || last) && from == first.has_value() && to == last.has_value() && text.atEnd()) {
            // Dates in the wrong order are refused outright, not tried as weeks.
            if (first && last && *last < *first)
                return std::nullopt;
            // m_weeks stays empty here, which is how mark() and runsOn() tell dates from term
            // weeks.
            weeks.m_from = first.value_or(QDate());
            weeks.m_to = last.value_or(QDate());
            return weeks;
        }
    }

    // Term weeks: "1–8", "1, 3, 5–9", "с 9", "с 9 по 12", "нед." anywhere after a number.
    WeeksText text(weeks.m_text);
    // One range per turn: "1, 3, 5–9" gives (1, 1), (3, 3) and (5, 9). A comma or semicolon
    // promises another number, so a trailing one makes the text unreadable.
    do {
        const bool from = text.word(u"с");
        const std::optional<int> first = text.number();
        if (!first || *first < 1 || *first > MaxTermWeek)
            return std::nullopt;
        // "с 9" alone is open-ended and stored as (9, INT_MAX); in "с 9 по 12" the end read below
        // replaces that, giving (9, 12).
        int last = from ? INT_MAX : *first;
        if (text.sign(Dashes) || text.word(u"по")) {
            const std::optional<int> end = text.number();
            if (!end || *end < *first || *end > MaxTermWeek)
                return std::nullopt;
            last = *end;
        }
        text.weekWord();
        weeks.m_weeks.emplace_back(*first, last);
    } while (text.sign(u",;"));
    if (!text.atEnd())
        return std::nullopt;
    return weeks;
}

QString LessonWeeks::mark() const
{
    if (isEmpty())
        return QString();
    if (m_weeks.empty()) {
        if (m_from.isValid() && m_to.isValid())
            return shortDate(m_from) + u'\u2013' + shortDate(m_to);
        // parse() stores at least one date when there are no weeks, so if the first is missing the
        // last is there.
        return m_from.isValid() ? u"с "_s + shortDate(m_from) : u"по "_s + shortDate(m_to);
    }
    QStringList parts;
    for (const auto &[first, last] : m_weeks) {
        // INT_MAX stands for "no end" and must not be printed as a week number.
        if (last == INT_MAX)
            parts << u"с "_s + QString::number(first);
        else if (first == last)
            parts << QString::number(first);
        else
            parts << QString::number(first) + u'\u2013' + QString::number(last);
    }
    return parts.join(u", "_s) + u" нед."_s;
}

int LessonWeeks::termWeek(const QDate &date, const TermDates &term)
{
    if (!term.isSet() || date < mondayOf(term.first))
        return 0;
    // Counts from Monday to Monday, so a term that begins midweek still has a whole first week.
    // With a first day of Wednesday 01.09.2027, Monday 30.08 is in week 1 and 06.09 is 7 / 7 + 1 =
    // 2. The term's last day is not looked at: later dates go on counting.
    return int(mondayOf(term.first).daysTo(mondayOf(date)) / 7) + 1;
}

bool LessonWeeks::runsOn(const QDate &date, const TermDates &term) const
{
    if (isEmpty())
        return true;
    if (m_weeks.empty())
        return (!m_from.isValid() || date >= m_from) && (!m_to.isValid() || date <= m_to);
    if (!term.isSet())
        return true;
    const int week = termWeek(date, term);
    // Before the term the week is 0, which no range holds, since parse() takes no week below 1.
    // Ranges may overlap or stand in any order.
    return std::any_of(m_weeks.begin(), m_weeks.end(),
        [week](const std::pair<int, int> &range) { return week >= range.first && week <= range.second; });
}

const LessonChange *TimetableExtras::changeOf(const QDate &date, int row) const
{
    // Searched from the back, so the change made last would win. The pointer leads into the list
    // and holds only until the list is modified.
    const auto found = std::find_if(changes.crbegin(), changes.crend(),
        [&](const LessonChange &change) { return change.date == date && change.row == row; });
    return found == changes.crend() ? nullptr : &*found;
}

const Homework *TimetableExtras::homeworkOf(const QDate &date, int row) const
{
    const auto found = std::find_if(homework.cbegin(), homework.cend(),
        [&](const Homework &task) { return task.date == date && task.row == row; });
    return found == homework.cend() ? nullptr : &*found;
}

const LessonChange *TimetableExtras::changeWithId(qint64 id) const
{
    const auto found = std::find_if(
        changes.cbegin(), changes.cend(), [id](const LessonChange &change) { return change.id == id; });
    return found == changes.cend() ? nullptr : &*found;
}

} // namespace zlv
