#!/bin/sh
# Runs a test on a session bus of its own with a keyring daemon on it, the
# keyring kept in a temporary home and unlocked with a throwaway password.
set -eu
if [ "${ZLV_IN_KEYRING_BUS:-}" != 1 ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  ZLV_IN_KEYRING_BUS=1 HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    dbus-run-session -- "$0" "$@"
  exit $?
fi
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
"$@"
status=$?
# The daemon goes with the bus.
exit $status
