#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the window module loads at start: none of the libraries that only the
# import, the sync, the print preview and the calendar file need; their
# modules beside it load them and export the entries the windows look up.
set -euo pipefail
folder=$(dirname "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }
# Each list read whole first: grep -q leaving a pipe early would fail the
# writer with SIGPIPE, and pipefail the test.
loads() { grep -q "^[[:space:]]*$2" <<<"$(ldd "$folder/$1")"; }
exports() { grep -qx "$2" <<<"$(readelf -W --dyn-syms "$folder/$1" | awk '$7 != "UND" { print $8 }')"; }

for library in libQt6Network libqt6keychain libQt6PrintSupport libical; do
  if loads zelovarika-window.so "$library"; then fail "the window module loads $library at start"; fi
done
loads zelovarika-network-windows.so libQt6Network || fail "the import and sync module lacks Qt Network"
loads zelovarika-network-windows.so libqt6keychain || fail "the import and sync module lacks the keyring"
loads zelovarika-preview.so libQt6PrintSupport || fail "the print preview's module lacks Qt PrintSupport"
exports zelovarika-network-windows.so zlvServerDialogs || fail "no zlvServerDialogs in the import and sync module"
exports zelovarika-preview.so zlvPrintPreview || fail "no zlvPrintPreview in the print preview's module"
exports zelovarika-calendar.so zlvCalendarWriter || fail "no zlvCalendarWriter in the calendar module"
echo "PASS"
