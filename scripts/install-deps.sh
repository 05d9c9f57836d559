#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need,
# only those not installed yet.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
  libxcb1-dev libxcb-xtest0-dev libxcb-xfixes0-dev
  libical-dev
  # the system's zone data, which libical and Qt read the feeds' zones from
  tzdata
  qtkeychain-qt6-dev
  # what a timetable keeps beyond its schedule file, in SQLite through Qt SQL
  libqt6sql6-sqlite
  # Qt's own Russian: dialogs, print preview, the command line's help and errors
  qt6-translations-l10n
  # free fonts standing in for the faces the windows name
  fonts-comic-neue fonts-sil-andika fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    xvfb xauth x11-utils xdotool faketime trayer openbox
    clang clang-tidy libclang-rt-dev libbenchmark-dev valgrind fontconfig strace
    desktop-file-utils appstream
    dbus-daemon
    poppler-utils
    radicale xandikos python3-caldav python3-dateutil python3-waitress gnome-keyring
    groff-base
    openssl
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
