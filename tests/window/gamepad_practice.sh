#!/usr/bin/env bash
# Practice from a game controller in the real window under a virtual X
# server (the made-up controller of tests/window/gamepad.sh): the D-pad's
# Down opens the level select on the title screen and A starts level 1;
# a roll, the left shoulder's undo, the right shoulder's hint and X's
# restart each show in the window's title. No key comes from the keyboard.
#
# Usage: tests/window/gamepad_practice.sh VT3
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x gamepad-practice

cat >"$scratch/pad" <<'PAD'
attach
press dpdown
wait 0.3
press a
caption level 1; rolls 0, par 2
press dpdown
caption level 1; rolls 1, par 2
press leftshoulder
caption level 1; rolls 0, par 2
press rightshoulder
caption level 1; rolls 0, par 2; hint: ↓ down
press dpdown
caption level 1; rolls 1, par 2
press x
caption level 1; rolls 0, par 2
PAD
mkdir "$scratch/home"
VT3_TEST_VIRTUAL_PAD="$scratch/pad" "$vt3" --practice --home "$scratch/home" 2>"$scratch/log" &
game_pid=$!
xdotool search --sync --class vt3 >/dev/null

for _ in $(seq 600); do
    grep -q '^controller: the script is over$' "$scratch/log" && break
    sleep 0.1
done
cat "$scratch/log"
if ! grep -q '^controller: the script is over$' "$scratch/log"; then
    echo "FAILED: the controller's script did not get through"
    exit 1
fi
