#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, installs the program for this user
# (~/.local: its own folder with the settings file, the command on the PATH,
# the menu entry and the icons) and starts the installed copy in the home
# folder, as the menu entry does. A later run updates that copy and keeps
# its settings, so that a rebuild, even from a new clone, loses nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZLV_BUILD_DIR:-build}
prefix=$HOME/.local
program=$prefix/lib/zelovarika

scripts/install-deps.sh
# A build folder made before keeps its own choices (a test build, another type).
[ -e "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target zelovarika
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "Программа установлена: $prefix/bin/zelovarika, пункт меню «ZELOVARIKA»."

# Settings of the copy that earlier runs started in the build folder come along once.
if [ ! -e "$program/zlv1.ini" ] && [ -f "$build/app/zlv1.ini" ]; then
  cp -p "$build/app/zlv1.ini" "$program/zlv1.ini"
  echo "Настройки перенесены из $build/app/zlv1.ini в $program/zlv1.ini."
  if [ -f zlv.zlv ] && [ ! -e "$HOME/zlv.zlv" ]; then
    echo "Расписание осталось в $PWD/zlv.zlv: выберите его в программе через «Файл» → «Файл по умолчанию»."
  fi
fi

# An autostart entry that earlier runs wrote for the build folder's copy
# starts the installed one from now on, in the home folder.
entry=${XDG_CONFIG_HOME:-$HOME/.config}/autostart/io.github.zelovarika.Zelovarika.desktop
if [ -f "$entry" ] && grep -qF "$(realpath -m "$build")/app/" "$entry"; then
  if [[ "$program$HOME" =~ ^[-A-Za-z0-9_./+]+$ ]]; then
    sed -i -e "s|^Exec=.*|Exec=$program/zelovarika-window --minimized|" -e "s|^Path=.*|Path=$HOME|" "$entry"
    echo "Запуск при входе в систему теперь открывает установленную программу."
  else
    echo "Запуск при входе в систему указывает на папку сборки: выключите и включите его снова в «Сервис»."
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MESSAGE
Окну программы нужен графический сеанс, а его нет (не заданы DISPLAY и WAYLAND_DISPLAY):
запустите scripts/run.sh или пункт меню «ZELOVARIKA» из графического сеанса.
Без окна работает командная строка: $prefix/bin/zelovarika --day, $prefix/bin/zelovarika --week,
$prefix/bin/zelovarika --help.
MESSAGE
  exit 1
fi
cd "$HOME"
exec "$program/zelovarika-window"
