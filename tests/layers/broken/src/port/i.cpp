// Breaks: a port feature uses the run module; the game and replays are fine.
#include "play/play.h"
#include "replay/replay.h"
#include "run/run.h"
