// Fine: a front end joins every layer and host.
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "play/game.h"
#include "run/run.h"
