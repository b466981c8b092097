/*
 * Plays one level from building the field to the final page, as a state machine over PlayingMode.
 * The session routine runs a pipeline for the current mode (the pre stage here, the rule's own
 * SessionModes, then the post stage), and the first real mode it yields drops the rest and starts
 * that mode's pipeline. A mode whose pipeline yields none ends the session. Code outside the
 * routine can steer it only during Wait, by writing `mode`, which the post stage of Wait polls.
 * Comparing matchDate with its two copies shows whether the field must fall again, and the reactor
 * list carries pending work from Wait to Reaction.
 */
#include "rules/level_rule.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "core/content.h"
#include "core/text_utils.h"
#include "core/utils.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "physics/chip_physic.h"
#include "physics/reaction_provider.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "rules/control_assistant.h"
#include "rules/rule_services.h"
#include "session/complete_bonus.h"
#include "session/level_goal.h"
#include "session/project.h"
#include "session/session_info.h"
#include "ui/localization_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelRule, ILiveContent, [](auto& f) {
    f.Add("movesOfferPrice", &LevelRule::movesOfferPrice)
        .Add("movesOfferCount", &LevelRule::movesOfferCount)
        .Add("scoreBonus", &LevelRule::scoreBonus)
        .Add("soundTrack", &LevelRule::soundTrack);
})

void ScoreBonus::Describe(StructFields<ScoreBonus>& fields) {
    fields.Add("name", &ScoreBonus::name)
        .Add("score", &ScoreBonus::score)
        .Add("clip", &ScoreBonus::clip)
        .Add("text", &ScoreBonus::text)
        .Add("id", &ScoreBonus::id);
}

namespace {

// Completion-bonus runs in a row that spend no move before the bonus is ended.
constexpr int kMaxIdleBonusRuns = 100;

// Goes by the class name, so any modifier whose registered name contains "SlotGenerator" counts,
// and renaming such a class changes the answer without a compile error. Handles whose modifier is
// gone are skipped.
bool HasGenerator(const Slot* slot) {
    for (const Handle<ISlotModifier>& m : slot->modifiers)
        if (const ISlotModifier* mod = m.get(); mod && mod->Class().name().find("SlotGenerator") != std::string::npos)
            return true;
    return false;
}

// True while generator slots are empty or chips are still moving. Asked every frame of Gravity, so
// it walks the lists as they are, without copying them.
bool FieldUnsettled() {
    // An empty generator slot means another chip is still due. Blocked slots are left out, as one
    // would otherwise hold up Gravity for as long as it stayed blocked and empty.
    for (const Handle<Slot>& h : Slot::allList())
        if (const Slot* slot = h.get(); slot && !slot->chip() && !slot->block && HasGenerator(slot)) return true;
    return LevelRule::AnyChipFalling();
}

// How long a condition must stay quiet before the rule moves on, less the tolerance the scheduler
// gives timed waits for the rounding of summed frame steps.
constexpr double kQuietSeconds = 0.1;
constexpr double kTimeTolerance = 1e-7;

// Runs until `busy` has answered false for kQuietSeconds of game time in a row; asked at once, then
// once a frame.
Routine WaitQuiet(const Time& time, std::function<bool()> busy) {
    // Counting starts now, so even a condition that is never busy takes the full quiet time.
    // `time` is a reference kept across frames and must outlive the routine.
    double quietSince = time.time;
    for (;;) {
        // A busy answer restarts the count: busy at 2.00 s and again at 2.05 s, the wait cannot
        // end before about 2.15 s.
        if (busy()) quietSince = time.time;
        else if (time.time - quietSince >= kQuietSeconds - kTimeTolerance) co_return;
        co_yield NextFrame{};
    }
}

}  // namespace

bool LevelRule::AnyChipFalling() {
    // Falling chips nearly always sit in a slot, so the slots answer most asks at once; only a field
    // at rest needs the walk over every live piece.
    for (const Handle<Slot>& h : Slot::allList())
        if (const Slot* slot = h.get())
            if (const IChip* chip = slot->chip(); chip && chip->falling && chip->isListed()) return true;
    // Finds falling chips that sit in no slot, which the first walk cannot see. The cast gives
    // null for pieces that are not chips.
    for (const Handle<ILiveContent>& h : ILiveContent::all())
        if (const IChip* chip = CachedCast<IChip>(h.get()); chip && chip->falling) return true;
    return false;
}

