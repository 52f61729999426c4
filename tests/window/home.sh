#!/usr/bin/env bash
# A player's home where the game's folder cannot be made (read only, or not
# a folder at all): the game starts in its window all the same, and says
# once that the speed will not be kept.
#
# Usage: tests/window/home.sh VT3
set -euo pipefail
vt3=$1
# shellcheck source=tests/window/virtual_x.sh
. "$(dirname "$0")/virtual_x.sh"
start_virtual_x home
# A file where the home's folders would go: no one, root included, can make
# ~/.local/share/vt3 under it.
echo "not a folder" >"$scratch/home"
status=0
env -u XDG_DATA_HOME HOME="$scratch/home" VT3_EXIT_AFTER_FIRST_FRAME=1 \
    timeout 60 "$vt3" 2>"$scratch/log" || status=$?
if [ "$status" != 0 ]; then
    echo "FAILED: the game did not start (status $status):"
    cat "$scratch/log"
    exit 1
fi
said=$(grep -c "the speed will not be kept" "$scratch/log" || true)
if [ "$said" != 1 ]; then
    echo "FAILED: said $said times that the speed will not be kept:"
    cat "$scratch/log"
    exit 1
fi
echo "ok: the game starts and says once that the speed will not be kept"
