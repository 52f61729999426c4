// The play loop's watchers.
#include "play/watch.h"

#include <algorithm>
#include <vector>

namespace vt3 {

namespace {

// Keeps the list of watchers and passes each play event on to them in the order they were added.
// The list is created on first use, so adding a watcher does not depend on the order in which
// files are initialised. It holds plain pointers and owns nothing: a watcher must be removed
// before it is destroyed.
std::vector<PlayWatcher*>& watchers() {
    static std::vector<PlayWatcher*> list;
    return list;
}

template <typename Tell>
void tellAll(Tell tell) {
    // A copy: a watcher may add or remove watchers while it is told.
    const std::vector<PlayWatcher*> now = watchers();
    // A watcher added during this loop is first told of the next event; one removed during it is
    // still told of this one.
    for (PlayWatcher* w : now) tell(*w);
}

}  // namespace

void addPlayWatcher(PlayWatcher& watcher) { watchers().push_back(&watcher); }

void removePlayWatcher(PlayWatcher& watcher) {
    auto& list = watchers();
    const auto at = std::find(list.begin(), list.end(), &watcher);
    // Erases one entry only, so a watcher added twice needs two removals.
    if (at != list.end()) list.erase(at);
}

void tellLevelStarted() {
    tellAll([](PlayWatcher& w) { w.levelStarted(); });
}
void tellRollStarting(Direction d) {
    tellAll([&](PlayWatcher& w) { w.rollStarting(d); });
}
void tellRolled(Direction d, MoveOutcome outcome) {
    tellAll([&](PlayWatcher& w) { w.rolled(d, outcome); });
}
void tellBallBackAtStart() {
    tellAll([](PlayWatcher& w) { w.ballBackAtStart(); });
}
void tellLevelLeft(bool gameOver) {
    tellAll([&](PlayWatcher& w) { w.levelLeft(gameOver); });
}

}  // namespace vt3
