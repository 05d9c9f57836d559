#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in build-bench and runs them:
# start-up to the first painted frame against an empty main window, under the
# offscreen platform and under X11 (Xvfb); the instructions both start-ups
# take; and the micro-benchmarks, each beside its floor.
# Usage: scripts/bench.sh [start-up runs of each program, default 40]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}

scripts/install-deps.sh --test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZLV_BUILD_TESTS=OFF \
  -DZLV_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench --target zlv_startup zlv_micro
bench=build-bench/bench

echo "== machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
QT_QPA_PLATFORM=offscreen "$bench/zlv_startup" "$runs"
echo
tests/with-xvfb.sh "$bench/zlv_startup" "$runs"
echo

# Instruction counts do not depend on how busy the machine is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$bench/zlv_startup" --prepare "$scratch" >/dev/null
cp "$bench/zlv_startup_baseline" "$scratch/"
instructions() {
  (cd "$scratch" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 \
    >/dev/null | sed -n 's/.*Collected : //p')
}
program=$(instructions ./zelovarika)
floor=$(instructions ./zlv_startup_baseline)
label=$(instructions ./zlv_startup_baseline --label)
echo "Instructions to the first painted frame (callgrind, offscreen)"
printf '  %-28s %14s\n' "zelovarika" "$program" "empty QMainWindow (floor)" "$floor" \
  "QMainWindow with one label" "$label"
awk -v p="$program" -v f="$floor" 'BEGIN { printf "  %-28s %13.1fx\n", "zelovarika against the floor", p / f }'
echo

"$bench/zlv_micro" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
