// Breaks: the platform reads game state.
#include "assets/game_state.h"
#include "platform/pc.h"