void LevelRule::SetCurrent(LevelRule* rule) { WorldState::Of<CurrentRuleState>().rule = rule; }

void LevelRule::Initialize() {}

std::vector<std::string> LevelRule::RequriedLocalizationKeys() const {
    return {"no-more-moves/title", "no-more-moves/description", "no-more-moves/continue", "no-more-moves/break"};
}

// Ends without yielding a mode, so for a rule that adds nothing here ModePipeline goes straight
// from the pre stage to the post stage.
Routine LevelRule::SessionModes(PlayingMode) { co_return; }

void LevelRule::Serialize(pugi::xml_node) const {}
void LevelRule::Deserialize(pugi::xml_node) {}

// The input routine can be started this early because it waits until the session is playing, which
// SessionRoutine sets only at the end of its opening. Without a ControlAssistant the level still
// runs, but without pointer input.
void LevelRule::Run() {
    SetCurrent(this);
    StartRoutine(SessionRoutine());
    if (ControlAssistant* control = ControlAssistant::main()) StartRoutine(control->ControlRoutine(this));
}


// Refused with a logged error outside Wait, since there a pipeline chooses its own successor and
// would overwrite the value. The new mode's pipeline does not start here but when the post stage
// of Wait next looks at `mode`.
void LevelRule::SetMode(PlayingMode newMode) {
    if (GetMode() != PlayingMode::Wait) {
        Log::Error("You can change playing mode only when current mode is Wait");
        return;
    }
    mode = newMode;
    Project::onPlayingModeChanged().Invoke(newMode);
}

// Outside Wait this does nothing and logs nothing. The mode goes directly to YouWin, so the
// completion bonus is not played on this path.
void LevelRule::Complete() {
    if (mode == PlayingMode::Wait) mode = PlayingMode::YouWin;
}

void LevelRule::Fail() {
    if (mode == PlayingMode::Wait) mode = PlayingMode::YouLose;
}

void LevelRule::Update() {}

Routine LevelRule::SessionRoutine() {
    SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    sessionRunning_ = true;

    reactions.clear();
    for (Reaction* r : Reaction::GetReactions())
        if (r->IsSuitable()) reactions.push_back(r);
    // Lower priority values run first. The stable sort keeps reactions of equal priority in the
    // order GetReactions lists them, so their sequence stays predictable.
    std::stable_sort(reactions.begin(), reactions.end(),
                     [](const Reaction* a, const Reaction* b) { return a->GetPriority() < b->GetPriority(); });
    // The number of moves whose reactions have already been queued, counted downwards like the
    // moves left. Starting level with the move count means nothing is owed yet.
    eachMoveReaction = session->GetMovesCount();
    RuleServices::SetPanelVisible("Loading", true);
    RuleServices::FreezePanel("Loading", true);

    while (RuleServices::InterfaceAnimating()) co_yield NextFrame{};
    if (FieldAssistant* field = FieldAssistant::main()) co_yield field->CreateField();

    // Done while the Loading panel still covers the field, so the chips are put in place at once
    // rather than seen moving.
    if (!IsThereAnyMoves()) Shuffle(true);
    RuleServices::ShowPage("Field");

    while (RuleServices::InterfaceAnimating()) co_yield NextFrame{};
    RuleServices::CameraSetPosition({-5.0f, 5.0f});
    RuleServices::FreezePanel("Loading", false);
    RuleServices::SetPanelVisible("Loading", false);

    while (RuleServices::InterfaceAnimating()) co_yield NextFrame{};
    Project::onLevelCreate().Invoke();
    // Play opens with Gravity so the new field settles and is checked for matches before the first
    // Wait.
    mode = PlayingMode::Gravity;

    // The pre-level booster menu comes with the boosters; until then the choice counts as made.
    session->boosterSelected = true;
    RuleServices::ShowPage("Field");

    session->DeepIndexUpdate(true);
    Project::onLevelStart().Invoke();
    co_yield NextFrame{};
    co_yield RuleServices::CameraShowField(20.0f);

    // ControlAssistant accepts input only while this is set, so it comes after the camera has
    // shown the field.
    session->isPlaying = true;
    session->Save(true);

    PlayingMode current = mode;
    for (;;) {
        Routine pipeline = ModePipeline(current);
        std::optional<PlayingMode> next;
        // The pipeline is stepped by hand instead of being yielded to the scheduler, so that the
        // mode it yields can be caught here. NA is ignored and the pipeline goes on. Leaving the
        // loop destroys the pipeline, so nothing written after a mode's co_yield runs, and the
        // next pipeline takes its first step in the same frame.
        while (pipeline.Step(time())) {
            if (auto value = pipeline.TakeValue<PlayingMode>(); value && *value != PlayingMode::NA) {
                next = value;
                break;
            }
            co_yield NextFrame{};
        }
        // This is how the session ends: YouWin and YouLose finish all their stages without naming
        // a successor.
        if (!next) break;
        mode = *next;
        Project::onPlayingModeChanged().Invoke(*next);
        current = *next;
    }

    session->isPlaying = false;
    sessionRunning_ = false;
    if (FieldAssistant* field = FieldAssistant::main()) field->RemoveField();
    mode = PlayingMode::NA;
}

