#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two programs: the command `zelovarika` names no GUI or network library,
# so that a query costs little more than Qt Core, Qt SQL and the calendar
# library; the window program names everything, so that it works copied alone.
set -euo pipefail
command=$1 window=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
# Each list read whole first: grep -q leaving a pipe early would fail the
# writer with SIGPIPE, and pipefail the test.
needs() { grep -q "^[[:space:]]*$2" <<<"$(readelf -dW "$1" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')"; }

for library in libQt6Gui libQt6Widgets libQt6Network libQt6PrintSupport libQt6DBus libqt6keychain; do
  if needs "$command" "$library"; then fail "zelovarika names $library"; fi
done
needs "$command" libQt6Core || fail "zelovarika does not name Qt Core"
needs "$command" libical || fail "zelovarika does not name the calendar library"
for library in libQt6Widgets libQt6Network libQt6PrintSupport libqt6keychain libical; do
  needs "$window" "$library" || fail "the window program does not name $library"
done
# No library of the program's own is looked for beside either.
for program in "$command" "$window"; do
  if readelf -dW "$program" | grep -q 'Shared library: \[libzlv'; then fail "$program needs a library of ours"; fi
done
echo "PASS"
