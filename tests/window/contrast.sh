#!/usr/bin/env bash
# The window's views: with --contrast high the window shows the high-contrast
# picture (its screenshot key, here F8 bound to it, writes what the window shows: level 1 in
# the view's colours only, with its walls, ball and goal), and with --speak
# the game is told on standard output. Checked under a virtual X server, keys typed by
# xdotool; each step waits for what it expects (up to 20 s).
#
# Usage: tests/window/contrast.sh VT3 [COPY.png]
#   COPY.png: keep the screenshot there too (for the README's pictures).
set -euo pipefail
vt3=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/window/virtual_x.sh
. "$here/virtual_x.sh"
start_virtual_x contrast
mkdir "$scratch/home"
"$vt3" --home "$scratch/home" --contrast high --speak --bind screenshot=f8 >"$scratch/said" \
    2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)

# wait_for WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    echo "FAILED: $what never came"
    cat "$scratch/log"
    exit 1
}
said() { grep -qF "$1" "$scratch/said"; }

wait_for "the title screen, told" said "[S]tart Game"
xdotool windowfocus "$window"
wait_for "level 1" bash -c "xdotool key s; sleep 0.5; grep -qF 'Level 1, 5 lives.' '$scratch/said'"
# The inspector's key is the narrator's, never the game's.
xdotool key o
wait_for "the ball's row, told" said "Row 5: wall 1, open 2 to 3, ball 4, open 5 to 29, wall 30."
# F8, bound to the window's screenshot, takes it as F12 does.
xdotool key F8
wait_for "the screenshot" bash -c "ls '$scratch/home'/vt3-*.png >/dev/null 2>&1"
sleep 0.5
shot=$(ls "$scratch/home"/vt3-*.png | head -n 1)
[ -n "${2:-}" ] && cp "$shot" "$2"
# The picture's colours (ImageMagick's histogram): the view's and no other.
colours=$(convert "$shot" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
# black floor, light grey walls, white words, yellow ball, green goal
expected="#000000 #55FF55 #AAAAAA #FFFF55 #FFFFFF "
if [ "$colours" != "$expected" ]; then
    echo "FAILED: the high-contrast window shows the colours $colours, not $expected"
    exit 1
fi
echo "ok: the window shows level 1 in high contrast and tells it in words"
xdotool key Escape
