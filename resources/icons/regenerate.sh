#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed PNGs of the program's icon from the SVG sources.
# Needed only after an SVG changes; the normal build uses the committed PNGs.
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v rsvg-convert >/dev/null; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends librsvg2-bin
fi

for size in 16 22 24 32 48 64 128 256; do
  source=zelovarika.svg
  # The pixel-grid drawing stays sharp where the large one would blur.
  [ "$size" -le 16 ] && source=zelovarika-small.svg
  rsvg-convert --width "$size" --height "$size" --output "zelovarika-$size.png" "$source"
done
