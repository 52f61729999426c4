// Breaks: play reaches into the desktop host.
#include "platform/sdl/sdl_host.h"
#include "screens/title.h"
