/*
 * Plays a level from start to end with nobody at the controls and reports how it ended.
 * PlayLevelOnce times the run and turns standard exceptions into an Error outcome, while Play
 * builds a world of its own, selects the level, starts the session and advances the scene frame by
 * frame. The rule drives the game through its modes; Play watches them from outside, starts the
 * automatic player once play opens and stops on a result or a limit. The automatic answers have to
 * be in place before the session starts, since nobody else replies to its questions.
 */
#include "rules/autoplay.h"

#include <chrono>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "level/level_assistant.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "rules/ai_player.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

const char* ToString(AutoplayOutcome::Kind kind) {
    switch (kind) {
        case AutoplayOutcome::Kind::Won: return "won";
        case AutoplayOutcome::Kind::Lost: return "lost";
        case AutoplayOutcome::Kind::Stuck: return "stuck";
        case AutoplayOutcome::Kind::NotPlayable: return "not playable";
        case AutoplayOutcome::Kind::Error: return "error";
        case AutoplayOutcome::Kind::TimedOut: return "timed out";
    }
    return "?";
}

namespace {

AutoplayOutcome Play(int level, std::uint64_t seed, AutoplayAgent agent, const AutoplayLimits& limits,
                     const std::function<void(GameWorld&)>& prepare) {
    AutoplayOutcome outcome;
    GameWorld::Options options;
    options.sceneName = "Autoplay";
    options.seed = seed;
    options.endlessLives = true;  // a throw-away profile in memory whose lives never run out
    GameWorld world(options);
    Scene& scene = world.scene();
    SessionAssistant* sessions = &world.sessions();
    sessions->save_sessions = false;  // a bot never touches the player's saved level

    // Replies are indexes into the answers of the question. For the extra-moves offer 0 accepts
    // and any other index ends the offer, so 1 declines it. The callback is handed to
    // RuleServices, hence agent is captured by value.
    RuleServices::SetAutoAnswer([agent](const std::string& title, const std::string&, const std::vector<std::string>&) {
        if (title == "AI") return agent == AutoplayAgent::Best ? 0 : 1;
        return 1;  // decline the extra-moves offer: the level is measured as designed
    });

    if (prepare) prepare(world);
    const std::string page = LevelAssistant::SelectDesign(level, true);
    if (page != LevelAssistant::pageLevelSelected || !LevelDesign::selected()) {
        outcome.kind = AutoplayOutcome::Kind::Error;
        outcome.detail = fmt::format("level {} is not in the level list", level);
        return outcome;
    }
    auto session = std::make_shared<SessionInfo>(*LevelDesign::selected());
    const int startMoves = session->GetMovesCount() * 4 / 5;
    std::unique_ptr<AIPlayer> player = AIPlayer::Create(*session);
    if (!player) {
        outcome.kind = AutoplayOutcome::Kind::NotPlayable;
        const LevelRule* rule = session->rule.get();
        outcome.detail = fmt::format("no automatic player for the rule {}", rule ? rule->Class().name() : "(none)");
        return outcome;
    }
    sessions->StartSession(session, 0);
    // Moves the player needed: counted when the goals are reached, before the bonus spends the rest.
    auto movesAtTarget = std::make_shared<std::optional<int>>();
    // The rule announces this from CheckTargets, before it enters Bonus mode. Only the first
    // announcement is recorded, so a later one cannot replace the figure.
    Project::onAllTargetsIsReached().AddListener([movesAtTarget, session] {
        if (!*movesAtTarget) *movesAtTarget = session->GetMovesCount();
    });
    LevelRule* rule = session->rule.get();
    if (!rule) {
        outcome.kind = AutoplayOutcome::Kind::Error;
        outcome.detail = "the level has no rule";
        return outcome;
    }
    bool workerStarted = false;

    const auto wallStart = std::chrono::steady_clock::now();
    const auto pastWallLimit = [&] {
        return limits.wallSeconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() > limits.wallSeconds;
    };
    FixedClock clock;
    PlayingMode lastMode = rule->GetMode();
    double lastChange = 0.0;
    PlayingMode result = PlayingMode::NA;
    while (true) {
        scene.Frame(clock.NextFrameDelta());
        LevelRule* live = session->rule.get();
        // SessionRoutine sets isPlaying after the field is built and shown, so the player starts
        // no earlier than that, and workerStarted keeps it to one routine per run.
        if (!workerStarted && session->isPlaying && live) {
            live->StartRoutine(player->Work(*session));
            workerStarted = true;
        }
        const PlayingMode mode = live ? live->GetMode() : PlayingMode::NA;
        // The result is kept apart from the mode because SessionRoutine resets the mode to NA as
        // it ends; once sessionRunning is false the mode no longer tells who won.
        if (mode == PlayingMode::YouWin || mode == PlayingMode::YouLose) result = mode;
        if (mode != lastMode) {
            lastMode = mode;
            lastChange = scene.time().time;
        }
        if (result != PlayingMode::NA && (!live || !live->sessionRunning())) break;
        // Simulated time, not wall time: with the default of 60, a mode entered at 12 s counts as
        // stuck once the clock is past 72 s.
        if (scene.time().time - lastChange > limits.idleSeconds) {
            outcome.kind = AutoplayOutcome::Kind::Stuck;
            outcome.detail = fmt::format("no mode change for {:.0f} s in {}", limits.idleSeconds, ToString(mode));
            break;
        }
        // Leaves by return, so the score, stars and frame figures keep their zeros; the other two
        // limits break out and are still filled in below.
        if (pastWallLimit()) {
            outcome.kind = AutoplayOutcome::Kind::TimedOut;
            outcome.detail = fmt::format("past {:g} s of wall clock in {}", limits.wallSeconds, ToString(mode));
            return outcome;
        }
        if (scene.time().frameCount >= limits.maxFrames) {
            outcome.kind = AutoplayOutcome::Kind::Stuck;
            outcome.detail = fmt::format("past {} frames in {}", limits.maxFrames, ToString(mode));
            break;
        }
    }
    // Neither branch applies when a limit ended the loop before a result was seen, which leaves
    // Stuck in place.
    if (result == PlayingMode::YouWin) outcome.kind = AutoplayOutcome::Kind::Won;
    else if (result == PlayingMode::YouLose) outcome.kind = AutoplayOutcome::Kind::Lost;
    outcome.movesUsed = startMoves - movesAtTarget->value_or(session->GetMovesCount());
    outcome.score = session->GetScore();
    outcome.stars = session->GetStarCount();
    outcome.simulatedSeconds = scene.time().time;
    outcome.frames = scene.time().frameCount;
    outcome.bombsMade = session->bombCounts.made;
    outcome.bombsExploded = session->bombCounts.exploded;
    outcome.bombMixes = session->bombCounts.mixes;
    return outcome;
}

}  // namespace

AutoplayOutcome PlayLevelOnce(int level, std::uint64_t seed, AutoplayAgent agent, const AutoplayLimits& limits,
                              const std::function<void(GameWorld&)>& prepare) {
    const auto start = std::chrono::steady_clock::now();
    AutoplayOutcome outcome;
    try {
        outcome = Play(level, seed, agent, limits, prepare);
    } catch (const std::exception& e) {
        outcome.kind = AutoplayOutcome::Kind::Error;
        outcome.detail = e.what();
    }
    // Covers building the world and selecting the level as well, so it can exceed the limit that
    // Play measures from the start of its frame loop.
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace cascade
