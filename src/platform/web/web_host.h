// The browser host: the PC's picture on the page's canvas, keys and touches
// from the page, the speaker on an AudioWorklet, and waits that return to the
// browser until their time or a key comes (web_host.js has the page's side).
#pragma once

#include <memory>

#include "platform/host.h"

namespace vt3 {

std::unique_ptr<Host> openWebHost();

// The program has ended with this exit status: the page says so and offers
// to start again; returns when the player asks for it.
void waitForRestart(int status);

}  // namespace vt3
