// The profile's timed tasks (the lives, the daily and the rewarded spin): any element they are read
// from gives their moments or a clean error, never a crash, and what was read writes out and reads
// back the same; the lives' timer and progress then answer for any moments at all. Their JSON form
// reads the same way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "core/json.h"
#include "platform/log.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/spin_tasks.h"
#include "session/game_world.h"

namespace {

std::string Written(const cascade::ScheduledTask& task) {
    pugi::xml_document doc;
    task.Serialize(doc.append_child("task"));
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// Reads the element into the task; when it reads, the written form must read back to itself.
void ReadBack(cascade::ScheduledTask& task, pugi::xml_node element) {
    try {
        task.Deserialize(element);
    } catch (const std::runtime_error&) {
        return;
    }
    const std::string first = Written(task);
    pugi::xml_document doc;
    if (!doc.load_string(first.c_str())) __builtin_trap();
    task.Deserialize(doc.document_element());
    if (Written(task) != first) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    static GameWorld world = [] {
        Log::SetConsoleLevel(LogLevel::Error);
        return GameWorld(GameWorld::Options().WithName("Fuzz"));
    }();
    (void)world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::shared_ptr<CurrentUser> user = CurrentUser::Make();
    pugi::xml_document doc;
    if (doc.load_buffer(text.data(), text.size())) {
        const pugi::xml_node element = doc.document_element();
        ReadBack(*user->lifeSystem, element);
        ReadBack(*user->dailySpin, element);
        ReadBack(*user->rewardedSpin, element);
    }
    const JsonValue json = JSONUtility::Deserialize(text);
    for (ScheduledTask* task : {static_cast<ScheduledTask*>(user->lifeSystem.get()),
                                static_cast<ScheduledTask*>(user->dailySpin.get()),
                                static_cast<ScheduledTask*>(user->rewardedSpin.get())}) {
        try {
            task->DeserializeJSON(json);
        } catch (const std::runtime_error&) {
        }
    }
    (void)user->lifeSystem->GetTimer();
    (void)user->lifeSystem->GetLifeProgression();
    (void)user->lifeSystem->GetUnlimitedHours();
    (void)user->lifeSystem->HasLife();
    return 0;
}
