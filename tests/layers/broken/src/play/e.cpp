// Breaks: play reaches into the desktop host, into replays and into what
// the port adds; the Host interface is fine.
#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "port/practice.h"
#include "replay/replay.h"
#include "screens/title.h"
