// The key settings file and what a key does under it.
#include "port/key_settings.h"

#include <algorithm>

#include "host/gamepad_map.h"
#include "host/keys.h"
#include "pc/catches.h"
#include "port/words.h"

namespace vt3 {

namespace {

// Keeps which keys are bound to which action, reads and writes the bindings as text, and turns the
// keys a host delivers into the ones the game knows. One table of actions and default keys drives
// it all: KeySettings starts from it, and bind replaces one action's keys while taking them from
// the others, so a key has at most one action. KeyHost puts a sink before the game's, where
// KeyTranslator swaps, keeps or drops the key.
struct ActionInfo {
    KeyAction action;
    const char* name;
    const char* defaultKeys;  // by name, blanks between; the first stands for the action
};

// The rows stand in the order of KeyAction, since infoOf indexes by the action's value; a row out
// of place would give one action another's name and keys.
const ActionInfo actions[keyActionCount] = {
    {KeyAction::Up, "up", "up"},
    {KeyAction::Down, "down", "down"},
    {KeyAction::Left, "left", "left"},
    {KeyAction::Right, "right", "right"},
    {KeyAction::Back, "back", "esc"},
    {KeyAction::CursorUp, "cursor-up", "i"},
    {KeyAction::CursorDown, "cursor-down", "k"},
    {KeyAction::CursorLeft, "cursor-left", "j"},
    {KeyAction::CursorRight, "cursor-right", "l"},
    {KeyAction::ReadRow, "read-row", "o"},
    {KeyAction::ReadColumn, "read-column", "c"},
    {KeyAction::Ball, "ball", "b"},
    {KeyAction::Status, "status", "s"},
    {KeyAction::InspectorHelp, "inspector-help", "?"},
    {KeyAction::Fullscreen, "fullscreen", ""},
    {KeyAction::Mute, "mute", ""},
    {KeyAction::Screenshot, "screenshot", ""},
    {KeyAction::Restart, "restart", "r"},
    {KeyAction::Undo, "undo", "u backspace"},
    {KeyAction::Hint, "hint", "h"},
};

// The key strings of an action's default keys.
std::vector<std::string> defaultKeysOf(const ActionInfo& a) {
    std::vector<std::string> keys;
    for (const std::string& name : wordsOf(a.defaultKeys))
        keys.push_back(KeySettings::keyOfName(name));
    return keys;
}

const ActionInfo& infoOf(KeyAction action) { return actions[std::size_t(action)]; }

std::string actionNames() {
    std::string names;
    for (const ActionInfo& a : actions) names += std::string(names.empty() ? "" : " ") + a.name;
    return names;
}

constexpr std::size_t maxFileBytes = 64 * 1024;

}  // namespace

const char* keyActionName(KeyAction action) { return infoOf(action).name; }

bool isPracticeAid(KeyAction action) {
    return action == KeyAction::Restart || action == KeyAction::Undo || action == KeyAction::Hint;
}

std::optional<KeyAction> keyActionNamed(const std::string& name) {
    for (const ActionInfo& a : actions)
        if (name == a.name) return a.action;
    return std::nullopt;
}

// A controller's button stands for a key of its own, which no keyboard
// types: code 1, then the button's name.
const std::pair<PadButton, const char*> padNames[] = {
    {PadButton::A, "pad-a"},
    {PadButton::B, "pad-b"},
    {PadButton::X, "pad-x"},
    {PadButton::Y, "pad-y"},
    {PadButton::Back, "pad-back"},
    {PadButton::Start, "pad-start"},
    {PadButton::LeftShoulder, "pad-l"},
    {PadButton::RightShoulder, "pad-r"},
    {PadButton::DpadUp, "pad-up"},
    {PadButton::DpadDown, "pad-down"},
    {PadButton::DpadLeft, "pad-left"},
    {PadButton::DpadRight, "pad-right"},
};

// A single printable character is tried first and stands for itself, so '=' and '#' are key names
// too. The blank is left out because it parts names in the file. Button names get the code 1 in
// front: 'pad-a' becomes six bytes.
std::string KeySettings::keyOfName(const std::string& name) {
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return name;
    for (const auto& [button, padName] : padNames)
        if (name == padName) return "\x01" + name;
    return namedKey(name);
}

// Undoes keyOfName, testing in the same order. The length is compared before the text, so that
// compare never starts past the end of an empty key.
std::string KeySettings::nameOfKey(const std::string& key) {
    if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f) return key;
    for (const auto& [button, padName] : padNames)
        if (key.size() == 1 + std::string_view(padName).size() && key[0] == '\x01' &&
            key.compare(1, std::string::npos, padName) == 0)
            return padName;
    return keyNameOf(key);
}

