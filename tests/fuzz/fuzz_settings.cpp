// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings file, read and then written. Reads give values of at
// most 2047 characters and integers exactly as the number rules say. After a
// write of a value without line ends and without surrounding blanks or quotes,
// reading the key gives the value back, every line of the file that does not
// hold the key is as it was, every line that holds it keeps its key as stored,
// and a UTF-8 byte-order mark at the start stays there. A line ends at LF,
// CR LF or a lone CR.
//
// Input: section name, LF, key name, LF, value, LF, then the file's bytes.
#include "fuzz/fuzzsupport.h"
#include "model/usererror.h"
#include "storage/codepage.h"
#include "storage/settingsfile.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedBlanks(QString s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// A section or key name that a line of the file can hold: no line end, no
// brackets or equals sign, no surrounding blanks.
QString nameFrom(const QByteArray &bytes, const QString &fallback)
{
    QString name = cp1251::decode(bytes);
    name.remove(QRegularExpression(u"[\\r\\n\\[\\]=]"_s));
    name = trimmedBlanks(name);
    return name.isEmpty() ? fallback : name;
}

QString valueFrom(const QByteArray &bytes)
{
    QString value = trimmedBlanks(cp1251::decode(bytes).remove(QRegularExpression(u"[\\r\\n]"_s)));
    while (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = trimmedBlanks(value.chopped(1));
    return value;
}

// Whether a text, as ReadString gives it, is a 32-bit number by the rules of
// ReadInteger, and which.
bool profileNumber(QString text, qint64 *number)
{
    if (text.size() > 2 && (text.startsWith(u"0x"_s) || text.startsWith(u"0X"_s)))
        text.replace(0, 2, u"$"_s);
    static const QRegularExpression decimal(u"^[+-]?[0-9]+$"_s);
    static const QRegularExpression hex(u"^\\$[0-9A-Fa-f]+$"_s);
    QString digits;
    bool negative = false;
    int base = 10;
    if (decimal.match(text).hasMatch()) {
        negative = text.front() == u'-';
        digits = text.front() == u'+' || negative ? text.mid(1) : text;
    } else if (hex.match(text).hasMatch()) {
        digits = text.mid(1);
        base = 16;
    } else {
        return false;
    }
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits.size() > 10)
        return false;
    qint64 n = digits.toLongLong(nullptr, base);
    if (base == 16) {
        if (n > std::numeric_limits<quint32>::max())
            return false;
        *number = static_cast<qint32>(static_cast<quint32>(n));
        return true;
    }
    n = negative ? -n : n;
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    *number = n;
    return true;
}

void checkReads(const SettingsFile &settings, const QString &section, const QString &key)
{
    const QString text = settings.ReadString(section, key, QString());
    fuzz::check(text.size() <= SettingsFile::MaxValueLength, "a value longer than 2047 characters");
    qint64 expected = 0;
    const bool isNumber = profileNumber(text, &expected);
    const int a = settings.ReadInteger(section, key, 0);
    const int b = settings.ReadInteger(section, key, 1);
    if (isNumber)
        fuzz::check(a == expected && b == expected, "a number read wrong", text);
    else
        fuzz::check(a == 0 && b == 1, "a text that is no number read as one", text);
}

struct Line
{
    QByteArray text; // without its line end
    QByteArray end; // "\r\n", "\n", "\r" or nothing for a last line without one
};

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The lines after a byte-order mark, which belongs to none of them.
QList<Line> linesOf(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype pos = bytes.startsWith(kByteOrderMark) ? qsizetype(sizeof kByteOrderMark - 1) : 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line {bytes.mid(pos, end - pos), QByteArray()};
        if (end < bytes.size())
            line.end = bytes.mid(end, 2) == "\r\n" ? QByteArray("\r\n") : bytes.mid(end, 1);
        lines.append(line);
        pos = end + line.end.size();
    }
    return lines;
}

bool holdsKey(const Line &line, const QString &key)
{
    const QString text = cp1251::decode(line.text);
    const qsizetype eq = text.indexOf(u'=');
    return eq >= 0 && !trimmedBlanks(text).startsWith(u'[')
        && trimmedBlanks(text.left(eq)).compare(key, Qt::CaseInsensitive) == 0;
}

// The lines without the key, and the key parts (up to "=") of the others.
QList<Line> linesWithout(const QList<Line> &lines, const QString &key, QList<QByteArray> *keyParts)
{
    QList<Line> rest;
    for (const Line &line : lines) {
        if (holdsKey(line, key))
            keyParts->append(line.text.left(line.text.indexOf('=') + 1));
        else
            rest.append(line);
    }
    return rest;
}

void checkOtherLinesKept(
    const QByteArray &before, const QByteArray &after, const QString &section, const QString &key)
{
    fuzz::check(before.startsWith(kByteOrderMark) == after.startsWith(kByteOrderMark),
        "the byte-order mark was added or lost");
    QList<QByteArray> keyPartsBefore, keyPartsAfter;
    const QList<Line> old = linesWithout(linesOf(before), key, &keyPartsBefore);
    QList<Line> now = linesWithout(linesOf(after), key, &keyPartsAfter);
    // A replaced value keeps its key as stored; a new key is written as given.
    if (keyPartsAfter.size() == keyPartsBefore.size() + 1
        && keyPartsAfter.count(cp1251::encode(key) + '=') > keyPartsBefore.count(cp1251::encode(key) + '='))
        keyPartsAfter.removeOne(cp1251::encode(key) + '=');
    std::sort(keyPartsBefore.begin(), keyPartsBefore.end());
    std::sort(keyPartsAfter.begin(), keyPartsAfter.end());
    fuzz::check(keyPartsAfter == keyPartsBefore, "key lines were added or removed, or a stored key changed");

    // A missing section is appended at the end.
    if (now.size() == old.size() + 1 && now.last().text == '[' + cp1251::encode(section) + ']')
        now.removeLast();
    fuzz::check(now.size() == old.size(), "lines were added or removed");
    for (qsizetype i = 0; i < old.size(); ++i) {
        const QString detail = QStringLiteral("line %1").arg(i + 1);
        fuzz::check(now[i].text == old[i].text, "a line that does not hold the key changed", detail);
        // Only the last line can lack a line end; it gains one when something is appended.
        fuzz::check(now[i].end == old[i].end || (old[i].end.isEmpty() && now[i].end == "\r\n"),
            "a line end changed", detail);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\n');
    if (parts.size() < 4)
        return 0;
    const QString section = nameFrom(parts[0], u"options"_s);
    const QString key = nameFrom(parts[1], u"par"_s);
    const QString value = valueFrom(parts[2]);
    const QByteArray before
        = fuzz::bytesOf(data, size).mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);

    const QString path = fuzz::scratchPath("zlv1.ini");
    fuzz::writeBytes(path, before);
    const SettingsFile settings(path);
    checkReads(settings, section, key);
    checkReads(settings, u"options"_s, u"par"_s);

    try {
        settings.WriteString(section, key, value);
    } catch (const UserError &e) {
        fuzz::fail("a write into a writable folder failed", e.message());
    }
    fuzz::check(settings.ReadString(section, key, u"?default"_s) == value.left(SettingsFile::MaxValueLength),
        "the value written did not come back", value);
    checkOtherLinesKept(before, fuzz::readBytes(path), section, key);
    checkReads(settings, section, key);
    return 0;
}
