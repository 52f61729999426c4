// Breaks: one host uses another, and a host writes replays.
#include <SDL.h>

#include "host/headless/headless_host.h"
#include "host/keys.h"
#include "replay/replay.h"
