// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zlv::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1; // a file could not be read or written
inline constexpr int ExitUsage = 2; // the command line itself is wrong

// Everything the command line prints goes through here: UTF-8 whatever the
// locale, each error one line on the error stream.
class Output final
{
public:
    Output(QIODevice &out, QIODevice &err)
        : m_out(out)
        , m_err(err)
    { }

    void line(const QString &text);
    void bytes(const QByteArray &bytes);
    // A line on the error stream; the command goes on.
    void warn(const QString &text);
    // The error line, "zelovarika: text"; gives the exit code to return.
    int fail(const QString &text, int code = ExitFailure);

private:
    QIODevice &m_out;
    QIODevice &m_err;
};

} // namespace zlv::cli
