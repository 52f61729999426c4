// Ctrl+C, kill and a closed terminal (SIGINT, SIGTERM, SIGHUP) end the program
// the way closing the window does, so that what it writes on the way out (a
// replay, the speed setting) is written. The signals are blocked in every
// thread and one thread waits for them and posts SDL's quit event, which
// wakes the host however it sleeps. A second signal ends the program at once.
#pragma once

namespace vt3::sdl {

// Call before SDL starts any thread (they inherit the blocked signals).
void catchInterrupts();

}  // namespace vt3::sdl
