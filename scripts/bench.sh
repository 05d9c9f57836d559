#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks in build-bench and runs them:
# the command line against a bare QCoreApplication, with the libraries each
# command loads; start-up to the first painted frame against its floors (an
# empty main window, one with a label, the main window's static twin), until
# all four windows exist, and each other window's first opening, under the
# offscreen platform and under X11 (Xvfb), with a font cache of its own; the
# instructions of each start-up; the program left alone, shown and in a
# notification area under Xvfb, against an empty window (memory at 20 s,
# wake-ups and CPU over a minute); the sync against a Radicale server of its
# own that keeps connections alive and counts them, against a minimal client's
# same uploads; the import of hostile feeds and of a department's feed,
# each as a whole process, against libical's own parse and expansion of the
# same file; and the micro-benchmarks, each beside its floor.
# Usage: scripts/bench.sh [start-up runs of each program, default 40]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}

scripts/install-deps.sh --test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZLV_BUILD_TESTS=OFF \
  -DZLV_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench --target zlv_commands zlv_startup zlv_idle zlv_micro zlv_sync zlv_import
bench=build-bench/bench

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A font cache of our own: a cache that another process has rewritten with
# odd file times makes the next start rescan every font (about 0.16 s), which
# would swamp the figures. The system's configuration with only our cache
# folder in it, filled once here.
mkdir "$scratch/fontconfig"
sed -e '/<cachedir/d' -e "s|</fontconfig>|<cachedir>$scratch/fontconfig</cachedir></fontconfig>|" \
  /etc/fonts/fonts.conf >"$scratch/fonts.conf"
export FONTCONFIG_FILE="$scratch/fonts.conf"
fc-cache

echo "== machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
"$bench/zlv_commands" "$runs"
echo
QT_QPA_PLATFORM=offscreen "$bench/zlv_startup" "$runs"
echo
tests/with-xvfb.sh "$bench/zlv_startup" "$runs"
echo

# Instruction counts do not depend on how busy the machine is.
"$bench/zlv_startup" --prepare "$scratch/run" >/dev/null
cp "$bench/zlv_startup_baseline" "$bench/zlv_startup_twin" "$scratch/run/"
instructions() {
  (cd "$scratch/run" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    2>&1 >/dev/null | sed -n 's/.*Collected : //p')
}
program=$(instructions ./zelovarika-window)
all=$(ZLV_BENCH_OPEN=all instructions ./zelovarika-window)
floor=$(instructions ./zlv_startup_baseline)
label=$(instructions ./zlv_startup_baseline --label)
twin=$(instructions ./zlv_startup_twin)
echo "Instructions (callgrind, offscreen)"
printf '  %-34s %14s\n' "zelovarika, first frame" "$program" "zelovarika, all four windows" "$all" \
  "empty QMainWindow" "$floor" "QMainWindow with one label" "$label" "static twin of the main window" "$twin"
awk -v p="$program" -v f="$floor" -v t="$twin" 'BEGIN {
  printf "  %-34s %13.1fx\n  %-34s %13.2fx\n", "first frame / empty window", p / f, "first frame / static twin", p / t }'
# Each window's first opening: the run that opens it after the first frame, less the first frame.
for window in editor about replacements; do
  opened=$(ZLV_BENCH_OPEN=$window instructions ./zelovarika-window)
  printf '  %-34s %14s\n' "first opening of $window" "$((opened - program))"
done
echo

tests/with-xvfb.sh "$bench/zlv_idle" 60
echo

"$bench/zlv_sync" 10
echo

"$bench/zlv_import" 5
echo

"$bench/zlv_micro" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
