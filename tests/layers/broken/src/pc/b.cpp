// Breaks: the PC reads game state, knows a host's key table and writes
// replays; the Host interface is fine.
#include "assets/game_state.h"
#include "host/host.h"
#include "host/keys.h"
#include "pc/pc.h"
#include "replay/replay.h"
