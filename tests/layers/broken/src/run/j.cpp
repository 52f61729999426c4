// Breaks: the run module picks a host; everything else is fine.
#include "host/keys.h"
#include "host/sdl/sdl_host.h"
#include "play/play.h"
#include "port/practice.h"
#include "replay/replay.h"
