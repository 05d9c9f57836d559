#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install` put into PREFIX (default ~/.local). The
# settings file zlv1.ini beside the executable is kept unless --all is given.
set -euo pipefail
all=0
if [ "${1:-}" = "--all" ]; then
  all=1
  shift
fi
prefix=${1:-$HOME/.local}
id=io.github.zelovarika.Zelovarika
program=$prefix/lib/zelovarika

# The link on the PATH goes only when it is ours.
link=$prefix/bin/zelovarika
if [ -L "$link" ] && [ "$(readlink "$link")" = ../lib/zelovarika/zelovarika ]; then
  rm -f "$link"
fi
# The modules of earlier versions go too.
rm -f "$program/zelovarika" "$program/zelovarika-window" \
  "$program"/zelovarika-{window,print,network,calendar,network-windows,preview}.so \
  "$prefix/share/applications/$id.desktop" \
  "$prefix/share/metainfo/$id.metainfo.xml" \
  "$prefix/share/man/man1/zelovarika.1" \
  "$prefix/share/doc/zelovarika/LICENSE" \
  "$prefix"/share/icons/hicolor/*/apps/"$id".png \
  "$prefix"/share/icons/hicolor/*/apps/"$id".svg
rmdir "$prefix/share/doc/zelovarika" 2>/dev/null || true
if [ "$all" -eq 1 ]; then
  rm -f "$program/zlv1.ini"
fi
if [ -e "$program/zlv1.ini" ]; then
  echo "Kept the settings file $program/zlv1.ini; remove it with --all."
else
  rmdir "$program" 2>/dev/null || true
fi
