// The signal-waiting thread of sdl_interrupts.h.
#include "host/sdl/sdl_interrupts.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

namespace vt3::sdl {

void catchInterrupts() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    // SDL's own handlers only mark the quit for its next look at the queue.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    std::thread([set] {
        for (int signals = 0;; ++signals) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (signals > 0) std::_Exit(128 + signal);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }).detach();
}

}  // namespace vt3::sdl
