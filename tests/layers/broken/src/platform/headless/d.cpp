// Breaks: a host draws a screen.
#include "platform/pc.h"
#include "screens/title.h"
