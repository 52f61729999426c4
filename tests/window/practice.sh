#!/usr/bin/env bash
# Practice in the real window under a virtual X server: the level select
# starts level 8, whose title then shows the rolls against par; a hint, a
# roll into the trap and its undo, a roll and a restart each show in the
# title; back on the title screen the level select starts level 12. With
# SHOTS=DIR the window's screenshots (F12) along the way are kept in DIR.
#
# Usage: tests/window/practice.sh VT3
set -euo pipefail
vt3=$1
levels=$(dirname "$vt3")/vt3-levels
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x practice
mkdir "$scratch/home"
printf 'vt3 reached levels\r\n8\r\n12\r\n' >"$scratch/home/reached.dat"
par12=$("$levels" solve "$(dirname "$0")/../../data/12.lev" | wc -w)
"$vt3" --practice --home "$scratch/home" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)

failed=0
shots=0
shot() {
    xdotool key F12
    shots=$((shots + 1))
    for _ in $(seq 100); do
        [ "$(find "$scratch/home" -name 'vt3-*.png' | wc -l)" -ge "$shots" ] && return
        sleep 0.05
    done
    echo "FAILED: no screenshot $shots"
    failed=1
}

l8="Vask Trolmy 3 - level 8, password gronfalask"
expect "Vask Trolmy 3"
xdotool windowfocus "$window"
sleep 0.5
xdotool key g
sleep 0.5
xdotool key Right Return
expect "$l8; rolls 0, par 8"
xdotool key h
expect "$l8; rolls 0, par 8; hint: ↓ down"
shot
xdotool key Up
expect "$l8; rolls 1, par 8"
shot
xdotool key u
expect "$l8; rolls 0, par 8"
shot
xdotool key Down
expect "$l8; rolls 1, par 8"
xdotool key r
expect "$l8; rolls 0, par 8"
xdotool key Escape
expect "Vask Trolmy 3"
sleep 3
xdotool key space
sleep 1
xdotool key g
sleep 0.5
xdotool key Right Right Return
expect "Vask Trolmy 3 - level 12, password valmoquist; rolls 0, par $par12"
shot
if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    cp "$scratch"/home/vt3-*.png "$SHOTS/"
fi
exit $failed
