// Keys a player chooses: each of the game's keys and the port's (the
// narrator's inspector) bound to keys of the player's, in a small settings
// file of the port's, keys.conf in the user directory:
//
//   # one action a line: the action, '=', its keys by name, blanks between
//   up = up w
//   cursor-up = i
//
// Key names are those of host/keys.h (up down left right home end pgup pgdn
// ins del f1 ... f10 esc enter backspace tab space), one printable
// character, or a controller's button (pad-a pad-b pad-x pad-y pad-back
// pad-start pad-l pad-r pad-up pad-down pad-left pad-right), which then
// types the action's key in place of its own. An action the file does not name keeps its own keys;
// the game's own keys are the defaults, and a key the file binds is taken from any other action it
// had by default.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/gamepad_map.h"
#include "host/host.h"
#include "play/watch.h"

namespace vt3 {

enum class KeyAction {
    Up,
    Down,
    Left,
    Right,
    Back,  // Esc: leave a level, the help, the credits, the title
    CursorUp,
    CursorDown,
    CursorLeft,
    CursorRight,
    ReadRow,
    ReadColumn,
    Ball,
    Status,
    InspectorHelp,
    // The window's own, besides Alt+Enter and F11, F9 and F12, which they
    // always have; no more by default.
    Fullscreen,
    Mute,
    Screenshot,
    // The practice aids (with --practice): restart the level, undo a roll,
    // show a hint.
    Restart,
    Undo,
    Hint,
};
constexpr int keyActionCount = 20;

// True for the practice aids' actions.
bool isPracticeAid(KeyAction action);

// The action's name in the file ("up", "cursor-up", ...).
const char* keyActionName(KeyAction action);
std::optional<KeyAction> keyActionNamed(const std::string& name);

// A settings file that cannot be read, with the line and what is wrong.
struct KeySettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class KeySettings {
public:
    // The game's own keys, and the inspector's i k j l o c b s ?.
    KeySettings();

    // The file's bindings over the defaults. Throws KeySettingsError for a
    // damaged file: an unknown action or key name, an action or a key named
    // twice, a line without '=', a control character, more than 64 KiB.
    static KeySettings read(const std::string& text);
    // The whole file: every action with its keys, read back as it was.
    std::string text() const;

    // Binds `keys` (key names) to `action` only, taken from any other action.
    // Throws KeySettingsError for an unknown key name.
    void bind(KeyAction action, const std::vector<std::string>& keyNames);
    // "ACTION=KEY[,KEY...]", as the command line gives it.
    void bindFromText(const std::string& binding);

    // The key strings (as pollKey returns them) bound to an action.
    const std::vector<std::string>& keysOf(KeyAction action) const {
        return keys_[std::size_t(action)];
    }
    // The action a key string is bound to, if any.
    std::optional<KeyAction> actionOf(const std::string& key) const;

    // The key string of a key's name; "" for an unknown name.
    static std::string keyOfName(const std::string& name);
    // The name of a key string ("" for none), as the file writes it.
    static std::string nameOfKey(const std::string& key);
    // The key string that stands for a controller's button (pad-a ...
    // pad-right in the file); "" for a button that has none.
    static std::string padKeyOf(PadButton button);

    friend bool operator==(const KeySettings&, const KeySettings&) = default;

private:
    std::array<std::vector<std::string>, keyActionCount> keys_;
};

// With practice on: which of the aids' own keys the settings give to other
// actions ("u is up's now, not undo's (the aids' keys: ...)"), or "".
std::string aidKeysTaken(const KeySettings& settings);

// The narrator's help line for the inspector's keys under these settings.
std::string inspectorHelpWords(const KeySettings& settings);

// What a key does under the settings: the key the game knows for the action
// (the game's own key of a game action; the inspector's own key of an
// inspector action), or the key itself when it is bound to nothing. A key
// that types a character stands for its action only while a level is
// played, so that passwords are typed as they are.
class KeyTranslator : public PlayWatcher {
public:
    explicit KeyTranslator(KeySettings settings) : settings_(std::move(settings)) {}
    void levelStarted() override { inPlay_ = true; }
    void levelLeft(bool) override { inPlay_ = false; }
    std::string translate(const std::string& key) const;
    const KeySettings& settings() const { return settings_; }
    void setSettings(KeySettings settings) { settings_ = std::move(settings); }

private:
    KeySettings settings_;
    bool inPlay_ = false;
};

}  // namespace vt3

namespace vt3 {

// A host whose keys go through a KeyTranslator on their way to the game.
class KeyHost : public ForwardingHost {
public:
    // `beforeKeys`, if given, is called before each key is translated
    // (where a page gives the translator newer settings).
    KeyHost(Host& inner, const KeyTranslator& translator, std::function<void()> beforeKeys = {})
        : ForwardingHost(inner), translator_(translator), beforeKeys_(std::move(beforeKeys)) {}
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;

private:
    const KeyTranslator& translator_;
    std::function<void()> beforeKeys_;
};

}  // namespace vt3