std::string KeySettings::padKeyOf(PadButton button) {
    for (const auto& [b, padName] : padNames)
        if (b == button) return std::string(1, '\x01').append(padName);
    return {};
}

KeySettings::KeySettings() {
    for (const ActionInfo& a : actions) keys_[std::size_t(a.action)] = defaultKeysOf(a);
}

// Every name is turned into its key string before keys_ is touched, so an unknown name throws and
// leaves the settings as they were. An empty list is allowed and unbinds the action.
void KeySettings::bind(KeyAction action, const std::vector<std::string>& keyNames) {
    std::vector<std::string> keys;
    for (const std::string& name : keyNames) {
        const std::string key = keyOfName(name);
        if (key.empty())
            throw KeySettingsError("'" + name +
                                   "' is no key (a key is one printable character or one of: up "
                                   "down left right home end pgup pgdn ins del f1 ... f10 esc "
                                   "enter backspace tab space, or a controller's button: pad-a "
                                   "pad-b pad-x pad-y pad-back pad-start pad-l pad-r pad-up "
                                   "pad-down pad-left pad-right)");
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    // The keys leave every list, the action's own included, which is then replaced whole. After
    // undo is bound to r, restart has no key left and u no longer undoes.
    for (auto& bound : keys_) {
        for (const std::string& key : keys)
            bound.erase(std::remove(bound.begin(), bound.end(), key), bound.end());
    }
    keys_[std::size_t(action)] = keys;
}

void KeySettings::bindFromText(const std::string& binding) {
    // The first '=' ends the name, so 'undo==' binds the '=' key. A comma parts keys here and
    // cannot be bound this way. Blanks are not trimmed: 'up =w' names no action.
    const std::size_t equals = binding.find('=');
    if (equals == std::string::npos)
        throw KeySettingsError("a binding is ACTION=KEY, not '" + binding + "'");
    const std::string name = binding.substr(0, equals);
    const std::optional<KeyAction> action = keyActionNamed(name);
    if (!action)
        throw KeySettingsError("'" + name + "' is no action (the actions: " + actionNames() + ")");
    std::vector<std::string> keys;
    for (const std::string& key : piecesOf(binding.substr(equals + 1), ','))
        if (!key.empty()) keys.push_back(key);
    bind(*action, keys);
}

VT3_CATCHES KeySettings KeySettings::read(const std::string& text) {
    if (text.size() > maxFileBytes)
        throw KeySettingsError("the file is larger than " + std::to_string(maxFileBytes / 1024) +
                               " KiB");
    // Each line is bound over the defaults in turn. As no action and no key may be named twice,
    // the lines' order does not change the result.
    KeySettings settings;
    std::vector<KeyAction> named;
    std::vector<std::string> keysNamed;
    int number = 0;
    for (std::string line : piecesOf(text)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Taken off before the check for control characters, which would otherwise refuse every
        // line of a file with CRLF ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Runs before notes are skipped, so they too may hold no control character but the tab.
        for (char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t') || u == 0x7f)
                throw KeySettingsError(where + "a control character");
        }
        const std::size_t start = line.find_first_not_of(" \t");
        // A '#' starts a note only as the first thing on a line; after '=' it is the name of the
        // '#' key.
        if (start == std::string::npos || line[start] == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw KeySettingsError(where + "no '=' between the action and its keys");
        const std::vector<std::string> left = wordsOf(line.substr(0, equals));
        const std::string name = left.empty() ? "" : left[0];
        if (left.size() > 1) throw KeySettingsError(where + "one action before '='");
        const std::optional<KeyAction> action = keyActionNamed(name);
        if (!action)
            throw KeySettingsError(where + "'" + name +
                                   "' is no action (the actions: " + actionNames() + ")");
        if (std::find(named.begin(), named.end(), *action) != named.end())
            throw KeySettingsError(where + "'" + name + "' is named twice");
        named.push_back(*action);
        std::vector<std::string> keys;
        for (const std::string& key : wordsOf(line.substr(equals + 1))) {
            // An unknown name gives an empty string, which skips this test so that bind reports
            // it: 'up = foo bar' is refused because 'foo' is no key, not for a key bound twice.
            const std::string code = keyOfName(key);
            if (!code.empty() &&
                std::find(keysNamed.begin(), keysNamed.end(), code) != keysNamed.end())
                throw KeySettingsError(where + "the key '" + key + "' is bound twice");
            keysNamed.push_back(code);
            keys.push_back(key);
        }
        try {
            settings.bind(*action, keys);
        } catch (const KeySettingsError& e) {
            throw KeySettingsError(where + e.what());
        }
    }
    return settings;
}

std::string KeySettings::text() const {
    std::string text =
        "# The keys of Vask Trolmy 3: one action a line, its keys after '=' by name\n"
        "# (one printable character, or up down left right home end pgup pgdn ins\n"
        "# del f1 ... f10 esc enter backspace tab space), blanks between them.\n"
        "# A key that types a character acts so only while a level is played.\n";
    // An action without keys still gets its line, 'mute =', because a line left out would bring
    // the default keys back on reading: an unbound restart would have r again.
    for (const ActionInfo& a : actions) {
        text += a.name;
        text += " =";
        for (const std::string& key : keys_[std::size_t(a.action)]) {
            text += ' ';
            text += nameOfKey(key);
        }
        text += "\n";
    }
    return text;
}

std::optional<KeyAction> KeySettings::actionOf(const std::string& key) const {
    for (const ActionInfo& a : actions) {
        const auto& bound = keys_[std::size_t(a.action)];
        if (std::find(bound.begin(), bound.end(), key) != bound.end()) return a.action;
    }
    return std::nullopt;
}

// With u bound to up this gives "u is up's now, not undo's (the aids' keys: restart = r, undo =
// backspace, hint = h)". A default key that is bound to nothing is not reported.
std::string aidKeysTaken(const KeySettings& settings) {
    std::string words;
    for (const ActionInfo& a : actions) {
        if (!isPracticeAid(a.action)) continue;
        for (const std::string& key : defaultKeysOf(a)) {
            const std::optional<KeyAction> now = settings.actionOf(key);
            if (!now || *now == a.action) continue;
            if (!words.empty()) words += "; ";
            words.append(KeySettings::nameOfKey(key))
                .append(" is ")
                .append(keyActionName(*now))
                .append("'s now, not ")
                .append(a.name)
                .append("'s");
        }
    }
    if (words.empty()) return words;
    words += " (the aids' keys:";
    for (const ActionInfo& a : actions) {
        if (!isPracticeAid(a.action)) continue;
        words.append(" ").append(a.name).append(" =");
        const auto& keys = settings.keysOf(a.action);
        if (keys.empty()) words += " none";
        for (const std::string& key : keys) words.append(" ").append(KeySettings::nameOfKey(key));
        // Hint is the last aid in the table, so it alone takes no comma; another aid after it
        // would need this changed.
        words += a.action == KeyAction::Hint ? "" : ",";
    }
    words += ")";
    return words;
}

std::string inspectorHelpWords(const KeySettings& settings) {
    static const std::pair<KeyAction, const char*> order[] = {
        {KeyAction::CursorUp, "cursor up"},
        {KeyAction::CursorDown, "cursor down"},
        {KeyAction::CursorLeft, "cursor left"},
        {KeyAction::CursorRight, "cursor right"},
        {KeyAction::ReadRow, "read the row"},
        {KeyAction::ReadColumn, "read the column"},
        {KeyAction::Ball, "the ball"},
        {KeyAction::Status, "level and lives"},
        {KeyAction::InspectorHelp, "these keys"},
    };
    std::string words = "Inspector keys:";
    bool first = true;
    // An action with two keys is told once for each. The flag falls after the first key written,
    // not the first action, so no comma leads when cursor-up is unbound.
    for (const auto& [action, what] : order) {
        for (const std::string& key : settings.keysOf(action)) {
            words += std::string(first ? " " : ", ") + KeySettings::nameOfKey(key) + " " + what;
            first = false;
        }
    }
    const auto named = [&](KeyAction action) {
        const auto& keys = settings.keysOf(action);
        return keys.empty() ? std::string("none") : KeySettings::nameOfKey(keys.front());
    };
    return words + ". The ball rolls with " + named(KeyAction::Up) + ", " + named(KeyAction::Down) +
           ", " + named(KeyAction::Left) + " and " + named(KeyAction::Right) + ".";
}

// With up bound to w, w in play gives the up key, while off the board it stays w. A bound key
// gives its action's first default key unless it is itself one of the defaults; an empty result
// means the game gets nothing.
std::string KeyTranslator::translate(const std::string& key) const {
    const bool character = key.size() == 1 && key[0] >= ' ';
    if (character && !inPlay_) return key;
    if (const std::optional<KeyAction> action = settings_.actionOf(key)) {
        // One of the action's own keys stays itself (Backspace undoes as U does).
        const std::vector<std::string> own = defaultKeysOf(infoOf(*action));
        if (std::find(own.begin(), own.end(), key) != own.end()) return key;
        return own.empty() ? std::string() : own.front();
    }
    if (!key.empty() && key[0] == '\x01') return {};  // a button bound to nothing
    // A default key taken from its action does nothing in play.
    if (inPlay_) {
        // Once up has w alone, the up arrow is bound to nothing; without this loop it would go
        // through as itself and still roll the ball. Off the board it does go through unchanged.
        for (const ActionInfo& a : actions) {
            const std::vector<std::string> own = defaultKeysOf(a);
            if (std::find(own.begin(), own.end(), key) != own.end()) return {};
        }
    }
    return key;
}

namespace {

// Lives for one poll or one wait and owns nothing: the pointers must be set before a key comes.
// The two flags tell waitUntil what became of the keys.
struct Translating : KeySink {
    const KeyTranslator* translator = nullptr;
    const std::function<void()>* beforeKeys = nullptr;
    KeySink* to = nullptr;
    bool passed = false;
    bool dropped = false;
    void keyPressed(const std::string& key) override {
        // Called first, so that settings it changes already hold for this key. The test is needed
        // because calling an empty std::function throws.
        if (*beforeKeys) (*beforeKeys)();
        const std::string translated = translator->translate(key);
        if (translated.empty()) {
            dropped = true;
            return;
        }
        passed = true;
        to->keyPressed(translated);
    }
};

}  // namespace

void KeyHost::poll(KeySink& keys) {
    Translating t;
    t.translator = &translator_;
    t.beforeKeys = &beforeKeys_;
    t.to = &keys;
    inner_.poll(t);
}

void KeyHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    Translating t;
    t.translator = &translator_;
    t.beforeKeys = &beforeKeys_;
    t.to = &keys;
    // A dropped key can end the inner wait though the game received nothing, so a wait for a key
    // goes on to the same deadline. The dropped flag is cleared each turn, so a turn without keys
    // ends the loop; passed stays set, so one key that got through ends it too.
    do {
        t.dropped = false;
        inner_.waitUntil(deadline, kind, t);
    } while (kind == Wait::Key && t.dropped && !t.passed && inner_.now() < deadline);
}

}  // namespace vt3
