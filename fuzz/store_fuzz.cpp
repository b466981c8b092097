// The preference store's keys as the game reads them back at its start: the language, the volumes and
// the mute switch, the device id, the profile and the saved session, each absent or holding any text,
// integer or float (a key of the kind the game does not expect included). A game starts on any such
// store and plays its first frames without crashing.
//
// The input is one field per key in the order of kKeys, split at 0x1f bytes; a field's first byte
// gives its kind: 's' a text (the rest), 'i' an integer and 'f' a float (parsed from the rest), 'c'
// the right checksum of the field before it; anything else leaves the key out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/checksum.h"
#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "session/game_world.h"

namespace {

constexpr const char* kKeys[] = {"Language",     "Music Volume", "SFX Volume",   "Mute",
                                 "deviceID",     "currentUser",  "currentUser@", "lastSession",
                                 "lastSession@", "Trusted Time"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    static const bool quiet = [] {
        Log::SetConsoleLevel(LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto store = std::make_shared<MemoryStore>();
    std::string previous;
    for (const char* key : kKeys) {
        const std::size_t end = input.find('\x1f');
        const std::string_view field = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (field.empty()) continue;
        const std::string value(field.substr(1));
        switch (field[0]) {
            case 's':
                store->SetString(key, value);
                break;
            case 'i':
                store->SetInt(key, std::strtoll(value.c_str(), nullptr, 10));
                break;
            case 'f':
                store->SetFloat(key, std::strtof(value.c_str(), nullptr));
                break;
            case 'c':
                store->SetString(key, Utils::CheckSumText(previous));
                break;
            default:
                break;
        }
        previous = value;
    }
    GameWorld world(GameWorld::Options().WithName("Fuzz").WithStore(store));
    world.StartGame();
    for (int frame = 0; frame < 3; ++frame) world.scene().Frame(1.0f / 60);
    return 0;
}
