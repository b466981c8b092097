#include "app/engine_smoke.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/prefs/preferences.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "rules/autoplay.h"

namespace cascade {
namespace {

// Drops a piece from the top every few frames and removes it when it lands.
class Dropper : public Part {
    CASCADE_PART(Dropper)
public:
    int spawned = 0;
    int landed = 0;

protected:
    void Start() override { StartRoutine(Drop()); }

private:
    Routine Drop() {
        for (int i = 0; i < 20; ++i) {
            Node* piece = scene()->CreateNode("piece", node());
            piece->SetLocalPosition({static_cast<float>(i % 9), 9, 0});
            ++spawned;
            co_yield Fall(piece);
            co_yield WaitSeconds{0.05};
        }
    }
    Routine Fall(Node* piece) {
        Handle<Node> target(piece);
        while (target && target->localPosition().y > 0) {
            Vector3 p = target->localPosition();
            p.y -= 20.0f * time().deltaTime;
            target->SetLocalPosition(p.y < 0 ? Vector3{p.x, 0, 0} : p);
            co_yield NextFrame{};
        }
        ++landed;
        if (target) target->Destroy();
    }
};

}  // namespace

CASCADE_REGISTER_PART(Dropper, Part, CASCADE_NO_FIELDS)

int RunEngineSmoke(const GlobalOptions& options) {
    // The game itself, headless: the automatic player on the first level (before the player's store is
    // opened, so the bot's win is not written into the profile).
    const AutoplayOutcome game = PlayLevelOnce(1, 1, AutoplayAgent::Best);
    std::printf("level 1 by the automatic player: %s, %d moves, score %d, %d stars, %.1f s of play in %.2f s\n",
                ToString(game.kind), game.movesUsed, game.score, game.stars, game.simulatedSeconds, game.wallSeconds);
    if (!game.detail.empty()) std::printf("  %s\n", game.detail.c_str());
    // The settings live in a world, so the store is opened once the engine run's scene exists.
    const auto directory = ResolveProfileDirectory(options.profileDirectory);
    const auto profile = PreferenceFilePath(directory);
    // The launch count is a write to the player's store: not while a game has it open.
    std::string holder;
    const std::optional<ProfileLock> lock = ProfileLock::TryAcquire(directory, &holder);
    if (!lock) {
        std::fprintf(stderr, "cascade check: the profile in %s is in use by %s; close that game first\n",
                     directory.string().c_str(), holder.c_str());
        return 4;
    }
    Scene scene("Smoke");
    Preferences::Install(std::make_unique<SqliteStore>(profile));
    PreferenceStore& prefs = Preferences::store();
    const int64_t launches = prefs.GetInt("launches", 0) + 1;
    prefs.SetInt("launches", launches);
    prefs.Flush();

    FixedClock clock;
    NullBackend backend;
    scene.SetBackend(&backend);
    auto* dropper = scene.CreateNode("Field")->AddPart<Dropper>();

    const auto start = std::chrono::steady_clock::now();
    const bool finished = scene.RunUntil([&] { return dropper->landed == 20; }, 60 * 60, clock);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::printf("engine: %lld frames, %.2f s simulated in %.2f ms; %d pieces dropped, %d landed%s\n",
                static_cast<long long>(scene.time().frameCount), scene.time().time, wall, dropper->spawned,
                dropper->landed, finished ? "" : " (did not finish)");
    std::printf("data folder: %s\n", Resources::DataDirectory().string().c_str());
    std::printf("profile: %s (started %lld times)\n", profile.string().c_str(), static_cast<long long>(launches));
    return finished && (game.kind == AutoplayOutcome::Kind::Won || game.kind == AutoplayOutcome::Kind::Lost) ? 0 : 1;
}

}  // namespace cascade
