/*
 * Builds the options of a test world and drives routines for the fixture. Both public run methods
 * end in Run, which wraps the routine in another one that raises a flag once the inner one is
 * over.
 */
#include "support/world_fixture.h"

#include <utility>

namespace cascade::testing {

GameWorld::Options TestWorld(std::string content, std::uint64_t seed, std::string name) {
    return GameWorld::Options().WithName("Test").WithSeed(seed).WithContent(std::move(content), std::move(name));
}

WorldFixture::WorldFixture(GameWorld::Options options) : world(std::move(options)) {}

bool WorldFixture::RunToEnd(Part& host, Routine routine, int maxFrames) {
    return Run(host, std::move(routine), maxFrames, false);
}

bool WorldFixture::RunFramesToEnd(Part& host, Routine routine, int maxFrames) {
    return Run(host, std::move(routine), maxFrames, true);
}

bool WorldFixture::Run(Part& host, Routine routine, int maxFrames, bool framesEvenIfDone) {
    bool done = false;
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    host.StartRoutine(drive(std::move(routine), done));
    // A routine may end inside StartRoutine already; then frames run only if the caller insists.
    if (done && !framesEvenIfDone) return true;
    return scene.RunUntil([&] { return done; }, maxFrames, clock);
}

}  // namespace cascade::testing
