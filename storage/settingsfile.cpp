// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settingsfile.h"

#include "model/digits.h"
#include "storage/codepage.h"
#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

Q_LOGGING_CATEGORY(settingsLog, "zelovarika.settings", QtWarningMsg)
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QStringView trimmedBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the key and the section that a read or write asks for stand in the file.
// Offsets are in characters of the decoded text, which are its bytes one for one.
struct Lookup
{
    bool sectionFound = false;
    qsizetype sectionEnd = 0; // just past the last non-blank line of the section
    bool sectionEndHasEol = true;
    bool keyFound = false;
    qsizetype valueStart = 0; // after the key, "=" and the blanks before the value
    qsizetype keyLineEnd = 0; // before the line end
    QStringView value;
};

// A file saved as UTF-8 by a text editor may start with a byte-order mark; it
// belongs to no line and stays where it is.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

qsizetype byteOrderMarkLength(const QByteArray &bytes)
{
    return bytes.startsWith(ByteOrderMark) ? qsizetype(sizeof ByteOrderMark - 1) : 0;
}

// A line ends at LF, CR LF or a lone CR, as with the system's profile functions.
qsizetype lineEndAt(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == u'\n' || text[i] == u'\r')
            return i;
    return -1;
}

// Walks the first section of that name line by line and hands each key line
// to onKey(name, line, line's start, line's end before its line end, the
// lookup so far), which may note its key in the lookup.
template<typename OnKey>
Lookup scanSection(QStringView text, qsizetype start, QStringView section, OnKey &&onKey)
{
    Lookup found;
    enum class Where { Before, Inside, After } where = Where::Before;
    qsizetype pos = start;
    while (pos < text.size() && where != Where::After) {
        const qsizetype eol = lineEndAt(text, pos);
        const bool hasEol = eol >= 0;
        const qsizetype contentEnd = hasEol ? eol : text.size();
        qsizetype next = contentEnd;
        if (hasEol)
            next += text.mid(eol).startsWith(u"\r\n") ? 2 : 1;
        const QStringView line = text.mid(pos, contentEnd - pos);
        const QStringView trimmed = trimmedBlanks(line);

        if (trimmed.startsWith(u'[')) {
            if (where == Where::Inside) {
                where = Where::After; // only the first section of that name counts
            } else {
                const qsizetype close = trimmed.indexOf(u']');
                const QStringView name
                    = trimmedBlanks(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
                if (sameName(name, section)) {
                    where = Where::Inside;
                    found.sectionFound = true;
                    found.sectionEnd = next;
                    found.sectionEndHasEol = hasEol;
                }
            }
        } else if (where == Where::Inside && !trimmed.isEmpty()) {
            found.sectionEnd = next;
            found.sectionEndHasEol = hasEol;
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0)
                onKey(trimmedBlanks(line.left(eq)), line, pos, contentEnd, found);
        }
        pos = next;
    }
    return found;
}

// A key line as the lookup holds it.
void noteKey(Lookup &found, QStringView line, qsizetype pos, qsizetype contentEnd)
{
    const qsizetype eq = line.indexOf(u'=');
    found.keyFound = true;
    found.keyLineEnd = contentEnd;
    found.value = line.mid(eq + 1);
    // The key keeps its stored spelling and layout; only the value changes.
    qsizetype leading = 0;
    while (leading < found.value.size() && isBlank(found.value[leading]))
        ++leading;
    found.valueStart = pos + eq + 1 + (leading < found.value.size() ? leading : 0);
}

Lookup find(QStringView text, qsizetype start, QStringView section, QStringView key)
{
    return scanSection(text, start, section,
        [key](QStringView name, QStringView line, qsizetype pos, qsizetype contentEnd, Lookup &found) {
            if (!found.keyFound && sameName(name, key))
                noteKey(found, line, pos, contentEnd);
        });
}

