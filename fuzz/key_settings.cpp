// A key settings file: whatever the bytes, a clear error, or settings that
// write out a file which reads back as the same settings, with every key
// bound to one action at most.
#include "port/key_settings.h"

#include <cstdlib>
#include <set>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeySettings settings;
    try {
        settings = KeySettings::read(bytesOf(data, size));
    } catch (const KeySettingsError& e) {
        if (std::string(e.what()).empty()) std::abort();
        return 0;
    }
    if (!(KeySettings::read(settings.text()) == settings)) std::abort();
    std::set<std::string> keys;
    for (int a = 0; a < keyActionCount; ++a) {
        for (const std::string& key : settings.keysOf(KeyAction(a))) {
            if (!keys.insert(key).second) std::abort();
            if (settings.actionOf(key) != KeyAction(a)) std::abort();
            if (KeySettings::keyOfName(KeySettings::nameOfKey(key)) != key) std::abort();
        }
    }
    return 0;
}
