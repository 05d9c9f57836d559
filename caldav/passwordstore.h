// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zlv::caldav {

// The password for a sync without a keyring: for a cron job or a timer.
inline constexpr const char *PasswordVariable = "ZELOVARIKA_CALDAV_PASSWORD";

struct PasswordAnswer
{
    enum class Status { Found, NotStored, NoKeyring };
    Status status = Status::NotStored;
    QString password;
    QString problem; // why no keyring answered, in Russian (keyringProblem())
};

// Where the calendar password is kept: the desktop's keyring, never the
// settings file. Answers come later, through the callbacks.
class PasswordStore
{
public:
    using ReadDone = std::function<void(const PasswordAnswer &)>;
    using WriteDone = std::function<void(const QString &problem)>; // empty: stored; else in Russian

    virtual ~PasswordStore() = default;
    virtual void read(const QString &key, ReadDone done) = 0;
    virtual void write(const QString &key, const QString &password, WriteDone done) = 0;
};

// The desktop's keyring through its Secret Service (QtKeychain); no
// fallback into a file.
class KeyringPasswordStore final : public PasswordStore
{
public:
    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const QString &password, WriteDone done) override;
};

// What the keyring's error (a QKeychain::Error) means for the student, in
// Russian: the keyring library's own English text is left out of the sentence.
QString keyringProblem(int error);

// The password's name in the keyring: the user at the server's origin.
QString passwordKey(const QString &user, const QUrl &calendar);

// Waits for the answer, for the command line.
PasswordAnswer readPasswordNow(PasswordStore &store, const QString &key);

} // namespace zlv::caldav
