// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <QIODevice>

using namespace Qt::Literals::StringLiterals;

namespace zlv::cli {
namespace {

void put(QIODevice &device, const QByteArray &bytes)
{
    device.write(bytes);
}

} // namespace

void Output::line(const QString &text)
{
    put(m_out, (text + u'\n').toUtf8());
}

void Output::bytes(const QByteArray &bytes)
{
    put(m_out, bytes);
}

void Output::warn(const QString &text)
{
    // Whatever the text held, the message stays one line.
    put(m_err, (u"zelovarika: "_s + QString(text).replace(u'\n', u' ') + u'\n').toUtf8());
}

int Output::fail(const QString &text, int code)
{
    warn(text);
    return code;
}

} // namespace zlv::cli
