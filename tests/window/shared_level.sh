#!/usr/bin/env bash
# A shared level in the real window: vt3 --level CODE opens straight on the
# level, its title in the window's caption, and the level tool's moves solve
# it; the program then ends with status 0 and says so. Under a virtual X
# server, with keys typed by xdotool.
#
# Usage: tests/window/shared_level.sh VT3 VT3-LEVELS LEVEL-FILE
set -euo pipefail
vt3=$1 levels=$2 file=$3
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x shared-level
mkdir "$scratch/home"
code=$("$levels" encode --title "Big Drop" "$file")
moves=$("$levels" solve "$file")
"$vt3" --home "$scratch/home" --level "$code" >"$scratch/out" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)

title=
for _ in $(seq 200); do
    title=$(xdotool getwindowname "$window")
    [ "$title" = 'Vask Trolmy 3 - "Big Drop"' ] && break
    sleep 0.1
done
[ "$title" = 'Vask Trolmy 3 - "Big Drop"' ] || { echo "FAILED: the title is '$title'"; exit 1; }
echo "ok: $title"
xdotool windowfocus "$window"
sleep 0.5
for move in $moves; do
    case $move in up) key=Up ;; down) key=Down ;; left) key=Left ;; right) key=Right ;; esac
    xdotool key "$key"  # the game's type-ahead buffer keeps keys typed while the ball rolls
    sleep 0.2
done
# The program ends once the ball is in the goal (within 20 s here).
for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && { echo "FAILED: still running after the moves"; exit 1; }
status=0
wait "$game_pid" || status=$?
game_pid=''
[ "$status" = 0 ] || { echo "FAILED: exit status $status"; cat "$scratch/log"; exit 1; }
[ "$(cat "$scratch/out")" = "level solved" ] || { echo "FAILED: it said '$(cat "$scratch/out")'"; exit 1; }
echo "ok: level solved, status 0"
