// Breaks: SDL in game code.
#pragma once
#include <SDL.h>

#include <string>
