#!/usr/bin/env bash
# Watches a replay in the real window under a virtual X server, pausing it at
# three moments of the game's time (played at 16 times its pace to get
# there sooner), and compares what the window shows there
# with the headless runner's picture at the same moments: the window's own
# screenshot (F12, the PC's picture) must equal it byte for byte, and the
# window's pixels, scaled back to 320 x 200, must be close to it (and far
# from the pictures of the other moments). The window is 960 x 720, which
# the picture fills. At the end Esc must stop the replay and end the program
# with status 0. Any of these that fails makes the exit status 1.
#
# Usage: tests/replays/compare-window.sh VT3 REPLAY S1 S2 S3
# Needs: Xvfb, xdotool, ImageMagick.
set -euo pipefail
vt3=$1 replay=$2
shift 2
moments=("$@")
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/../window/virtual_x.sh"
start_virtual_x compare

shots=()
pauses=()
for s in "${moments[@]}"; do
    shots+=(--shot-at "$s" "$scratch/headless-$s.png")
    pauses+=(--pause-at "$s")
done
"$vt3" --headless --replay "$replay" "${shots[@]}" >/dev/null

mkdir "$scratch/home"
"$vt3" --home "$scratch/home" --replay "$replay" "${pauses[@]}" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)
xdotool windowfocus "$window"
# The pauses are moments of the game's time: at 16 times the pace (four
# presses of +, each doubling it) the replay reaches them sooner, and the
# pictures there are the same.
# (On a slow machine the first pause may come before the presses are
# taken; the pace applies from there on.)
xdotool key equal equal equal equal
status=0
distances=()
for s in "${moments[@]}"; do
    # Paused at the moment: the game says so on its standard error.
    paused=
    for _ in $(seq 600); do
        grep -q "paused at $s s" "$scratch/log" && { paused=1; break; }
        sleep 0.1
    done
    if [ -z "$paused" ]; then
        echo "$s s: the replay did not pause there within a minute"
        exit 1
    fi
    sleep 0.3
    taken=$(find "$scratch/home" -name '*.png' | wc -l)
    xdotool key F12
    for _ in $(seq 50); do
        [ "$(find "$scratch/home" -name '*.png' | wc -l)" -gt "$taken" ] && break
        sleep 0.1
    done
    shot=$(ls -t "$scratch/home"/*.png | head -n 1)
    import -window "$window" "$scratch/window-$s.png"
    if cmp -s "$shot" "$scratch/headless-$s.png"; then
        echo "$s s: the window's screenshot is the headless picture"
    else
        echo "$s s: the window's screenshot DIFFERS from the headless picture"
        status=1
    fi
    size=$(identify -format '%wx%h' "$scratch/headless-$s.png")
    convert "$scratch/window-$s.png" -resize "$size!" "$scratch/small-$s.png"
    own=
    for t in "${moments[@]}"; do
        d=$(compare -metric RMSE "$scratch/small-$s.png" -resize "$size!" "$scratch/headless-$t.png" null: 2>&1 | sed "s/.*(\\(.*\\))/\\1/" || true)
        echo "    window at $s s against the headless picture at $t s: RMSE $d"
        [ "$t" = "$s" ] && own=$d
        distances+=("$d")
    done
    # Close to its own moment's picture, and closer to it than to any other.
    for d in "${distances[@]}"; do
        if ! awk -v own="$own" -v d="$d" 'BEGIN { exit !(own < 0.1 && own <= d) }'; then
            echo "$s s: the window is not closest to the headless picture of its moment"
            status=1
        fi
    done
    distances=()
    xdotool key space
done
if ! grep -q "goes on at 16x" "$scratch/log"; then
    echo "the replay never went on at 16x after four presses of +"
    status=1
fi
# Esc stops the replay, and the program ends.
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "Esc did not stop the replay within 10 s"
    exit 1
fi
game_status=0
wait "$game_pid" || game_status=$?
game_pid=
if [ "$game_status" -ne 0 ]; then
    echo "the stopped replay ended with status $game_status, not 0"
    status=1
fi
exit $status
