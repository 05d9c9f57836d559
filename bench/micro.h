// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the micro-benchmarks. Each benchmark is named "<what>/<whose>":
// "zelovarika" for our code, "floor ..." for the least that Qt or the system
// needs to do the same, measured in the same run. The summary at the end
// sets each figure next to its floors.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace zlv::bench {

inline constexpr char kOurs[] = "zelovarika";

// Registers a benchmark "<what>/<whose>" that times one call of call per
// iteration, in microseconds.
void add(const char *what, const char *whose, std::function<void()> call);

// The bare system calls that every file access needs at least.
QByteArray posixReadAll(const QString &path);
// Writes beside the file, makes the bytes durable and renames them over the
// file: the least that a replace which survives a crash can do.
void posixSafeReplace(const QString &path, const QByteArray &bytes);

// The windows live as long as the application object; main lets go of them
// before it destroys that.
void releaseWindows();

} // namespace zlv::bench
