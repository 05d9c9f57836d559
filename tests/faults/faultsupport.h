// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace zlv::test {

// What a check run in a child process came to.
struct ChildOutcome
{
    enum Kind { Passed, Failed, Skipped, Hung, Crashed } kind = Failed;
    QString message; // what failed, why it was skipped, or how it ended
};

// Runs check in a forked child process, so that it may change what the whole
// process is (its user, its mounts, its limits) or hang without taking the test
// with it. check returns an empty text when all holds, else what went wrong;
// skip() inside it gives up with a reason. A child still running after
// timeoutMs is killed and counts as hung.
ChildOutcome runInChild(const std::function<QString()> &check, int timeoutMs = 20'000);

// Ends a check that this system cannot run; only inside runInChild.
[[noreturn]] void skip(const QString &reason);

// Ways to make a place unusable even for root; inside runInChild only, where
// mounts are private to the child. Each skips when the system cannot do it.

// Mounts a small filesystem over dir, with copies of the files that dir holds,
// and fills it to the last byte.
void mountFullFilesystem(const QString &dir);
// Mounts dir over itself read-only.
void mountReadOnly(const QString &dir);
// As root, turns into the user "nobody", who has no rights to the test's files.
void becomeUserWithoutRights();

} // namespace zlv::test

// In a test function: runs the check in a child and turns its outcome into a
// pass, a failure or a skip.
#define ZLV_VERIFY_IN_CHILD(check, timeoutMs)                                                                \
    do {                                                                                                     \
        const zlv::test::ChildOutcome outcome_ = zlv::test::runInChild(check, timeoutMs);                    \
        if (outcome_.kind == zlv::test::ChildOutcome::Skipped)                                               \
            QSKIP(qPrintable(outcome_.message));                                                             \
        QVERIFY2(outcome_.kind == zlv::test::ChildOutcome::Passed, qPrintable(outcome_.message));            \
    } while (false)
