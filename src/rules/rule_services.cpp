/*
 * Routes each request of the level rule to a callable installed for the current world, and falls
 * back to a default where that callable is empty. All of it lives in one State per world, looked
 * up again on each call, so what is installed in one world is not seen from another. A question
 * passes through in steps: Ask either hands it to the interface or stores an automatic answer at
 * once, and QuestionResult later reads from the matching side.
 */
#include "rules/rule_services.h"
#include "platform/scene/world_state.h"

#include <exception>
#include <map>

#include "platform/log.h"
#include "ui/audio_assistant.h"

namespace cascade::RuleServices {
namespace {

struct State {
    Hooks hooks;
    std::function<int(const std::string&, const std::string&, const std::vector<std::string>&)> autoAnswer;
    // Written only by the automatic path of Ask; -1 means no such answer was taken yet.
    int lastAnswer = -1;
    std::function<LevelStatistic(int)> statistics;
    std::function<bool()> hasLife;
    // Ordered by id, and ids rise, so listeners run in the order they were added.
    std::map<int, std::function<void(const SessionEnd&)>> endListeners;
    std::function<void(int, int)> finalScore;
    int nextListener = 1;
};

State& S() {
    return WorldState::Of<State>();
}

}  // namespace

Hooks& hooks() {
    return S().hooks;
}

void ShowPage(const std::string& name) {
    if (S().hooks.showPage)
        S().hooks.showPage(name);
    else
        Log::Debug("page {}", name);
}

bool InterfaceAnimating() {
    return S().hooks.interfaceAnimating && S().hooks.interfaceAnimating();
}

void SetPanelVisible(const std::string& name, bool visible) {
    if (S().hooks.setPanelVisible) S().hooks.setPanelVisible(name, visible);
}

void FreezePanel(const std::string& name, bool frozen) {
    if (S().hooks.freezePanel) S().hooks.freezePanel(name, frozen);
}

void SetAutoAnswer(
    std::function<int(const std::string&, const std::string&, const std::vector<std::string>&)> answer) {
    S().autoAnswer = std::move(answer);
}

void Ask(const std::string& title, const std::string& question, const std::vector<std::string>& answers) {
    State& s = S();
    if (s.hooks.ask) {
        s.hooks.ask(title, question, answers);
        return;
    }
    // The fallback is the last index: two answers give 1, and an empty list gives -1.
    s.lastAnswer =
        s.autoAnswer ? s.autoAnswer(title, question, answers) : static_cast<int>(answers.size()) - 1;
}

bool QuestionWaiting() {
    return S().hooks.questionWaiting && S().hooks.questionWaiting();
}

// The choice depends on questionResult alone, so an interface that installs ask must install this
// hook too, or the stored automatic answer is read instead.
int QuestionResult() {
    return S().hooks.questionResult ? S().hooks.questionResult() : S().lastAnswer;
}

void CameraSetPosition(Vector2 position) {
    if (S().hooks.cameraSetPosition) S().hooks.cameraSetPosition(position);
}

Routine CameraShowField(float speed) {
    // Yields the hook's routine, so the caller waits for it to finish; without a hook the routine
    // ends with no wait.
    if (S().hooks.cameraShowField) co_yield S().hooks.cameraShowField(speed);
}

Routine CameraHideField() {
    if (S().hooks.cameraHideField) co_yield S().hooks.cameraHideField();
}

void CameraFollowField(float speed) {
    if (S().hooks.cameraFollowField) S().hooks.cameraFollowField(speed);
}

// Without a hook, done runs before this call returns, so it must not be empty and the caller's
// state must be ready for it.
void RequestRewardedAdvert(std::function<void(bool watched)> done) {
    if (S().hooks.rewardedAdvert)
        S().hooks.rewardedAdvert(std::move(done));
    else
        done(true);
}

void PlaySound(const std::string& name) {
    AudioAssistant::Shot(name);
}

void ShowFeedback(const std::string& name, const std::string& text, int score, const std::string& clip) {
    if (S().hooks.showFeedback)
        S().hooks.showFeedback(name, text, score, clip);
    else if (!clip.empty())
        PlaySound(clip);
}

bool HasLife() {
    return !S().hasLife || S().hasLife();
}
void SetLifeSource(std::function<bool()> hasLife) {
    S().hasLife = std::move(hasLife);
}

LevelStatistic StatisticOf(int level) {
    return S().statistics ? S().statistics(level) : LevelStatistic{};
}

void SetStatisticSource(std::function<LevelStatistic(int level)> source) {
    S().statistics = std::move(source);
}

void OnSessionEnded(const SessionEnd& end) {
    // Iterates over a copy, so a listener may add or remove listeners while it runs. One removed
    // during the round is still called in it, and one added waits for the next session end.
    const auto listeners = S().endListeners;
    for (const auto& [id, listener] : listeners) {
        // A listener's failure must not take the level's end with it: the result page still shows.
        try {
            listener(end);
        } catch (const std::exception& e) {
            Log::Error("the end of level {} could not be recorded: {}", end.level, e.what());
        }
    }
}

void OnFinalScore(int level, int score) {
    if (S().finalScore) S().finalScore(level, score);
}

void SetFinalScoreSink(std::function<void(int level, int score)> sink) {
    S().finalScore = std::move(sink);
}

int AddSessionEndListener(std::function<void(const SessionEnd&)> listener) {
    const int id = S().nextListener++;
    S().endListeners.emplace(id, std::move(listener));
    return id;
}

// An unknown or already removed id changes nothing.
void RemoveSessionEndListener(int id) {
    S().endListeners.erase(id);
}
void RemoveSessionEndListener(WorldState& world, int id) {
    world.Get<State>().endListeners.erase(id);
}

}  // namespace cascade::RuleServices
