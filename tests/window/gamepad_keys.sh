#!/usr/bin/env bash
# A controller's buttons bound in the key settings play level 1 in the real
# window under a virtual X server: A rolls down and X right (--bind), where
# A would be Enter and X Space by themselves; Start keeps its own key (S,
# start a game). No key comes from the keyboard. The controller's script
# waits for each title it expects, so the check does not depend on the
# machine's speed.
#
# Usage: tests/window/gamepad_keys.sh VT3
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x gamepad-keys

cat >"$scratch/pad" <<'PAD'
attach
press start
caption level 1
press a
press x
caption level 2, password dabrosine
PAD
mkdir "$scratch/home"
VT3_TEST_VIRTUAL_PAD="$scratch/pad" "$vt3" --home "$scratch/home" --bind down=pad-a,down \
    --bind right=pad-x,right 2>"$scratch/log" &
game_pid=$!
window=$(xdotool search --sync --class vt3 | head -n 1)
for _ in $(seq 600); do
    grep -q '^controller: the script is over$' "$scratch/log" && break
    sleep 0.1
done
if ! grep -q '^controller: the script is over$' "$scratch/log"; then
    echo "FAILED: the controller's script did not get through; its steps and the game's messages:"
    cat "$scratch/log"
    exit 1
fi
title=$(xdotool getwindowname "$window")
if [ "$title" != "Vask Trolmy 3 - level 2, password dabrosine" ]; then
    echo "FAILED: the title is '$title', not 'Vask Trolmy 3 - level 2, password dabrosine'"
    exit 1
fi
echo "ok: the bound buttons solved level 1"
