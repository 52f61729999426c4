// The attached extras, told in turn.
#include "screens/extras.h"

#include <algorithm>
#include <vector>

namespace vt3 {

namespace {

// Passes the game's calls on to one shared list of extras in attach order: an event reaches every
// extra, a key only those up to the first that takes it.
std::vector<Extras*>& attached() {
    static std::vector<Extras*> list;
    return list;
}

template <class Call>
void tellAll(Call call) {
    // A copy: an extra may detach itself while it is told.
    const std::vector<Extras*> list = attached();
    for (Extras* e : list) call(*e);
}

}  // namespace

void attachExtras(Extras* e) {
    // Attaching the same pointer twice keeps one entry, so no extra is told twice. The list does
    // not own its extras.
    if (std::find(attached().begin(), attached().end(), e) == attached().end())
        attached().push_back(e);
}

void detachExtras(Extras* e) { std::erase(attached(), e); }

namespace extras {

void titleDrawn() {
    tellAll([](Extras& e) { e.titleDrawn(); });
}

bool titleKey(const std::string& key, bool& startPlay) {
    // Copied as in tellAll, since taking a key may also change the list.
    const std::vector<Extras*> list = attached();
    for (Extras* e : list)
        if (e->titleKey(key, startPlay)) return true;
    return false;
}

void passwordKnown(int level) {
    tellAll([&](Extras& e) { e.passwordKnown(level); });
}

bool playKey(const std::string& key) {
    const std::vector<Extras*> list = attached();
    for (Extras* e : list)
        if (e->playKey(key)) return true;
    return false;
}

void rollStarting() {
    tellAll([](Extras& e) { e.rollStarting(); });
}

}  // namespace extras

}  // namespace vt3
