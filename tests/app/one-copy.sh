#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One running copy of the real program on a real X server: a second start
# hands over and ends, the command line never asks the running copy (even a
# hung one), and a copy killed outright does not keep the next start out.
set -euo pipefail
program=$1

dir=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill -KILL "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/bin" "$dir/work" "$dir/runtime"
cp "$program" "$(dirname "$program")/zelovarika-window" "$dir/bin/" # the command hands over to the window program
printf 'Физика\r\n' | iconv -f UTF-8 -t CP1251 > "$dir/work/zlv.zlv"
export XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/config
cd "$dir/work"

fail() { echo "FAIL: $*" >&2; exit 1; }
windows() { xdotool search --onlyvisible --name '^ZELOVARIKA v 2\.1$' 2>/dev/null | wc -l; }
start_first() {
  "$dir/bin/zelovarika" &
  pids+=($!)
  first=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^ZELOVARIKA v 2\.1$' >/dev/null || fail "the window did not open"
}

start_first
said=$(timeout 20 "$dir/bin/zelovarika" 2>&1) || fail "a second start did not end with 0"
grep -q 'уже запущена, её окно выведено на передний план' <<<"$said" || fail "a second start said: $said"
sleep 0.5
[ "$(windows)" = 1 ] || fail "$(windows) windows after a second start"
kill -0 "$first" || fail "the running copy has ended"

# A hung copy: the command line answers all the same.
kill -STOP "$first"
timeout 10 "$dir/bin/zelovarika" --day 2026-09-01 >/dev/null || fail "the command line waited for the running copy"
kill -CONT "$first"

# Killed outright, it leaves its lock and its folder of requests behind.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
start_first
kill -0 "$first" || fail "the start after a crash ended"
timeout 20 "$dir/bin/zelovarika" || fail "a second start after the crash did not end with 0"
sleep 0.5
[ "$(windows)" = 1 ] || fail "$(windows) windows after the crash"
echo "one copy: 1 passed, 0 failed"
