#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window program's first start in an empty folder, copied there
# alone, on a real X server: it names the missing schedule file, creates it
# empty once the message is answered, and leaves a settings file beside the
# executable.
set -euo pipefail
program=$1

dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/work"
cp "$program" "$dir/bin/zelovarika-window"
cd "$dir/work"
"$dir/bin/zelovarika-window" &
pid=$!

fail() { echo "FAIL: $*" >&2; exit 1; }

box=$(timeout 20 xdotool search --sync --name '^Ошибка$' | head -n 1) || fail "no message about the missing schedule file"
[ ! -e zlv.zlv ] || fail "zlv.zlv exists before the message is answered"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return

timeout 20 xdotool search --sync --onlyvisible --name '^ZELOVARIKA v 2\.1$' >/dev/null || fail "the main window did not open"
for _ in $(seq 100); do [ -e zlv.zlv ] && break; sleep 0.1; done
[ -f zlv.zlv ] || fail "zlv.zlv was not created in the working folder"
[ ! -s zlv.zlv ] || fail "zlv.zlv is not empty"
[ -f "$dir/bin/zlv1.ini" ] || fail "zlv1.ini is not beside the executable"
[ "$(od -An -c "$dir/bin/zlv1.ini" | tr -s ' ')" = "$(printf '[options]\r\npar=6\r\n' | od -An -c | tr -s ' ')" ] \
  || fail "zlv1.ini holds $(od -c "$dir/bin/zlv1.ini")"
kill -0 "$pid" || fail "the program has ended"
echo "first start: 1 passed, 0 failed"
