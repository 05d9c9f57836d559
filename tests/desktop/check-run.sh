#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run.sh as a student runs it, in a home folder of the test's own:
# it installs the program for the user, says in Russian what to do without
# a display, and with one starts the installed copy in the home folder; a
# later run keeps the installed copy's settings: check-run.sh SOURCE BUILD
set -u
source=$1 build=$2
home=$(mktemp -d)
program=$home/.local/lib/zelovarika
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The manifest of the user's own install stays as it was.
manifest=$build/install_manifest.txt
saved=$(mktemp)
[ -e "$manifest" ] && cp "$manifest" "$saved"
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  if [ -s "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$saved" "$manifest"; fi
  rm -rf "$home"
}
trap cleanup EXIT
run() { exec env "$@" HOME="$home" ZLV_BUILD_DIR="$build" "$source/scripts/run.sh"; }

# An autostart entry that an earlier run from the build folder wrote.
mkdir -p "$home/.config/autostart"
entry=$home/.config/autostart/io.github.zelovarika.Zelovarika.desktop
printf '[Desktop Entry]\nType=Application\nExec=%s --minimized\nPath=%s\n' \
  "$(realpath "$build")/app/zelovarika-window" "$source" >"$entry"

said=$(run -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "without a display the run ended with $rc"
grep -q 'графический сеанс' <<<"$said" || fail "without a display it does not say so in Russian: $said"
grep -qF -- "$home/.local/bin/zelovarika --day" <<<"$said" || fail "it does not show the command line: $said"
! grep -qi 'xvfb' <<<"$said" || fail "it tells a student about virtual displays: $said"
[ -x "$program/zelovarika-window" ] || fail "the program is not installed into $program"
[ -L "$home/.local/bin/zelovarika" ] || fail "no command on the PATH"
[ -f "$home/.local/share/applications/io.github.zelovarika.Zelovarika.desktop" ] || fail "no menu entry"
[ -f "$home/.local/share/icons/hicolor/scalable/apps/io.github.zelovarika.Zelovarika.svg" ] || fail "no icon"
grep -qx "Exec=$program/zelovarika-window --minimized" "$entry" || fail "the autostart entry still starts $(grep ^Exec= "$entry")"
grep -qx "Path=$home" "$entry" || fail "the autostart entry still starts in $(grep ^Path= "$entry")"

# The student's settings and timetable, then a later run with a display.
settings=$(printf '[options]\r\npar=4\r\n[extras]\r\nanchor=2027-02-08\r\nanchorparity=1\r\n')
printf '%s' "$settings" >"$program/zlv1.ini"
: >"$home/zlv.zlv"
run DISPLAY=:zelovarika-test QT_QPA_PLATFORM=offscreen >"$home/log" 2>&1 &
pid=$!
for _ in $(seq 600); do
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program/zelovarika-window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program/zelovarika-window" ]; then
  [ "$(readlink "/proc/$pid/cwd")" = "$home" ] || fail "the program runs in $(readlink "/proc/$pid/cwd"), not the home folder"
  sleep 1
  grep -qa 'anchor=2027-02-08' "$program/zlv1.ini" || fail "the installed copy's settings were lost: $(cat "$program/zlv1.ini")"
else
  fail "the installed program was not started: $(cat "$home/log")"
fi
exit $((failures > 0))
