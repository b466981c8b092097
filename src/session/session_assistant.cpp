/*
 * Drives the life of a level session: starting it, leaving it, and moving on to the same or the
 * next level. A start makes the session current before its rule runs, and the other methods here
 * find it again through SessionInfo::current(). Leaving takes the field down, clears the Project
 * listeners and shows the level list. Restart and next level share one routine, which passes
 * through the level list before it selects the design.
 */
#include "session/session_assistant.h"

#include "ads/analytics.h"
#include "content/slot_piece.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "platform/scene/scene.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/project.h"
#include "session/session_info.h"
#include "ui/audio_assistant.h"
#include "ui/ui_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(SessionAssistant, Part,
                      [](auto& f) { f.Add("save_sessions", &SessionAssistant::save_sessions); })

namespace {
template <typename T>
std::vector<Handle<T>> Prototypes() {
    std::vector<Handle<T>> out;
    for (T* p : Content::GetPrefabList<T>()) out.emplace_back(p);
    return out;
}
}  // namespace

void SessionAssistant::OnCreate() {
    Initialize();
    Handle<SessionAssistant> self(this);
    // The listener holds a handle instead of a bare this, so a page event that arrives after the
    // assistant is gone does nothing.
    pageListener_ = UIAssistant::onShowPage().AddListener([self](const UIAssistant::Page& page) {
        if (SessionAssistant* sessions = self.get()) sessions->OnShowPage(page.HasTag("SOUNDTRACK"));
    });
}

void SessionAssistant::OnDestroy() {
    // Through this part's own world: a world made later may be the current one while this one goes.
    if (Scene* own = scene(); own && pageListener_)
        UIAssistant::onShowPageIn(own->state()).RemoveListener(pageListener_);
    pageListener_ = 0;
}

void SessionAssistant::OnShowPage(bool hasSoundtrackTag) {
    const SessionInfo* session = SessionInfo::current();
    AudioAssistant* audio = AudioAssistant::main();
    if (!hasSoundtrackTag || !session || !audio) return;
    // The rule is empty when the design names no type; the music is then left as it is.
    const LevelRule* rule = session->rule.get();
    if (rule && audio->currentTrack != rule->soundTrack) audio->PlayMusic(rule->soundTrack);
}

void SessionAssistant::Initialize() {
    // The flag is copied into the session state, so a change to save_sessions takes effect only at
    // the next Initialize or StartSession.
    SessionInfo::saveSessions() = save_sessions;
    chipPrefabs = Prototypes<IChip>();
    blockPrefabs = Prototypes<IBlock>();
    modifierPrefabs = Prototypes<ISlotModifier>();
    rules = Prototypes<LevelRule>();
}

void SessionAssistant::StartSession(const LevelDesign& design) {
    // The session is built and baked before the other overload makes it current, so
    // SessionInfo::current() still gives the previous session during the bake.
    StartSession(std::make_shared<SessionInfo>(design), 0);
}

void SessionAssistant::StartSession(std::shared_ptr<SessionInfo> session, int extraMoves) {
    // This can cut off PlayLevelRoutine before it resets levelToPlay_, so the reset is done by
    // hand here and in Quit.
    StopAllRoutines();
    levelToPlay_ = 0;
    SessionInfo::saveSessions() = save_sessions;
    if (!session) {
        if (!LevelDesign::selected()) return;
        session = std::make_shared<SessionInfo>(*LevelDesign::selected());
    }
    SessionInfo::SetCurrent(session);
    PlumoAnalytics::Event("Level Session Started", session->SessionEventKeys());
    // Multiplying before dividing matters in integers: 7 moves become 28 / 5 = 5, while 4 / 5
    // taken first would give 0. The extra moves are added after the cut, so they are not reduced
    // by it.
    session->SetMove(session->GetMovesCount() * 4 / 5);
    for (int i = 0; i < extraMoves; ++i) session->AddMove();
    if (LevelRule* rule = session->rule.get()) rule->Run();
}

void SessionAssistant::Quit() {
    StopAllRoutines();
    levelToPlay_ = 0;
    SessionInfo* session = SessionInfo::current();
    // Won or lost already, the field sliding out: the rule has done the bookkeeping, this only leaves.
    if (session && session->ended) {
        if (FieldAssistant* field = FieldAssistant::main()) field->RemoveField();
        Project::ClearDelegates();
        session->isPlaying = false;
        RuleServices::ShowPage("LevelList");
        return;
    }
    // Both events must be raised before ClearDelegates, or no listener would hear them.
    Project::onLevelClose().Invoke();
    Project::onLevelEnd().Invoke();
    if (FieldAssistant* field = FieldAssistant::main()) field->RemoveField();
    Project::ClearDelegates();
    RuleServices::SessionEnd end;
    end.escaped = true;
    // Read before isPlaying is cleared below, so the report tells whether play was still going on.
    end.wasPlaying = session && session->isPlaying;
    end.level = session ? session->level() : 0;
    end.score = session ? session->GetScore() : 0;
    // The profile's bookkeeping removes the saved session in the same store transaction.
    RuleServices::OnSessionEnded(end);
    SessionInfo::RemoveSavedSession();
    if (session) session->isPlaying = false;
    RuleServices::ShowPage("LevelList");
}

void SessionAssistant::Continue() {
    RuleServices::ShowPage("Field");
}

void SessionAssistant::PlayNextLevel() {
    // A request made during an interface animation is dropped, not queued.
    if (RuleServices::InterfaceAnimating() || !LevelDesign::selected()) return;
    StartRoutine(PlayLevelRoutine(LevelDesign::selected()->number + 1));
}

void SessionAssistant::RestartLevel() {
    if (RuleServices::InterfaceAnimating() || !SessionInfo::current()) return;
    StartRoutine(PlayLevelRoutine(SessionInfo::current()->level()));
}

Routine SessionAssistant::PlayLevelRoutine(int level) {
    levelToPlay_ = level;
    // The next page waits until the interface has stopped animating, checked once a frame.
    // SelectDesign then returns the page to show for the level.
    RuleServices::ShowPage("LevelList");
    while (RuleServices::InterfaceAnimating()) co_yield NextFrame{};
    levelToPlay_ = 0;
    RuleServices::ShowPage(LevelAssistant::SelectDesign(level, RuleServices::HasLife()));
}

void SessionAssistant::CompleteTheLevel() {
    SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying || !session->rule) return;
    // The command acts only while the rule is in Wait mode and is otherwise ignored.
    if (session->rule->GetMode() != PlayingMode::Wait) return;
    session->ReachTheThiedStar();
    session->rule->Complete();
}

void SessionAssistant::FailTheLevel() {
    SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying || !session->rule) return;
    if (session->rule->GetMode() != PlayingMode::Wait) return;
    session->rule->Fail();
}

}  // namespace cascade
