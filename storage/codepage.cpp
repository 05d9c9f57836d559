// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <memory>

namespace zlv::cp1251 {
namespace {

constexpr char Name[] = "windows-1251";

// One converter each per thread, opened once: a schedule file is read and
// written line by line. The code page keeps no state between characters.
QStringDecoder &decoder()
{
    thread_local QStringDecoder converter(Name);
    converter.resetState();
    return converter;
}

using ByteTable = std::array<qint16, 0x10000>;

// The byte of each character the code page holds, -1 for any other: the
// decoder's 256 characters turned round, once. Texts are encoded through it
// rather than a converter per character (once a converter meets a character
// it lacks, its error flag stays set, and opening one is dear: a long text
// of such characters took minutes). No character outside the Basic
// Multilingual Plane is held.
const ByteTable &byteTable()
{
    static const std::unique_ptr<const ByteTable> table = [] {
        auto bytes = std::make_unique<ByteTable>();
        bytes->fill(-1);
        QStringDecoder converter(Name);
        for (int b = 0; b < 256; ++b) {
            const QString character = converter.decode(QByteArray(1, char(b)));
            if (character.size() == 1)
                (*bytes)[character.front().unicode()] = qint16(b);
        }
        return bytes;
    }();
    return *table;
}

// The length of the character at i: two for a surrogate pair.
qsizetype characterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    return decoder().decode(bytes);
}

QByteArray encode(QStringView text)
{
    const ByteTable &table = byteTable();
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each character the code page lacks, also one outside the Basic
    // Multilingual Plane, becomes one '?'.
    for (qsizetype i = 0; i < text.size(); i += characterLength(text, i)) {
        const qint16 byte = table[text[i].unicode()];
        bytes += byte >= 0 && characterLength(text, i) == 1 ? char(byte) : '?';
    }
    return bytes;
}

bool canEncode(QStringView text)
{
    const ByteTable &table = byteTable();
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return table[c.unicode()] >= 0; });
}

} // namespace zlv::cp1251
