#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed program through its launcher link, as the shell does,
# and checks that it keeps its settings beside the real executable:
# check-installed-start.sh PREFIX
set -u
prefix=$1
settings=$prefix/lib/zelovarika/zlv1.ini
work=$(mktemp -d)
: >"$work/zlv.zlv" # an existing, empty timetable: no first-start message
rm -f "$settings"

(cd "$work" && exec env QT_QPA_PLATFORM=offscreen "$prefix/bin/zelovarika") >"$work/log" 2>&1 &
program=$!
for _ in $(seq 300); do
  [ -s "$settings" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null

rc=0
if [ ! -s "$settings" ]; then
  echo "FAIL: no settings file at $settings; the program said:"
  cat "$work/log"
  rc=1
elif [ -e "$prefix/bin/zlv1.ini" ]; then
  echo "FAIL: the settings file went beside the launcher link"
  rc=1
fi
rm -rf "$work"
exit "$rc"
