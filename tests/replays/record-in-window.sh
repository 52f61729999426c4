#!/usr/bin/env bash
# Records the replays of this folder by playing in the real window under a
# virtual X server, with keys typed by xdotool at a person's pace (with the
# pauses a player makes). The replays are kept as they come out; the tests
# only verify them.
#
# Usage: tests/replays/record-in-window.sh VT3 SESSION OUT.vt3replay
#   SESSION: trap-password-game-over | whole-game
# Needs: Xvfb, xdotool; vt3-levels beside VT3 (for the whole game).
set -euo pipefail
vt3=$1 session=$2 out=$3
levels_tool=$(dirname "$vt3")/vt3-levels
data=$(cd "$(dirname "$0")/../../data" && pwd)

# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/../window/virtual_x.sh"
start_virtual_x record
mkdir "$scratch/home"
"$vt3" --home "$scratch/home" --data "$data" --record "$out" &
game_pid=$!
sleep 2
xdotool windowfocus "$(xdotool search --sync --class vt3 | head -n 1)"

# One key, then the time a player takes before the next.
press() {
    xdotool key "$1"
    sleep "${2:-0.4}"
}
typed() {
    xdotool type --delay 150 "$1"
    sleep 0.3
}
name_of() {
    case $1 in up) echo Up ;; down) echo Down ;; left) echo Left ;; right) echo Right ;; esac
}

case $session in
trap-password-game-over)
    sleep 1
    # A password with a typing mistake is refused; then the right one, for
    # level 8, whose hidden trap is right above the ball.
    press p 0.8
    typed gronfalsk
    press Return 1.5
    press space 1
    press p 0.8
    typed gronfalas
    press BackSpace 0.3
    typed sk
    press Return 1.5
    press space 2    # the level's own start screen
    press Up 3       # into the trap: a life lost, the ball back at the start
    press Down 1
    press Right 1
    press Left 1.2   # a wasted roll
    press Up 1
    press Escape 8   # giving up: the game-over screen and the password
    press q 1
    ;;
whole-game)
    sleep 1
    # The fastest speed, as a player who knows the levels picks it.
    press Left 0.3
    press Left 0.3
    press Left 0.3
    press s 2
    for level in $(seq 1 22); do
        for move in $("$levels_tool" solve "$data/$level.lev"); do
            press "$(name_of "$move")" 0.35
        done
        sleep 3      # the password screen of the next level goes by
    done
    sleep 6          # the credits
    press Escape 2
    press q 1
    ;;
*)
    echo "unknown session $session" >&2
    exit 2
    ;;
esac

# The game has quit and written the replay.
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" || true
game_pid=
echo "recorded $out"
