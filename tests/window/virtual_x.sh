# Sourced by the window checks: a scratch folder and a virtual X server of
# the window's default size, both gone when the script ends.
#
#   . tests/window/virtual_x.sh
#   start_virtual_x NAME      # sets $scratch, exports DISPLAY
#   "$vt3" ... & game_pid=$!  # the game, killed at the end if still running
#   window=...; failed=0; expect TITLE [KEY]   # see expect below
# shellcheck shell=bash

xvfb_pid='' game_pid='' scratch=''
stop_virtual_x() {
    # The game and the X server have ended before their folder goes: a game
    # that is quitting may still be writing its files in it.
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    [ -n "$scratch" ] && rm -rf "$scratch"
    return 0
}

start_virtual_x() {
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/vt3-$1.XXXXXX")
    trap stop_virtual_x EXIT
    Xvfb -displayfd 3 -screen 0 960x720x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY SDL_AUDIODRIVER=dummy
}

# expect TITLE [KEY]: waits for the title of $window to be TITLE, pressing
# KEY again every second meanwhile (a key pressed while the game is still
# starting may be lost); says ok, or sets failed=1 and says what it is.
expect() {
    local title=
    for i in $(seq 200); do
        [ -n "${2:-}" ] && [ $((i % 10)) = 1 ] && xdotool key "$2"
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$1" ] && { echo "ok: $1"; return; }
        sleep 0.1
    done
    echo "FAILED: the title is '$title', not '$1'"
    failed=1
}
