#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into PREFIX and checks that every file is where the
# desktop and the shell look for it: check-install.sh CMAKE BUILD PREFIX
set -euo pipefail
cmake=$1 build=$2 prefix=$3
id=io.github.zelovarika.Zelovarika
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The manifest of the user's own install stays as it was.
manifest=$build/install_manifest.txt
saved=$(mktemp)
trap 'if [ -s "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$saved" "$manifest"; fi' EXIT
[ -e "$manifest" ] && cp "$manifest" "$saved"

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

exe=$prefix/lib/zelovarika/zelovarika
[ -x "$exe" ] && [ ! -L "$exe" ] || fail "no executable in a folder of its own: $exe"
[ -L "$prefix/bin/zelovarika" ] || fail "no launcher link on the PATH"
[ "$(readlink -f "$prefix/bin/zelovarika")" = "$(readlink -f "$exe")" ] || fail "the launcher does not reach $exe"
window=$prefix/lib/zelovarika/zelovarika-window
[ -x "$window" ] || fail "no window program beside the executable"
[ -z "$(find "$prefix/lib/zelovarika" -name '*.so*')" ] || fail "libraries of the program's own are installed"

entry=$prefix/share/applications/$id.desktop
grep -qxF "Exec=\"$window\"" "$entry" || fail "the desktop entry does not start $window: $(grep ^Exec= "$entry")"
grep -qxF "Icon=$id" "$entry" || fail "the desktop entry names another icon"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
page=$prefix/share/man/man1/zelovarika.1
if [ -f "$page" ]; then
  grep -qx '\.SH ИМЯ' "$page" || fail "the manual page is not in Russian"
  # As man renders it under Debian's default locale: every character known.
  warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "the manual page does not render: $warnings"
else
  fail "no manual page"
fi
[ -f "$prefix/share/doc/zelovarika/LICENSE" ] || fail "no licence"

# Each PNG is in the folder of its own size (width and height from the header).
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}px icon"
    continue
  fi
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  [ $(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) -eq "$size" ] \
    && [ $(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4)) -eq "$size" ] || fail "$png is not ${size}x${size}"
done

exit $((failures > 0))
