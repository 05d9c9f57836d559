#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window program's first start in an empty folder, copied there
# alone, on a real X server: no error but the welcome over the main window,
# the empty schedule file created, and once the welcome is answered with its
# default ("Открыть редактор") the week named in the settings file beside the
# executable and the editor open; a lesson typed there and never saved goes
# to the recovery file when the session ends the program.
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

timeout 20 xdotool search --sync --onlyvisible --name '^ZELOVARIKA v 2\.1$' >/dev/null || fail "the main window did not open"
welcome=$(timeout 20 xdotool search --sync --onlyvisible --name '^Добро пожаловать$' | head -n 1) || fail "no welcome"
! xdotool search --name '^Ошибка$' >/dev/null 2>&1 || fail "an error box at the first start"
[ -f zlv.zlv ] || fail "zlv.zlv was not created in the working folder"
[ ! -s zlv.zlv ] || fail "zlv.zlv is not empty"
[ "$(od -An -c "$dir/bin/zlv1.ini" | tr -s ' ')" = "$(printf '[options]\r\npar=6\r\n' | od -An -c | tr -s ' ')" ] \
  || fail "zlv1.ini holds $(od -c "$dir/bin/zlv1.ini") before the welcome is answered"

xdotool windowactivate --sync "$welcome" 2>/dev/null || xdotool windowfocus --sync "$welcome"
xdotool key --clearmodifiers Return
timeout 20 xdotool search --sync --onlyvisible --name '^Редактор$' >/dev/null || fail "the editor did not open"
for _ in $(seq 100); do grep -q '^anchorparity=' "$dir/bin/zlv1.ini" && break; sleep 0.1; done
monday=$(date -d "$(( ($(date +%u) + 6) % 7 )) days ago" +%F)
[ "$(date +%u)" = 7 ] && monday=$(date -d tomorrow +%F) # on a Sunday the coming week
tr -d '\r' <"$dir/bin/zlv1.ini" | grep -qx "anchor=$monday" || fail "this week is not named: $(cat "$dir/bin/zlv1.ini")"
tr -d '\r' <"$dir/bin/zlv1.ini" | grep -qx 'anchorparity=[12]' || fail "no week type: $(cat "$dir/bin/zlv1.ini")"
kill -0 "$pid" || fail "the program has ended"

# A lesson typed and never saved, then the session ends the program: the
# work goes to the recovery file beside the schedule file, without a question.
editor=$(xdotool search --onlyvisible --name '^Редактор$' | head -n 1)
xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"
xdotool key --clearmodifiers Tab Tab
xdotool type --delay 20 Fizika
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "the program did not end when asked to"
recovery=zlv-несохранённое.zlv
[ -f "$recovery" ] || fail "no recovery file: $(ls)"
grep -qa Fizika "$recovery" || fail "the recovery file lacks the typed lesson"
[ ! -s zlv.zlv ] || fail "the schedule file was written unasked"
echo "first start: 1 passed, 0 failed"
