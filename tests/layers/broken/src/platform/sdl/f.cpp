// Breaks: one host uses another.
#include <SDL.h>

#include "platform/headless/headless_host.h"
