#include "storage/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace zlv::cp1251 {
namespace {

constexpr char Name[] = "windows-1251";
// What the converter writes for a character the code page lacks; a file
// never receives it from here (the schedule file would end there).
constexpr char Substitute = 0x1A;

// One converter each per thread, opened once: a schedule file is read and
// written line by line. The code page keeps no state between characters.
QStringDecoder &decoder()
{
    thread_local QStringDecoder converter(Name);
    converter.resetState();
    return converter;
}

QByteArray convert(QStringView text)
{
    thread_local QStringEncoder converter(Name);
    converter.resetState();
    return converter.encode(text);
}

// The length of the character at i: two for a surrogate pair.
qsizetype characterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += characterLength(text, i))
        ++count;
    return count;
}

// A text the converter wrote one byte per character for, with no substitute.
bool wholly(QStringView text, const QByteArray &bytes)
{
    return !bytes.contains(Substitute) && bytes.size() == characterCount(text);
}

// The byte of one character, or nothing when the code page lacks it: the
// converter then raises its error flag, which stays set once raised, so the
// character gets a converter of its own. A character that Unicode lets be
// ignored it drops without a word; that is lacking too.
std::optional<char> byteOf(QStringView character)
{
    QStringEncoder converter(Name);
    const QByteArray bytes = converter.encode(character);
    if (converter.hasError() || bytes.size() != 1)
        return std::nullopt;
    return bytes.front();
}

} // namespace

QString decode(QByteArrayView bytes)
{
    return decoder().decode(bytes);
}

QByteArray encode(QStringView text)
{
    QByteArray bytes = convert(text);
    if (wholly(text, bytes))
        return bytes;
    // Each character the code page lacks, also one outside the Basic
    // Multilingual Plane, becomes one '?'.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const QStringView character = text.mid(i, characterLength(text, i));
        bytes += byteOf(character).value_or('?');
        i += character.size();
    }
    return bytes;
}

bool canEncode(QStringView text)
{
    if (wholly(text, convert(text)))
        return true;
    for (qsizetype i = 0; i < text.size();) {
        const QStringView character = text.mid(i, characterLength(text, i));
        if (!byteOf(character))
            return false;
        i += character.size();
    }
    return true;
}

} // namespace zlv::cp1251