// Asked for every few milliseconds: the lock's own waiting doubles its pauses
// up to seconds, so that a program writing keys one after another would have
// it nearly every time it is asked.
bool takeLock(QLockFile &lock)
{
    const QDeadlineTimer deadline(SettingsFile::LockTimeoutMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

std::optional<QByteArray> readAll(const QString &path)
{
    if (isSpecialFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The value as ReadString gives it, from the key found.
QString storedValue(const Lookup &found)
{
    QStringView value = trimmedBlanks(found.value);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(SettingsFile::MaxValueLength).toString();
}

} // namespace

QString SettingsFile::ReadString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<Text> read = text();
    if (!read)
        return defaultValue;
    const Lookup found = find(read->text, read->start, section, key);
    return found.keyFound ? storedValue(found) : defaultValue;
}

SettingsFile SettingsFile::snapshot(QString path)
{
    SettingsFile file(std::move(path));
    file.m_snapshot = file.text();
    file.m_isSnapshot = true;
    return file;
}

std::optional<SettingsFile::Text> SettingsFile::text() const
{
    if (m_isSnapshot)
        return m_snapshot;
    const std::optional<QByteArray> bytes = readAll(m_path);
    if (!bytes)
        return std::nullopt;
    return Text {cp1251::decode(*bytes), byteOrderMarkLength(*bytes)};
}

void SettingsFile::ReadSectionValues(
    const QString &section, const std::function<void(QStringView key, const QString &value)> &each) const
{
    const std::optional<Text> read = text();
    if (!read)
        return;
    scanSection(read->text, read->start, section,
        [&](QStringView name, QStringView line, qsizetype pos, qsizetype contentEnd, Lookup &) {
            Lookup key;
            noteKey(key, line, pos, contentEnd);
            each(name, storedValue(key));
        });
}

QStringList SettingsFile::ReadStrings(
    const QString &section, const QStringList &keys, const QString &defaultValue) const
{
    QStringList values(keys.size(), defaultValue);
    // One walk through the section for all the keys; the first line of a
    // key counts. Each name is folded into the same buffer, a key being short.
    QHash<QString, qsizetype> wanted;
    wanted.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        wanted.insert(keys[i].toCaseFolded(), i);
    QString folded;
    ReadSectionValues(section, [&](QStringView name, const QString &value) {
        folded.resize(name.size());
        std::transform(name.begin(), name.end(), folded.begin(), [](QChar c) { return c.toCaseFolded(); });
        const auto at = wanted.find(folded);
        if (at == wanted.end())
            return;
        values[*at] = value;
        wanted.erase(at);
    });
    return values;
}

bool parseProfileInteger(QString text, int *value)
{
    if (text.size() > 2 && (text.startsWith(u"0x"_s) || text.startsWith(u"0X"_s)))
        text.replace(0, 2, u"$"_s);
    if (text.isEmpty())
        return false;

    bool ok = false;
    if (text.front() == u'$') {
        // Hexadecimal is taken as 32 bits, so $FFFFFFFF is -1.
        // Hex digits only: the conversion alone would also take a sign, blanks,
        // a second "0x", or stop quietly at a NUL.
        const QStringView digits = QStringView(text).mid(1);
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit))
            return false;
        const qulonglong n = digits.toULongLong(&ok, 16);
        if (!ok || n > std::numeric_limits<quint32>::max())
            return false;
        *value = static_cast<int>(static_cast<quint32>(n));
        return true;
    }
    for (qsizetype i = (text.front() == u'+' || text.front() == u'-') ? 1 : 0; i < text.size(); ++i)
        if (!isAsciiDigit(text[i]))
            return false;
    const int n = text.toInt(&ok, 10);
    if (!ok)
        return false;
    *value = n;
    return true;
}

int SettingsFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    return parseProfileInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

void SettingsFile::WriteString(const QString &section, const QString &key, const QString &value) const
{
    const auto fail = [this](const char *why) {
        qCInfo(settingsLog) << "not written:" << m_path << why;
        return UserError(u"Unable to write to "_s + m_path);
    };
    qCDebug(settingsLog) << "writing" << section << key << "to" << m_path;

    // Another copy of the program may be writing a key of its own: the file
    // is read, edited and replaced under a lock beside it, so neither write
    // is lost. A lock left by a process that has gone is taken over. Where
    // the folder refuses the lock file, as it refuses every new file, the
    // file itself is rewritten in place without one.
    if (isSpecialFile(m_path))
        throw fail("not a file");
    QLockFile lock(m_path + u".lock"_s);
    if (!takeLock(lock)) {
        if (lock.error() != QLockFile::PermissionError)
            throw fail("another copy holds the lock");
        qCDebug(settingsLog) << "the folder refuses the lock file: written in place";
    }

    QByteArray bytes;
    if (QFile::exists(m_path)) {
        std::optional<QByteArray> existing = readAll(m_path);
        if (!existing)
            throw fail("cannot be read");
        bytes = std::move(*existing);
    }
    const QString text = cp1251::decode(bytes);
    const qsizetype start = byteOrderMarkLength(bytes);
    const Lookup found = find(text, start, section, key);
    const QByteArray keyLine = cp1251::encode(QString(key + u'=' + value));

    if (found.keyFound) {
        bytes.replace(found.valueStart, found.keyLineEnd - found.valueStart, cp1251::encode(value));
    } else if (found.sectionFound) {
        QByteArray insert = found.sectionEndHasEol ? QByteArray() : QByteArray("\r\n");
        insert += keyLine + "\r\n";
        bytes.insert(found.sectionEnd, insert);
    } else {
        if (bytes.size() > start && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
        bytes += '[' + cp1251::encode(section) + "]\r\n" + keyLine + "\r\n";
    }

    QString reason;
    if (!writeFileAtomically(m_path, bytes, &reason))
        throw fail(qPrintable(reason));
    if (m_isSnapshot)
        m_snapshot = Text {cp1251::decode(bytes), start};
}

std::optional<QString> storableProfileValue(const QString &text)
{
    if (!cp1251::canEncode(text) || text.contains(u'\n') || text.contains(u'\r'))
        return std::nullopt;
    if (text.isEmpty())
        return text;
    const auto trimmedOnRead = [](QChar c) { return isBlank(c) || c == u'"' || c == u'\''; };
    const bool quote = trimmedOnRead(text.front()) || trimmedOnRead(text.back());
    return quote ? u'"' + text + u'"' : text;
}

void SettingsFile::WriteInteger(const QString &section, const QString &key, int value) const
{
    WriteString(section, key, QString::number(value));
}

} // namespace zlv
