// Breaks: a replay plays the game and drives one host; the PC and the
// shared host side are fine.
#include "host/host.h"
#include "host/keys.h"
#include "host/web/web_host.h"
#include "pc/pc.h"
#include "play/play.h"
