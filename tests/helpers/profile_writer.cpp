// A stand-in game for the tests that kill it: it takes the profile's lock, loads the profile (saying
// what it found), then writes the profile and a session save together, again and again, saying
// after each flush which write has landed. Run as `profile_writer DIR`; exits 4 when the profile is
// in use.
#include <cstdio>
#include <optional>
#include <string>

#include "core/checksum.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_store.h"
#include "profile/current_user.h"
#include "profile/user_utils.h"
#include "session/game_world.h"
#include "session/session_info.h"

int main(int argc, char** argv) {
    using namespace cascade;
    if (argc != 2) {
        std::fprintf(stderr, "usage: profile_writer DIR\n");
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
