// `cascade profile show [--json]` and `cascade profile reset [--yes]`: the stored profile as the game
// reads it, and clearing it. Show never changes the store: it opens the file read-only, reads the
// profile from a copy in memory, and reports a damaged one as damaged (with what can still be read of
// it), neither replaced nor set aside.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "app/commands.h"
#include "app/json_print.h"
#include "core/json.h"
#include "level/level_assistant.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/user_utils.h"
#include "session/game_world.h"
#include "session/session_info.h"

namespace cascade {
namespace {

// Filled by the parser after registration, like ResetOptions below; each sub-command has its own
// object.
struct ShowOptions {
    bool json = false;
};
struct ResetOptions {
    bool yes = false;
};

// The keys a profile is made of: what show copies and reset clears.
const char* const kProfileKeys[] = {"currentUser", "currentUser@", "deviceID", SessionInfo::sessionSaveKey,
                                    SessionInfo::sessionCheckSumKey};

// Stars as the level map counts them: the thresholds the best score strictly exceeds.
int MapStars(const LevelDesign& design, int best) {
    // Each comparison adds 0 or 1. With thresholds 100, 200 and 300, a best score of 200 gives 1 +
    // 0 + 0, one star; 201 gives two.
    return (best > design.firstStarScore) + (best > design.secondStarScore) + (best > design.thirdStarScore);
}

// The cast to minutes cuts toward zero: 90 seconds ahead reads "in 1 min", 150 seconds ago "passed
// 2 min", and 30 seconds ago becomes 0 and so reads "in 0 min". The sign is dropped from the
// number because the word before it carries it.
std::string Moment(const std::optional<DateTime>& moment) {
    if (!moment) return "-";
    const auto now = DateTimes::FromSystem(std::chrono::system_clock::now());
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*moment - now).count();
    return fmt::format("{} ({} {} min by this machine's clock)", DateTimes::Format(*moment), minutes >= 0 ? "in" : "passed",
                       minutes >= 0 ? minutes : -minutes);
}

// An unset moment becomes an explicit null, so the key is present in the output either way.
JsonValue MomentJson(const std::optional<DateTime>& moment) {
    return moment ? JsonValue(DateTimes::Format(*moment)) : JsonValue(nullptr);
}

// Copies the stored keys to memory, inspects the copy, tries once more to read a text whose
// checksum fails, then prints as JSON or as text. Returns 3 for a damaged store or profile and 0
// otherwise, also when nothing is stored yet.
int Show(const ShowOptions& options, const GlobalOptions& global) {
    const std::filesystem::path directory = ResolveProfileDirectory(global.profileDirectory);
    const std::filesystem::path file = PreferenceFilePath(directory);
    // The stored keys are copied out of a read-only store; the world gets only the device's id, so
    // its start-up finds no profile to read and keeps no backup of a damaged one.
    auto copy = std::make_shared<MemoryStore>();
    auto worldStore = std::make_shared<MemoryStore>();
    // Without a file both memory stores stay empty, and the inspection below runs on an empty
    // copy.
    if (std::filesystem::exists(file)) {
        try {
            // Lives only inside the try block, so the file is closed again before the world is
            // built.
            SqliteStore stored(file, SqliteStore::Access::ReadOnly);
            for (const char* key : kProfileKeys)
                if (const auto text = stored.GetString(key)) copy->SetString(key, *text);
        } catch (const PreferenceStoreError& error) {
            // A file that fails as a store ends the command here, before any world exists. This
            // JSON has only file, state, checksumHolds and problem; a reader of the output must
            // not count on the player's fields being there.
            if (options.json) {
                JsonObject out;
                out.Set("file", file.string());
                out.Set("state", std::string("damaged (not a readable store)"));
                out.Set("checksumHolds", false);
                out.Set("problem", std::string(error.what()));
                std::printf("%s\n", PrintJson(JsonValue(std::move(out))).c_str());
            } else {
                std::printf(
                    "profile: %s\nstore: DAMAGED — %s; the game would keep the file as %s.damaged-<time> and "
                    "start a new profile\n",
                    file.string().c_str(), error.what(), file.filename().string().c_str());
            }
            return 3;
        }
        if (const auto id = copy->GetString("deviceID")) worldStore->SetString("deviceID", *id);
    }
    // Has to live to the end of the function: the level designs used for the stars are held by
    // reference into it.
    GameWorld world(GameWorld::Options().WithName("Profile").WithStore(worldStore));
    const UserUtils::StoredProfile inspected = UserUtils::InspectStoredProfile(*copy);
    // A damaged text is shown as far as it reads, marked so.
    std::shared_ptr<CurrentUser> user = inspected.user;
    bool readable =
        inspected.state == UserUtils::StoredState::Sound || inspected.state == UserUtils::StoredState::Absent;
    // A failed checksum does not mean broken XML, so the text is parsed again without regard to
    // the checksum. Only if both the parse and the deserialization succeed does the result replace
    // the inspected user and count as readable.
    if (inspected.state == UserUtils::StoredState::ChecksumMismatch) {
        pugi::xml_document doc;
        if (doc.load_string(inspected.text.c_str()))
            if (auto read = CurrentUser::TryDeserialize(doc.document_element(), nullptr)) {
                user = read;
                readable = true;
            }
    }
    // Depends on the stored state alone, not on whether the second reading worked: a profile with
    // a wrong checksum can be printed in full and still ends with exit code 3.
    const bool damaged = inspected.state == UserUtils::StoredState::ChecksumMismatch ||
                         inspected.state == UserUtils::StoredState::Unreadable;
    // Dereferenced in every state, so the inspection has to hand back a user even for a text it
    // could not read.
    CurrentUser& u = *user;
    const int lives = u[ItemID::life];
    const int slots = u[ItemID::lifeslot];
    const auto& designs = world.levels().designs;

    // The JSON form prints the same set of keys whatever the state, apart from the problem, which
    // is added for a damaged profile only.
    if (options.json) {
        JsonObject out;
        out.Set("file", file.string());
        out.Set("state", std::string(UserUtils::ToString(inspected.state)));
        // False for a profile that is absent too, although that is no damage and exits with 0; the
        // state tells the two apart.
        out.Set("checksumHolds", inspected.state == UserUtils::StoredState::Sound);
        if (damaged) out.Set("problem", inspected.problem);
        out.Set("name", u.name);
        out.Set("device", u.hardwareID);
        out.Set("level", u.level());
        out.Set("sessionCount", u.sessionCount);
        JsonObject items;
        for (const auto& [item, count] : u.inventory) items.Set(ItemName(static_cast<ItemID>(item)), count);
        out.Set("inventory", items);
        JsonObject livesJson;
        livesJson.Set("lives", lives);
        livesJson.Set("slots", slots);
        livesJson.Set("nextLife", MomentJson(u.lifeSystem->nextLifeTime));
        livesJson.Set("unlimitedUntil", MomentJson(u.lifeSystem->unlimitedLivesEnd));
        out.Set("lives", livesJson);
        JsonArray levels;
        for (const auto& [number, stat] : u.sessions) {
            JsonObject l;
            l.Set("level", number);
            l.Set("bestScore", stat.bestScore);
            // Levels count from 1 and designs from 0, so level 5 looks at designs[4]. The range
            // tests must come first, as they guard the index; an empty entry counts as not listed.
            // Such a level keeps its statistics and only its stars become null.
            const bool listed = number >= 1 && number <= static_cast<int>(designs.size()) && designs[number - 1];
            // Stars are worked out from the best score and the present thresholds, so they shift
            // when a design's thresholds change.
            l.Set("stars", listed ? JsonValue(MapStars(*designs[number - 1], stat.bestScore)) : JsonValue(nullptr));
            l.Set("total", stat.totalCount);
            l.Set("won", stat.successedCount);
            l.Set("lost", stat.failedCount);
            l.Set("left", stat.escapedCount);
            levels.emplace_back(std::move(l));
        }
        out.Set("levels", levels);
        std::printf("%s\n", PrintJson(JsonValue(std::move(out))).c_str());
        return damaged ? 3 : 0;
    }

    std::printf("profile: %s\n", file.string().c_str());
    if (inspected.state == UserUtils::StoredState::Absent) std::printf("checksum: nothing stored yet (a new player)\n");
    else if (damaged)
        std::printf("checksum: DAMAGED — %s; the game would start a new profile and keep this text under \"%s\"\n",
                    inspected.problem.c_str(), std::string(UserUtils::damagedSaveKey).c_str());
    else std::printf("checksum: holds\n");
    // With nothing recovered, the text form stops here rather than print a player's figures that
    // did not come from the stored text.
    if (damaged && !readable) {
        std::printf("nothing of the stored text can be read\n");
        return 3;
    }
    std::printf("name: %s\ndevice: %s\nlevel reached: %d, sessions played: %d\n", u.name.empty() ? "-" : u.name.c_str(),
                u.hardwareID.c_str(), u.level(), u.sessionCount);
    std::printf("lives: %d of %d", lives, slots);
    if (u.lifeSystem->unlimitedLivesEnd) std::printf(", unlimited until %s", Moment(u.lifeSystem->unlimitedLivesEnd).c_str());
    // Three cases: a known time for the next life, lives missing but no time set yet, and a full
    // set, for which nothing is added.
    if (u.lifeSystem->nextLifeTime) std::printf(", next life %s", Moment(u.lifeSystem->nextLifeTime).c_str());
    else if (lives < slots) std::printf(", the refill starts when the game next knows the time");
    // The leading newline ends the lives line, which is pieced together above without one.
    std::printf("\ninventory:\n");
    for (const auto& [item, count] : u.inventory)
        std::printf("  %-10s %d\n", ItemName(static_cast<ItemID>(item)).c_str(), count);
    std::printf("levels:%s\n", u.sessions.empty() ? " none played" : "");
    // The column widths match the format of the rows below (5, 10, 5, 6, 3, 4 and 4 characters),
    // so the two must be changed together.
    if (!u.sessions.empty()) std::printf("  level  best score  stars  played  won  lost  left\n");
    for (const auto& [number, stat] : u.sessions) {
        const bool listed = number >= 1 && number <= static_cast<int>(designs.size()) && designs[number - 1];
        const std::string stars = listed ? std::to_string(MapStars(*designs[number - 1], stat.bestScore)) : "?";
        std::printf("  %5d  %10d  %5s  %6d  %3d  %4d  %4d\n", number, stat.bestScore, stars.c_str(), stat.totalCount,
                    stat.successedCount, stat.failedCount, stat.escapedCount);
    }
    return damaged ? 3 : 0;
}

// Looks for the file, takes the lock, asks, and only then opens the store, so a refusal leaves it
// untouched. Returns 0 when cleared or when there was nothing to clear, 1 when the answer is not
// yes, 4 when the profile is in use. Store errors are not caught here and go to the caller.
int Reset(const ResetOptions& options, const GlobalOptions& global) {
    const std::filesystem::path directory = ResolveProfileDirectory(global.profileDirectory);
    const std::filesystem::path file = PreferenceFilePath(directory);
    if (!std::filesystem::exists(file)) {
        std::printf("no profile is stored in %s; nothing to clear\n", directory.string().c_str());
        return 0;
    }
    std::string holder;
    // Taken before the question and held until return, so `cascade play` cannot start on this
    // profile while the prompt waits or the keys are being deleted.
    const std::optional<ProfileLock> lock = ProfileLock::TryAcquire(directory, &holder);
    if (!lock) {
        std::fprintf(stderr, "cascade profile reset: the profile in %s is in use by %s; close that game first\n",
                     directory.string().c_str(), holder.c_str());
        return 4;
    }
    if (!options.yes) {
        std::printf("Clear the profile in %s (levels played, items, lives and the level in play)? [y/N] ",
                    directory.string().c_str());
        // The prompt ends without a newline, so a buffered stdout might not show it before the
        // program waits for input.
        std::fflush(stdout);
        std::string answer;
        // Anything but exactly y, Y or yes is a refusal, "Yes" and " y" included. End of input
        // counts as one too, so a script with no input must pass --yes.
        if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes")) {
            std::printf("\nnothing was changed\n");
            return 1;
        }
    }
    SqliteStore store(file);
    // Deletes by key instead of removing the file: values stored under other keys, such as the
    // launch count, survive a reset.
    for (const char* key : kProfileKeys) store.DeleteKey(key);
    store.Flush();  // all keys go together
    std::printf("the profile in %s is cleared; the next game starts as a new player\n", directory.string().c_str());
    return 0;
}

}  // namespace

void RegisterProfileCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* profile = app.add_subcommand("profile", "Show or clear the stored player profile");
    // Exactly one of show and reset must follow; a bare `cascade profile` is rejected by the
    // parser, which is why the actions hang on the two sub-commands and not on this one.
    profile->require_subcommand(1);
    auto show = std::make_shared<ShowOptions>();
    CLI::App* showCmd = profile->add_subcommand(
        "show", "Print the stored profile: inventory, lives, level statistics with stars, whether its checksum holds "
                "(exit 3 when it is damaged)");
    showCmd->add_flag("--json", show->json, "Print JSON");
    AddCommandAction(showCmd, [show, &global] { return Show(*show, global); });
    auto reset = std::make_shared<ResetOptions>();
    CLI::App* resetCmd = profile->add_subcommand("reset", "Clear the stored profile and the level in play, after asking");
    resetCmd->add_flag("--yes", reset->yes, "Do not ask");
    AddCommandAction(resetCmd, [reset, &global] { return Reset(*reset, global); });
}

}  // namespace cascade
