// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zlv {

// "zelovarika.settings": where the settings file is written and what
// stopped a write (QT_LOGGING_RULES="zelovarika.*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(settingsLog)

// An INI file read and edited in place. Section and key names match without
// regard to case; every byte that a write does not edit stays as it was. A
// line ends at LF, CR LF or a lone CR, and a UTF-8 byte-order mark at the
// start belongs to no line. Each read opens the file and lets go of it,
// unless the object is a snapshot.
class SettingsFile
{
public:
    explicit SettingsFile(QString path)
        : m_path(std::move(path))
    { }

    // The file read once, now: the reads of this object answer from what was
    // read (a file that could not be read gives the defaults), so that what
    // one action reads is one state of the file. A write still edits the
    // file as it is then, and the snapshot takes what was written.
    static SettingsFile snapshot(QString path);

    const QString &path() const { return m_path; }

    // The value without surrounding blanks and one pair of enclosing quotes,
    // cut to 2047 characters; the default when the section or key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // ReadString for each key in turn, the file read once.
    QStringList ReadStrings(
        const QString &section, const QStringList &keys, const QString &defaultValue) const;
    // Each key line of the first section of that name in turn, its value as
    // ReadString gives it; a key written twice comes twice.
    void ReadSectionValues(
        const QString &section, const std::function<void(QStringView key, const QString &value)> &each) const;

    // A decimal number with an optional sign, or "$" or "0x" followed by hex
    // digits; anything else, or a number beyond 32 bits, gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;

    // An existing key keeps its stored spelling and everything up to its value;
    // a new key is written as given. Each write holds the lock file
    // "<path>.lock" from reading to replacing, so that writes from several
    // processes all land. Throw UserError("Unable to write to <path>") when
    // the file cannot be written or the lock is not had within LockTimeoutMs.
    void WriteString(const QString &section, const QString &key, const QString &value) const;
    void WriteInteger(const QString &section, const QString &key, int value) const;

    static constexpr int MaxValueLength = 2047;
    static constexpr int LockTimeoutMs = 5000;

private:
    struct Text
    {
        QString text; // decoded, one character per byte
        qsizetype start = 0; // after a byte-order mark
    };
    // The snapshot's text, else the file's as it is now; none when it cannot be read.
    std::optional<Text> text() const;

    QString m_path;
    bool m_isSnapshot = false;
    mutable std::optional<Text> m_snapshot;
};

// The conversion of ReadInteger, exposed for its own tests.
bool parseProfileInteger(QString text, int *value);

// The value to write so that ReadString gives text back whole: quoted when
// it begins or ends with a blank or a quote, which reading would trim. None
// when the file cannot hold it: a character outside code page 1251 or a line
// break.
std::optional<QString> storableProfileValue(const QString &text);

} // namespace zlv