// Each stage's routine is created only when the one before has finished, so it sees the state that
// stage left. Yielded modes are passed up to SessionRoutine, and any other step becomes a wait of
// one frame.
Routine LevelRule::ModePipeline(PlayingMode m) {
    for (int stage = 0; stage < 3; ++stage) {
        Routine routine = stage == 0 ? PreSessionModes(m) : (stage == 1 ? SessionModes(m) : PostSessionModes(m));
        while (routine.Step(time())) {
            if (auto value = routine.TakeValue<PlayingMode>()) co_yield *value;
            else co_yield NextFrame{};
        }
    }
}

// Appends to the reactors without clearing them, and keeps the priority order of `reactions`. The
// reactors hold plain pointers to the reactions and providers, which must therefore outlive them.
void LevelRule::GenerateRectionList(ReactionType type) {
    for (Reaction* r : reactions) {
        if (!SharesFlag(r->GetReactionType(), type)) continue;
        reactors.push_back(std::make_unique<Reactor>([r] { return r->React(); }, r));
    }
    // The session's own providers react to spent moves only, and they queue behind the reactions
    // of the same batch.
    if (!SharesFlag(type, ReactionType::Move)) return;
    SessionInfo* session = SessionInfo::current();
    if (!session) return;
    for (const auto& provider : session->reactions) {
        IReactionProvider* p = provider.get();
        reactors.push_back(std::make_unique<Reactor>([p] { return p->GetReactorLogic(); }));
    }
}

Routine LevelRule::PreSessionModes(PlayingMode m) {
    SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    // Stays empty when the mode has work left for the later stages. A value set here is yielded at
    // the end and skips both SessionModes and the post stage.
    std::optional<PlayingMode> next;
    switch (m) {
        case PlayingMode::Wait:
            next = PrepareWait(*session);
            break;
        case PlayingMode::Matching:
            // Taken before the rule's SessionModes runs, so the post stage can tell from a changed
            // matchDate that something happened during this Matching.
            startMatchingDate = matchDate;
            break;
        case PlayingMode::Reaction:
            next = QueueMoveReactions(*session);
            if (!next) {
                // One reactor is run per pass. Reaction mode is then entered again for the next
                // one, or the field falls first if the result asks for it.
                Reactor& reactor = *reactors.front();
                ReactionResult result = ReactionResult::Complete;
                co_yield StepReactor(reactor, result);
                next = FinishReactor(reactor, result);
            }
            break;
        case PlayingMode::TargetChecking:
            next = CheckTargets(*session);
            break;
        case PlayingMode::Shuffle:
            // With all targets met no move is needed, so a field without moves is left as it is
            // instead of costing the player the level.
            if (!IsThereAnyMoves() && !session->IsCompleteTarget()) {
                if (!Shuffle(false)) {
                    next = PlayingMode::YouLose;
                    break;
                }
                co_yield WaitSeconds{0.04};
            }
            session->Save(false);
            next = PlayingMode::TargetChecking;
            break;
        case PlayingMode::ResourceChecking:
            if (session->GetMovesCount() < 1 && movesOfferCount > 0) co_yield NoMoreMoves();
            // The count is read again because the offer may have added moves. With 0 left and 5
            // granted play returns to Wait; with the offer refused the level is lost.
            next = session->GetMovesCount() >= 1 ? PlayingMode::Wait : PlayingMode::YouLose;
            break;
        case PlayingMode::Bonus:
            session->Save(false);
            co_yield RunBonus(*session);
            next = PlayingMode::YouWin;
            break;
        case PlayingMode::YouWin:
        case PlayingMode::YouLose:
            co_yield YouWinOrLose(m == PlayingMode::YouWin);
            break;
        case PlayingMode::Booster:
            next = PlayingMode::Matching;
            break;
        case PlayingMode::Gravity:
        case PlayingMode::NA:
            break;
    }
    if (next) co_yield *next;
}

