#!/usr/bin/env bash
# A game controller plays level 1 in the real window under a virtual X
# server: SDL's made-up controller (the test build's VT3_TEST_VIRTUAL_PAD,
# src/host/sdl/sdl_virtual_pad.h) is plugged in after the start, starts
# a game with Start, solves level 1 with the D-pad and the stick, leaves
# with B, is pulled out and plugged in again, and starts a game once more.
# No key comes from the keyboard. Each step waits for the title it expects,
# so the check does not depend on the machine's speed.
#
# Usage: tests/window/gamepad.sh VT3
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x gamepad

# Level 1 is solved by down, right (vt3-levels solve data/1.lev). The stick
# is held out, eased back to between its two zones and out again: one push,
# one arrow; a second right on level 1's goal would show as nothing, but
# the unit test of the stick counts them.
cat >"$scratch/pad" <<'PAD'
attach
press start
caption level 1
press dpdown
stick 100 0
wait 0.2
stick 40 0
wait 0.2
stick 100 0
wait 0.2
stick 0 0
caption level 2, password dabrosine
press b
caption
detach
attach
press start
caption level 1
PAD
mkdir "$scratch/home"
VT3_TEST_VIRTUAL_PAD="$scratch/pad" "$vt3" --home "$scratch/home" 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)

# The script's caption steps wait for each title in the game itself (the
# text the window's title gets); the test waits for the script to be over
# (up to 60 s), then reads the window's title.
for _ in $(seq 600); do
    grep -q '^controller: the script is over$' "$scratch/log" && break
    sleep 0.1
done
failed=0
if ! grep -q '^controller: the script is over$' "$scratch/log"; then
    echo "FAILED: the controller's script did not get through; its steps and the game's messages:"
    failed=1
fi
cat "$scratch/log"
title=$(xdotool getwindowname "$window")
if [ "$title" != "Vask Trolmy 3 - level 1" ]; then
    echo "FAILED: the title is '$title', not 'Vask Trolmy 3 - level 1'"
    failed=1
fi
exit $failed
