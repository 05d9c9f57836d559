#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the product's sources,
# from the compile commands of the build in build/ (configured here if need be).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null # generated headers and moc files
mapfile -t sources < <(git ls-files '*.cpp' | grep -v '^tests/\|^bench/')
run-clang-tidy -p build -quiet "${sources[@]}"
