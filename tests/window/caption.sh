#!/usr/bin/env bash
# The window's title names the level being played and its password, and only
# while a level is played: checked in the real window under a virtual X
# server, with keys typed by xdotool. Each step waits for the title it
# expects (up to 20 s), so the check does not depend on the machine's speed.
#
# Usage: tests/window/caption.sh VT3
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x caption
mkdir "$scratch/home"
"$vt3" --home "$scratch/home" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)

failed=0

expect "Vask Trolmy 3"
xdotool windowfocus "$window"
expect "Vask Trolmy 3 - level 1" s
xdotool key Down Right
expect "Vask Trolmy 3 - level 2, password dabrosine"
xdotool key Escape
expect "Vask Trolmy 3"
exit $failed
