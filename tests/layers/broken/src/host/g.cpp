// Breaks: what the hosts share records replays and includes a host.
#include "host/keys.h"
#include "host/sdl/sdl_host.h"
#include "pc/cp437.h"
#include "replay/replay.h"