// Goes back to Gravity if any unblocked chip still has another slot to fall to, so the player
// never moves on an unsettled field. Otherwise it drops leftover reactors and queues the Match
// reactions that will follow the coming move.
std::optional<PlayingMode> LevelRule::PrepareWait(const SessionInfo& session) {
    if (IChipPhysic* physic = session.chipPhysic) {
        for (Slot* slot : Slot::all()) {
            if (!slot->chip() || slot->block) continue;
            Slot* target = physic->GetFallingSlot(slot);
            if (target && target != slot) return PlayingMode::Gravity;
        }
    }
    reactors.clear();
    GenerateRectionList(ReactionType::Match);
    Project::onStartWaitingNextMove().Invoke();
    return std::nullopt;
}

// Queues one batch of Move reactions per move spent since the last call: with eachMoveReaction at
// 20 and 18 moves left the loop runs twice and stops at 18. Re-entering Reaction mode for the next
// reactor therefore adds no second batch. No value means there is a reactor at the front to run.
std::optional<PlayingMode> LevelRule::QueueMoveReactions(const SessionInfo& session) {
    while (session.GetMovesCount() < eachMoveReaction) {
        --eachMoveReaction;
        GenerateRectionList(ReactionType::Move);
    }
    if (!reactors.empty()) return std::nullopt;
    return session.GetMovesCount() < eachMoveReaction ? PlayingMode::Reaction : PlayingMode::Shuffle;
}

// Stepped by hand to catch the yielded ReactionResult; the last one counts, and a reactor that
// yields none keeps the caller's Complete. Both references must stay valid until it ends, so the
// list's front must not be erased meanwhile.
Routine LevelRule::StepReactor(Reactor& reactor, ReactionResult& result) {
    while (reactor.logic.Step(time())) {
        if (auto r = reactor.logic.TakeValue<ReactionResult>()) result = *r;
        co_yield NextFrame{};
    }
}

// Expects the front reactor. Erasing it destroys the object `reactor` refers to, so it must not be
// used after that.
std::optional<PlayingMode> LevelRule::FinishReactor(Reactor& reactor, ReactionResult result) {
    switch (result) {
        case ReactionResult::Complete:
            reactors.erase(reactors.begin());
            return PlayingMode::Reaction;
        case ReactionResult::Gravity:
            reactors.erase(reactors.begin());
            return PlayingMode::Gravity;
        case ReactionResult::GravityAndRepeate:
            // The reactor stays at the front and starts afresh when Reaction mode comes round
            // again, after the field has fallen and Matching has found nothing new.
            reactor.Reset();
            return PlayingMode::Gravity;
    }
    return std::nullopt;
}

// Failure is tested first, so it wins when both answers are true. Returning no mode on success is
// deliberate: it lets the post stage of TargetChecking show its page and go on to Bonus.
std::optional<PlayingMode> LevelRule::CheckTargets(SessionInfo& session) {
    if (session.IsFaildedTarget()) return PlayingMode::YouLose;
    if (session.IsCompleteTarget()) {
        Project::onAllTargetsIsReached().Invoke();
        session.Save(true);
        return std::nullopt;
    }
    return session.DeepIndexUpdate(false) ? PlayingMode::Matching : PlayingMode::ResourceChecking;
}

