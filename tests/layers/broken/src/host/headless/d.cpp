// Breaks: a host draws a screen.
#include "pc/pc.h"
#include "screens/title.h"
