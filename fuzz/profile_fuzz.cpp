// The stored profile: any text under the profile's key, with its checksum right (so the reader goes
// past it) or wrong, reads as a sound profile or is found damaged, never crashes; a sound one writes
// out and reads back as the same text. Its JSON form reads, or gives a new profile, the same way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/checksum.h"
#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "profile/current_user.h"
#include "profile/user_utils.h"
#include "session/game_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    static GameWorld world = [] {
        Log::SetConsoleLevel(LogLevel::Error);
        return GameWorld(GameWorld::Options().WithName("Fuzz"));
    }();
    (void)world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool rightChecksum : {true, false}) {
        MemoryStore store;
        store.SetString(UserUtils::userSaveKey, text);
        if (rightChecksum) store.SetString(UserUtils::userCheckSumKey, Utils::CheckSumText(text));
        const UserUtils::StoredProfile stored = UserUtils::InspectStoredProfile(store);
        if (!stored.user) __builtin_trap();
        if (!rightChecksum && stored.state == UserUtils::StoredState::Sound) __builtin_trap();
        if (stored.state != UserUtils::StoredState::Sound) continue;
        const std::string written = stored.user->SerializeText();
        MemoryStore again;
        UserUtils::StoreProfile(*stored.user, again);
        const UserUtils::StoredProfile reread = UserUtils::InspectStoredProfile(again);
        if (reread.state != UserUtils::StoredState::Sound || reread.user->SerializeText() != written)
            __builtin_trap();
    }
    if (!CurrentUser::DeserializeJSON(text)) __builtin_trap();
    return 0;
}