Routine LevelRule::RunBonus(const SessionInfo& session) {
    // Created once and kept in the member. A level design without a bonus leaves the handle empty,
    // and the loop below ends on its first pass.
    if (!bonus && session.design().bonus) bonus = Content::Emit<CompleteBonus>(session.design().bonus.get());
    // A bonus spends the moves run by run (the automatic play makes one move a run). A run that ends
    // in the frame it began having spent nothing would only be repeated at once: the next waits a
    // frame. A bonus whose runs stop spending moves is ended.
    for (int idle = 0; idle < kMaxIdleBonusRuns;) {
        CompleteBonus* b = bonus.get();
        if (!b || b->IsComplete()) break;
        const int movesBefore = session.GetMovesCount();
        const std::int64_t frameBefore = time().frameCount;
        co_yield b->Logic();
        // Any run that spends a move clears the idle count, so a long bonus is not cut short; only
        // 100 idle runs in a row end it. The caller goes on to YouWin either way.
        if (session.GetMovesCount() < movesBefore) {
            idle = 0;
            continue;
        }
        ++idle;
        if (time().frameCount == frameBefore) co_yield NextFrame{};
    }
}

// The order matters: the level's events are raised before ClearDelegates drops their listeners.
// The saved session is removed as well, so a finished level is not left stored as one in progress.
Routine LevelRule::YouWinOrLose(bool win) {
    SessionInfo* session = SessionInfo::current();
    RuleServices::SessionEnd end;
    end.win = win;
    end.level = session ? session->level() : 0;
    end.score = session ? session->GetScore() : 0;
    RuleServices::OnSessionEnded(end);
    if (win) Project::onLevelComplete().Invoke();
    else Project::onLevelFailed().Invoke();
    Project::onLevelEnd().Invoke();
    co_yield RuleServices::CameraHideField();
    Project::ClearDelegates();
    SessionInfo::RemoveSavedSession();
    RuleServices::PlaySound(win ? "YouWin" : "YouLose");
    if (win) {
        Preferences::store().SetInt("FirstPass", 1);
        Preferences::store().Flush();
    }
    co_yield NextFrame{};
    while (RuleServices::InterfaceAnimating()) co_yield NextFrame{};
    RuleServices::ShowPage(win ? "YouWin" : "YouLose");
}

Routine LevelRule::PostSessionModes(PlayingMode m) {
    switch (m) {
        case PlayingMode::Wait:
            for (;;) {
                // An explicit mode change is looked at before matchDate, so Complete or Fail wins
                // over a match made in the same frame.
                if (GetMode() != PlayingMode::Wait) {
                    co_yield GetMode();
                    co_return;
                }
                // matchDateMemory was taken when the field last settled, so a difference means a
                // match has happened since then.
                if (matchDateMemory != matchDate) {
                    co_yield PlayingMode::Gravity;
                    co_return;
                }
                co_yield NextFrame{};
            }
        case PlayingMode::Matching: {
            bool lockSeen = false;
            // Ends once no gravity locker has been seen for the quiet time. The lambda writes to
            // lockSeen in this routine's frame, which stays alive while it waits.
            Routine unlocked = WaitQuiet(time(), [&lockSeen] {
                ISlotContent::PruneGravityLockers();
                if (!ISlotContent::AnyGravityLocker()) return false;
                lockSeen = true;
                return true;
            });
            co_yield std::move(unlocked);
            // A lock seen at all sends the field back to Gravity, even with matchDate unchanged.
            // Reactions run only after a Matching with no lock and no new match.
            if (lockSeen) co_yield PlayingMode::Gravity;
            else co_yield startMatchingDate == matchDate ? PlayingMode::Reaction : PlayingMode::Gravity;
            co_return;
        }
        case PlayingMode::Gravity: {
            co_yield NextFrame{};
            Routine settled = WaitQuiet(time(), FieldUnsettled);
            co_yield std::move(settled);
            // Recorded only after the field has settled, so matches made while chips were falling
            // do not make the next Wait leave at once.
            matchDateMemory = matchDate;
            co_yield PlayingMode::Matching;
            co_return;
        }
        case PlayingMode::TargetChecking: {
            // This stage is reached only with the targets met, as CheckTargets names a mode
            // otherwise. The flag keeps the page and its sound to one showing.
            if (targetIsReached) {
                co_yield PlayingMode::Bonus;
                co_return;
            }
            targetIsReached = true;
            co_yield WaitSeconds{0.1};
            RuleServices::ShowPage("TargetIsReached");
            RuleServices::PlaySound("TargetIsReached");
            Routine shown = WaitQuiet(time(), RuleServices::InterfaceAnimating);
            co_yield std::move(shown);
            RuleServices::ShowPage("Field");
            co_yield PlayingMode::Bonus;
            co_return;
        }
        default:
            co_return;
    }
}

