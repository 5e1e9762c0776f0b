#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under a virtual display with a session bus of its own and reads its
# window through the accessibility bus, as a screen reader does: the year box, the grid and
# its columns, the option buttons, the progress bar, the links and the calendar chooser's tree
# have to carry their names.
set -euo pipefail
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# The accessibility bindings belong to Debian's Python, whatever python3 is first on PATH.
py=/usr/bin/python3
for tool in xvfb-run xdotool dbus-run-session setsid; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
session_file="$work/session"
# Everything the check starts runs in one session; whatever of it is left is ended.
cleanup() {
    if [ -s "$session_file" ]; then
        for pid in $(ps -o pid= -s "$(cat "$session_file")"); do kill "$pid" 2>/dev/null || true; done
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkdir -p "$work/program" "$work/home" "$work/store/Calendar" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/bin/namedays" "$work/program/"
printf '3.7\tJohn Smith\t1965\r\n' >"$work/program/Birthdays.txt"
printf '1.2\tAnna\t0\r\n' >"$work/program/Names.txt"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/runtime" VELMORA_STORE="$work/store"
export LANG=C LANGUAGE= LC_ALL=
unset QT_QPA_PLATFORM

cat >"$work/session.sh" <<'SESSION'
echo $$ >"$1"
shift
exec xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1024x768x24" dbus-run-session -- bash "$@"
SESSION
cat >"$work/display.sh" <<'DISPLAY'
set -euo pipefail
py=$1 reader=$2 out=$3 program=$4
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
id=$(timeout 30 xdotool search --sync --onlyvisible --name '^Create Name Days$' | head -n 1)
[ -n "$id" ] || { echo "no window"; exit 1; }
"$py" "$reader" window "Create Name Days" >"$out/birthdays"
read -r x y < <("$py" "$reader" extents "Create Name Days" tab Names)
xdotool mousemove "$x" "$y" click 1
sleep 0.5
"$py" "$reader" window "Create Name Days" >"$out/names"
# The chooser is modal: it is opened with the mouse, read, and closed with Escape (a press
# through the accessibility bus would wait for the dialog to close).
read -r x y < <("$py" "$reader" extents "Create Name Days" "radio button" "Choose calendar ...")
xdotool mousemove "$x" "$y" click 1
"$py" "$reader" dialog >"$out/chooser" 2>"$out/chooser.err" || true
xdotool key Escape
DISPLAY

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 120 setsid bash "$work/session.sh" "$session_file" \
    "$work/display.sh" "$py" "$here/accessible_window.py" "$work" "$work/program/namedays" \
    >"$work/window.log" 2>&1 || { cat "$work/window.log" "$work"/birthdays "$work"/names; exit 1; }

failures=0
expect() {
    local file=$1 line=$2
    if grep -qxF -- "$line" "$work/$file"; then
        echo "ok: $file: $line"
    else
        echo "FAILED: $file has no line: $line"
        failures=$((failures + 1))
    fi
}
expect_count() {
    local file=$1 pattern=$2 count=$3 found
    found=$(grep -cE -- "$pattern" "$work/$file" || true)
    if [ "$found" -eq "$count" ]; then
        echo "ok: $file: $count lines like $pattern"
    else
        echo "FAILED: $file: $found lines like $pattern, not $count"
        failures=$((failures + 1))
    fi
}
tab=$'\t'
expect_count birthdays "^combo box${tab}[0-9]{4}${tab}The year whose dates the appointments get${tab}labelled by Year\$" 1
expect birthdays "table${tab}Birthdays${tab}The entries of the list, one a row${tab}Month${tab}Day${tab}Name${tab}Birth year"
expect names "table${tab}Names${tab}The entries of the list, one a row${tab}Month${tab}Day${tab}Names"
expect birthdays "radio button${tab}My calendar${tab}Writes into your default calendar"
expect birthdays "radio button${tab}Choose calendar ...${tab}Lets you pick the calendar to write into"
expect birthdays "progress bar${tab}Progress${tab}How much of the list has been written into the calendar${tab}0${tab}100"
expect_count birthdays '^progress bar' 1
expect_count birthdays "^link${tab}[^${tab}]+${tab}https://[^${tab}]+${tab}press\$" 5
expect chooser "tree${tab}Folders${tab}The calendars and folders to choose from"

if [ "$failures" -ne 0 ]; then
    for f in birthdays names chooser chooser.err window.log; do
        echo "== $f"
        cat "$work/$f" 2>/dev/null || true
    done
    exit 1
fi
