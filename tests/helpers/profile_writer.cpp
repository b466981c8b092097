// A stand-in game for the tests that kill it: it takes the profile's lock, loads the profile (saying
// what it found), then writes the profile and a session save together, again and again, saying
// after each flush which write has landed. Run as `profile_writer DIR`; exits 4 when the profile is
// in use. `profile_writer DIR --ends` plays level ends instead: a saved session, then the end of it
// through the game's own session-end bookkeeping, with the analytics file of a real game beside the
// store; it says "loaded S" (the sessions the profile holds) and "ended N" after each end.
#include <cstdio>
#include <optional>
#include <string>

#include "ads/analytics.h"
#include "ads/json_lines_analytics.h"
#include "core/checksum.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/profile_store.h"
#include "platform/services/event_line_file.h"
#include "profile/current_user.h"
#include "profile/user_utils.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_info.h"

int main(int argc, char** argv) {
    using namespace cascade;
    const bool ends = argc == 3 && std::string(argv[2]) == "--ends";
    if (argc != 2 && !ends) {
        std::fprintf(stderr, "usage: profile_writer DIR [--ends]\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::string holder;
    const std::optional<ProfileLock> lock = ProfileLock::TryAcquire(directory, &holder);
    if (!lock) {
        std::printf("in use by %s\n", holder.c_str());
        return 4;
    }
    auto store = OpenProfileStore(directory);
    const UserUtils::StoredProfile stored = UserUtils::InspectStoredProfile(*store);
    GameWorld world(GameWorld::Options().WithName("Writer").WithContent("<content/>").WithStore(store));
    CurrentUser& user = *CurrentUser::main();
    if (ends) {
        PlumoAnalytics::AddIntegration(std::make_shared<JsonLinesAnalytics>(
            std::make_shared<EventLineFile>(directory / kAnalyticsFileName)));
        std::printf("loaded %d\n", user.sessionCount);
        std::fflush(stdout);
        for (int n = 1;; ++n) {
            store->SetString(SessionInfo::sessionSaveKey, std::to_string(n));
            store->SetString(SessionInfo::sessionCheckSumKey, Utils::CheckSumText(std::to_string(n)));
            store->Flush();
            RuleServices::SessionEnd end;
            end.win = true;
            end.level = 1 + n % 3;
            end.score = n;
            RuleServices::OnSessionEnded(end);
            std::printf("ended %d\n", n);
            std::fflush(stdout);
        }
    }
    const std::string session = store->GetString(SessionInfo::sessionSaveKey, "none");
    const bool sessionSound = store->GetString(SessionInfo::sessionCheckSumKey, "") == Utils::CheckSumText(session);
    int n = user[ItemID::coin];
    std::printf("loaded %d %s session %s %s\n", n, stored.state == UserUtils::StoredState::Sound ? "sound"
                                                   : stored.state == UserUtils::StoredState::Absent ? "absent"
                                                                                                    : "damaged",
                session.c_str(), sessionSound ? "sound" : "damaged");
    std::fflush(stdout);
    for (;;) {
        ++n;
        user.Set(ItemID::coin, n);
        user.name = std::string(static_cast<std::size_t>(n % 97), 'x');  // texts of changing length
        const std::string text = std::to_string(n);
        store->SetString(SessionInfo::sessionSaveKey, text);
        store->SetString(SessionInfo::sessionCheckSumKey, Utils::CheckSumText(text));
        UserUtils::StoreProfile(user, *store);
        store->Flush();
        std::printf("wrote %d\n", n);
        std::fflush(stdout);
    }
}