// Deals the shufflable chips of a physical colour out again among their own slots, up to 100
// times, until the field has a possible move and no ready match. Everything else stays where it
// is. On failure it returns false and the chips keep the last order tried.
bool LevelRule::Shuffle(bool immediate) {
    std::vector<IChip*> chips;
    std::vector<Slot*> slots;
    for (Slot* slot : Slot::allActive()) {
        ISlotContent* current = slot->GetCurrentContent();
        auto* chip = dynamic_cast<IChip*>(current);
        if (!chip || !dynamic_cast<IShuffled*>(chip)) continue;
        const IColored* colored = chip->colored();
        if (!colored || !ItemColorUtils::IsPhysicalColor(colored->color())) continue;
        chips.push_back(chip);
        slots.push_back(slot);
    }
    // With nothing to deal out, the answer is whether the field is already acceptable as it
    // stands.
    if (chips.empty()) return IsThereAnyMoves() && !IsThereAnySolutions();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // All slots are emptied before any is filled, so no chip is held by two slots while the
        // new order is dealt.
        for (Slot* slot : slots) slot->SetChip(nullptr);
        const std::vector<IChip*> order = Utils::Unsort(chips);
        for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->SetChip(order[i]);
        if (!IsThereAnySolutions() && IsThereAnyMoves()) {
            if (immediate)
                for (IChip* chip : chips) chip->node()->SetLocalPosition(Vector3::zero());
            return true;
        }
    }
    return false;
}

LevelRule::Offer LevelRule::MovesOffer() const {
    // The placeholders are in the phrases, so the phrase is looked up before they are filled.
    auto fill = [this](std::string_view key) {
        std::string text = LocalizationAssistant::Get(key);
        Utils::ReplaceAll(text, "{price}", std::to_string(movesOfferPrice));
        Utils::ReplaceAll(text, "{count}", std::to_string(movesOfferCount));
        return text;
    };
    // The order of the answers is fixed by NoMoreMoves, which takes result 0, the first one, as
    // the wish to continue.
    return Offer{LocalizationAssistant::Get("no-more-moves/title"), fill("no-more-moves/description"),
                 {fill("no-more-moves/continue"), LocalizationAssistant::Get("no-more-moves/break")}};
}

// Each early return leaves the move count unchanged, which ResourceChecking then reads as a lost
// level.
Routine LevelRule::NoMoreMoves() {
    SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    const Offer offer = MovesOffer();
    RuleServices::Ask(offer.title, offer.description, offer.answers);
    while (RuleServices::QuestionWaiting()) co_yield NextFrame{};
    if (RuleServices::QuestionResult() != 0) co_return;

    // An advert that is not watched to the end gives nothing: the offer ends and, with no move
    // left, the level is lost — the player is never left waiting.
    struct Reply {
        bool answered = false;
        bool watched = false;
    };
    // Shared with the callback, so a late reply still has somewhere to write if this routine has
    // been destroyed in the meantime.
    auto reply = std::make_shared<Reply>();
    RuleServices::RequestRewardedAdvert([reply](bool watched) {
        reply->answered = true;
        reply->watched = watched;
    });
    while (!reply->answered) co_yield NextFrame{};
    if (!reply->watched) co_return;
    for (int i = 0; i < movesOfferCount; ++i) session->AddMove();
    // Brings the counter up to the new total. If it stayed at 0 after 5 moves were granted, the
    // counts 4 to 0 would never be below it, and none of those moves would queue its reactions.
    eachMoveReaction = session->GetMovesCount();
}

}  // namespace cascade
