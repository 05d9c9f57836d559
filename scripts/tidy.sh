#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over the product's sources,
# from the compile commands of the build in build/ (configured here if need be).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null # generated headers and moc files
# The product's sources as the build compiles them (a source archive has no
# git to list them): every file but the tests', the benchmarks' and generated ones.
# The logging and test macros are used with no extra argument, as Qt documents.
run-clang-tidy -p build -quiet -extra-arg=-Wno-gnu-zero-variadic-macro-arguments "^$PWD/(?!tests/|bench/|build)[^/].*\.cpp\$"
