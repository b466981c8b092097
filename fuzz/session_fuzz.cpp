// Session saves: any text either rebuilds a session or fails cleanly; a damaged save never crashes the
// game at start-up. Runs against the shipped data (set CASCADE_DATA or run from the build folder).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "session/game_world.h"
#include "session/session_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    static GameWorld world(GameWorld::Options().WithName("Fuzz"));
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto session = SessionInfo::FromXml(text);
        (void)session->ToXml();
    } catch (const std::exception&) {
    }
    SessionInfo::SetCurrent(nullptr);
    world.scene().Frame(1.0f / 60);
    return 0;
}
