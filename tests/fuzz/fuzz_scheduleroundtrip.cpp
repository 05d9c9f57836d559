// SPDX-License-Identifier: GPL-3.0-or-later
// 222 texts written and read again. Texts of code page 1251 characters without
// line ends and byte 26 come back unchanged; any other text, whatever it holds,
// still leaves the file with exactly 222 lines.
#include "fuzz/fuzzsupport.h"
#include "model/usererror.h"
#include "storage/codepage.h"
#include "storage/schedulefile.h"

#include <QList>

using namespace zlv;

namespace {

bool isPlainText(const QString &text)
{
    return cp1251::canEncode(text) && !text.contains(u'\n') && !text.contains(QChar(26));
}

// Code page 1251 texts: the input's bytes split at LF, byte 26 left out.
ScheduleValues plainTexts(QByteArray bytes)
{
    bytes.replace(char(26), QByteArray());
    const QList<QByteArray> lines = bytes.split('\n');
    ScheduleValues texts;
    for (int i = 0; i < ScheduleValueCount && i < lines.size(); ++i)
        texts[i] = cp1251::decode(lines[i]);
    return texts;
}

// Texts as a user may type or paste them: the input read as UTF-16 and split
// at U+001E, with line breaks, byte 26 and characters of any script.
ScheduleValues typedTexts(const QByteArray &bytes)
{
    const QString all(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    const QList<QStringView> parts = QStringView(all).split(QChar(0x1E));
    ScheduleValues texts;
    for (int i = 0; i < ScheduleValueCount && i < parts.size(); ++i)
        texts[i] = parts[i].toString();
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool typed = data[0] & 1;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const ScheduleValues texts = typed ? typedTexts(rest) : plainTexts(rest);

    const QString path = fuzz::scratchPath("roundtrip.zlv");
    ScheduleValues back;
    try {
        schedulefile::write(path, texts);
        back = schedulefile::read(path);
    } catch (const UserError &e) {
        fuzz::fail("a write or read failed", e.message());
    }

    const QByteArray file = fuzz::readBytes(path);
    fuzz::check(file.count('\n') == ScheduleValueCount, "the file does not have 222 lines");
    fuzz::check(file.count("\r\n") == ScheduleValueCount, "a line does not end with CR LF");
    fuzz::check(!file.contains(char(26)), "byte 26 in the file");
    for (int i = 0; i < ScheduleValueCount; ++i) {
        const QString detail = QStringLiteral("value %1").arg(i + 1);
        if (isPlainText(texts[i]))
            fuzz::check(back[i] == texts[i], "a text did not come back", detail);
        else
            fuzz::check(back[i].size() <= texts[i].size(), "a text grew", detail);
    }
    return 0;
}
