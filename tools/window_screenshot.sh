#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the program's window as a user sees it, under a virtual display, with
# the shipped lists and a store of its own:
#     tools/window_screenshot.sh <build dir> <file.png> [light|gtk-dark] [LANG]
# gtk-dark draws it as a GNOME desktop in dark mode does: Debian's qt6-gtk-platformtheme with
# the Adwaita dark theme.
set -euo pipefail
build=$(cd "${1:?usage: $0 <build dir> <file.png> [light|gtk-dark] [LANG]}" && pwd)
out=$(realpath -m "${2:?usage: $0 <build dir> <file.png> [light|gtk-dark] [LANG]}")
look=${3:-light}
lang=${4:-C.UTF-8}
cmake --build "$build" --target namedays grab_window >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home" "$work/store"
cp "$build/bin/namedays" "$build"/bin/*.txt "$work/program/"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export VELMORA_STORE="$work/store" LANG="$lang" LANGUAGE="" LC_ALL=""
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME
case "$look" in
    light) ;;
    gtk-dark) export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ;;
    *) echo "unknown look $look"; exit 2 ;;
esac

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$1" & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "^Create Name Days\$" | head -n 1)
    [ -n "$id" ] || { echo "no window"; exit 1; }
    sleep 1
    "$2" "$id" "$3"
' _ "$work/program/namedays" "$build/tools/grab_window" "$out"
echo "$out"
