// What the level rule asks of the rest of the game — pages, the question panel, the camera, rewarded
// adverts, sounds, and the end-of-session bookkeeping — in one place. Each call works without the
// service (a headless tool has no interface): pages are skipped, questions take the automatic answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/routine/routine.h"

namespace cascade {
class WorldState;
}

namespace cascade::RuleServices {

void ShowPage(const std::string& name);
// A panel animation is running; page changes wait for it.
bool InterfaceAnimating();
void SetPanelVisible(const std::string& name, bool visible);
void FreezePanel(const std::string& name, bool frozen);

// The modal question: ask, then wait while QuestionWaiting(), then read QuestionResult().
void Ask(const std::string& title, const std::string& question, const std::vector<std::string>& answers);
bool QuestionWaiting();
int QuestionResult();

void CameraSetPosition(Vector2 position);
// Moves the camera to show the field; the routine ends when the camera rests.
Routine CameraShowField(float speed);
// The same without waiting (the deep window moved).
void CameraFollowField(float speed);
Routine CameraHideField();

// Shows a rewarded advert; `done` is called with whether it was watched to the end.
void RequestRewardedAdvert(std::function<void(bool watched)> done);

void PlaySound(const std::string& name);
// The in-level bonus message (a combo): its text, the points it added and its sound. Without an
// interface to show it only the sound plays.
void ShowFeedback(const std::string& name, const std::string& text, int score, const std::string& clip);

// The services behind the calls above. The interface, the camera and the advert network install
// theirs when they start; what is not installed falls back as described on each member.
struct Hooks {
    std::function<void(const std::string&)> showPage;               // absent: nothing is shown
    std::function<bool()> interfaceAnimating;                       // absent: no animation runs
    std::function<void(const std::string&, bool)> setPanelVisible;  // absent: nothing
    std::function<void(const std::string&, bool)> freezePanel;      // absent: nothing
    // Questions: absent, the automatic answer below is taken at once.
    std::function<void(const std::string&, const std::string&, const std::vector<std::string>&)> ask;
    std::function<bool()> questionWaiting;
    std::function<int()> questionResult;
    std::function<void(Vector2)> cameraSetPosition;
    std::function<Routine(float)> cameraShowField;
    std::function<Routine()> cameraHideField;
    std::function<void(float)> cameraFollowField;
    // Absent: a local stand-in reports the advert watched.
    std::function<void(std::function<void(bool)>)> rewardedAdvert;
    // Absent: only the sound plays.
    std::function<void(const std::string&, const std::string&, int, const std::string&)> showFeedback;
};
Hooks& hooks();

// Answers questions when no interface is there to ask (headless runs): given the title, the question
// and the answers, the answer's index. Absent: the last answer (the "no" of every prompt).
void SetAutoAnswer(
    std::function<int(const std::string&, const std::string&, const std::vector<std::string>&)> answer);

// A level's statistic in the player's profile (zeros until the profile keeps one).
struct LevelStatistic {
    int bestScore = 0;
    int sessionCount = 0;
    int totalCount = 0;
    int successedCount = 0;
    int failedCount = 0;
    int escapedCount = 0;
};
LevelStatistic StatisticOf(int level);
// The profile answers StatisticOf through this hook once it exists.
void SetStatisticSource(std::function<LevelStatistic(int level)> source);

// The end of a session as the rest of the game sees it: profile statistics, lives, analytics.
struct SessionEnd {
    bool win = false;
    bool escaped = false;
    bool wasPlaying = true;  // an escape before play began costs no life
    int level = 0;
    int score = 0;
};
// Whether the player has a life to start a level with (true until lives exist).
bool HasLife();
void SetLifeSource(std::function<bool()> hasLife);
// Calls every listener; one that throws is logged and the others still run.
void OnSessionEnded(const SessionEnd& end);
// A won session's score when its result page comes, when points landed after OnSessionEnded: the
// profile's best score follows it.
void OnFinalScore(int level, int score);
void SetFinalScoreSink(std::function<void(int level, int score)> sink);
// Listeners for OnSessionEnded (the profile, the analytics, tests); kept across sessions.
int AddSessionEndListener(std::function<void(const SessionEnd&)> listener);
void RemoveSessionEndListener(int id);
// The same in a given world, for a listener that leaves when another world is current.
void RemoveSessionEndListener(WorldState& world, int id);

}  // namespace cascade::RuleServices
