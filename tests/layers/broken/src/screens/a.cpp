// Breaks: screens above play.
#include "play/outcomes.h"
#include "screens/screen.h"
