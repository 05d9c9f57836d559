#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each one for the given number of
# seconds (default 600), starting from the seed inputs in tests/fuzz/corpus.
# New inputs go to a scratch folder, so the kept corpus stays as it is; an
# input that breaks an invariant is saved in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZLV_BUILD_FUZZERS=ON -DZLV_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target zlv_fuzzers

mkdir -p build-fuzz/findings
# Saves are synced to disk; a memory-backed scratch folder keeps that from
# setting the pace. The targets' own temporary files go there too.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d -p /dev/shm)
else
  scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
export TMPDIR="$scratch/tmp"

# Memory: a target's own use stays near 50 MB (one input run 80,000 times
# does not grow), but the sanitizer's quarantine of freed blocks takes 256 MB
# by default and a long run grew past 800 MB with it. A smaller quarantine
# still catches use after free, and a target over the limit stops with the
# input that took it there.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
for target in fuzz_scheduleread fuzz_scheduleroundtrip fuzz_settings fuzz_commandline fuzz_calendarwrite \
  fuzz_calendarimport fuzz_serverlisting; do
  echo "== $target: ${seconds}s"
  mkdir "$scratch/$target"
  build-fuzz/tests/fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/$target- "$scratch/$target" \
    tests/fuzz/corpus/$target
done
