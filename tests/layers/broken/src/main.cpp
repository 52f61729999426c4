// Fine: the program joins every layer and host.
#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_host.h"
#include "play/game.h"
