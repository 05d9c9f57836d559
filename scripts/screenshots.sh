#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders README's pictures of the four windows and of the printed page into
# docs/: the windows under a virtual display, a fixed date (libfaketime) and
# the Russian locale.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/install-deps.sh --test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZLV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target zlv_screenshots

mkdir -p docs
shot() { # window, date and time, picture
  FAKETIME_DONT_FAKE_MONOTONIC=1 tests/with-xvfb.sh \
    env LC_ALL=ru_RU.UTF-8 faketime -f "@$2" "$build/tests/desktop/zlv_screenshots" "$1" "docs/$3"
  echo "docs/$3"
}
shot main "2026-09-08 10:20:00" main-weekday.png # a Tuesday
shot main "2026-09-13 12:00:00" main-sunday.png
shot main-wide "2026-09-08 10:20:00" main-wide.png
shot main-dated "2026-09-08 10:20:00" main-dated.png
shot welcome "2026-09-08 10:20:00" welcome.png
shot editor "2026-09-08 10:20:00" editor.png
shot about "2026-09-08 10:20:00" about.png
shot replacements "2026-09-08 10:20:00" replacements.png

# Both weeks as printed: the PDF, rendered at a modest size.
sheet=$(mktemp --suffix=.pdf)
trap 'rm -f "$sheet"' EXIT
FAKETIME_DONT_FAKE_MONOTONIC=1 QT_QPA_PLATFORM=offscreen \
  faketime -f "@2026-09-08 10:20:00" "$build/tests/desktop/zlv_screenshots" printed "$sheet"
pdftoppm -png -r 80 -singlefile "$sheet" docs/printed-page
echo docs/printed-page.png
