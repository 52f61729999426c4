// The browser host: the PC's picture on the page's canvas, keys and touches
// from the page, the speaker on an AudioWorklet, and waits that return to the
// browser until their time or a key comes (web_host.js has the page's side).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/host.h"

namespace vt3 {

// `caption` says what the caption under the screen shows, "" for nothing
// (it is asked each time the picture is shown). `hidden` is called, between
// the game's steps, after the page was hidden: a hidden page may be closed
// without another word, so it saves what a closed window saves.
// `view`, if given, is how the page shows the PC's picture (a view of the
// port's); the PC's picture itself never changes.
std::unique_ptr<Host> openWebHost(std::function<std::string()> caption = {},
                                  std::function<void()> hidden = {},
                                  std::function<void(Picture&)> view = {});

// A line for the page's live region, which a screen reader reads out.
void sayOnPage(const std::string& line);
// The page's contrast toggle is on.
bool highContrastOnPage();
// The key settings the page's keys dialog has saved since the last call
// (the text of a settings file), once; false when there are none new.
bool takeKeySettingsFromPage(std::string& text);

// How a watched replay goes ("paused", "at 2x", "ended", ...): the page
// shows it beside the picture.
void tellReplay(const std::string& how);

// The program has ended with this exit status: the page says so (in its own
// words, or with `message`) and offers to start again; returns when the
// player asks for it.
void waitForRestart(int status, const std::string& message = {});

}  // namespace vt3
