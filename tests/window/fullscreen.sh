#!/usr/bin/env bash
# A storm of fullscreen toggles (F11 held down by a hand that will not
# stop) does not stall the game: the window changes once at the first and
# once more when they stop, to where the last one asked, and the game
# answers keys all along. Under a virtual X server without a window
# manager, where each change keeps SDL waiting for one.
#
# Usage: tests/window/fullscreen.sh VT3 (a build with the tests' hooks)
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x fullscreen
mkdir "$scratch/home"
"$vt3" --home "$scratch/home" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)
xdotool windowfocus "$window"

# 61 toggles as fast as xdotool types them: the last asks for fullscreen.
xdotool key --delay 1 $(printf 'F11 %.0s' $(seq 61))
# The game answers a key after the storm: s starts level 1.
for i in $(seq 200); do
    [ $((i % 10)) = 1 ] && xdotool key s
    [ "$(xdotool getwindowname "$window")" = "Vask Trolmy 3 - level 1" ] && break
    sleep 0.1
done
# The last change is made once the toggles stop.
for _ in $(seq 100); do
    [ "$(grep -c 'fullscreen' "$scratch/log" || true)" -ge 1 ] &&
        [ "$(tail -n 1 "$scratch/log")" = "vt3: fullscreen on" ] && break
    sleep 0.1
done
changes=$(grep -c 'vt3: fullscreen' "$scratch/log" || true)
failed=0
if [ "$(xdotool getwindowname "$window")" != "Vask Trolmy 3 - level 1" ]; then
    echo "FAILED: the game did not answer s after the toggles"
    failed=1
fi
if [ "$(grep 'vt3: fullscreen' "$scratch/log" | tail -n 1)" != "vt3: fullscreen on" ]; then
    echo "FAILED: the window did not end in fullscreen, as the last toggle asked"
    failed=1
fi
# Far fewer changes than toggles: the storm is coalesced.
if [ "$changes" -gt 10 ]; then
    echo "FAILED: the window changed $changes times for 61 toggles"
    failed=1
fi
[ "$failed" = 0 ] && echo "ok: 61 toggles, $changes changes of the window, the game answering"
cat "$scratch/log" | grep -v '^vt3: fullscreen' || true
exit $failed
