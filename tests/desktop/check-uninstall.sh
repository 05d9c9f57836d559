#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the documented uninstall on PREFIX and checks that nothing of the
# program is left but the settings file: check-uninstall.sh UNINSTALL PREFIX
set -euo pipefail
uninstall=$1 prefix=$2
settings=$prefix/lib/zelovarika/zlv1.ini
printf '[options]\r\npar=6\r\n' >"$settings"

"$uninstall" "$prefix"
left=$(find "$prefix" \( -type f -o -type l \) ! -path "$settings")
if [ -n "$left" ]; then
  echo "FAIL: left after uninstall:"
  echo "$left"
  exit 1
fi
[ -f "$settings" ] || { echo "FAIL: the settings file went without --all"; exit 1; }

"$uninstall" --all "$prefix" >/dev/null
[ ! -e "$prefix/lib/zelovarika" ] || { echo "FAIL: --all left $prefix/lib/zelovarika"; exit 1; }
