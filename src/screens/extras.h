// What the program may add around the game's routines (the practice aids):
// told at a few points of the title screen and of play, and asked first
// about a key there. With none attached the routines are the game's own,
// untouched. What only follows play is a play watcher (play/watch.h).
#pragma once

#include <string>

namespace vt3 {

class Extras {
public:
    virtual ~Extras() = default;

    // The title screen has just been drawn.
    virtual void titleDrawn() {}
    // A key on the title screen, before the game's own; true when taken.
    // Set `startPlay` to leave the title screen for play at game.level.
    virtual bool titleKey(const std::string& key, bool& startPlay) {
        (void)key;
        (void)startPlay;
        return false;
    }
    // The player has been shown the password of `level`, or has typed it.
    virtual void passwordKnown(int level) { (void)level; }

    // A key while the ball rests, before the game's own; true when taken.
    virtual bool playKey(const std::string& key) {
        (void)key;
        return false;
    }
    // The ball is about to roll (where it rolled to, the play watchers of
    // play/watch.h are told).
    virtual void rollStarting() {}
};

// The extras in use, in the order attached; the program attaches them
// before the game starts and detaches them before they go.
void attachExtras(Extras* extras);
void detachExtras(Extras* extras);

// What the game's routines call: every attached extra is told; a key is
// offered to each in turn until one takes it.
namespace extras {
void titleDrawn();
bool titleKey(const std::string& key, bool& startPlay);
void passwordKnown(int level);
bool playKey(const std::string& key);
void rollStarting();
}  // namespace extras

}  // namespace vt3
