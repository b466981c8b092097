/*
 * Holds the state of one level being played, from a design to a finished result. A session clones
 * its design, derives a colour mask from it, and Bake then makes the rule, colours the opening
 * field, sets up the goals and places the window of a deep level. The mask has to be set before
 * Bake, which draws its colours from it; afterwards baked_ locks both design and mask. During play
 * the other methods spend moves, add score, test the goals and shift the deep window. The current
 * session is kept in the world's state, not in a global.
 */
#include "session/session_info.h"
#include "platform/scene/world_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "core/content.h"
#include "core/urandom.h"
#include "core/utils.h"
#include "field/deep_level_edges.h"
#include "field/slot.h"
#include "physics/chip_physic.h"
#include "physics/reaction_provider.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/level_goal.h"
#include "session/project.h"

namespace cascade {
namespace {

CurrentSessionState& Current() { return WorldState::Of<CurrentSessionState>(); }

ItemColor RandomOf(const std::vector<ItemColor>& colors) {
    return Utils::GetRandom(colors).value_or(ItemColor::Red);
}

// The "color" parameter of the slot's current content (its block if any, else its chip).
LevelParameter* CurrentColor(SlotSettings& slot) {
    // Null means that the slot has nothing to colour, and callers skip it.
    SlotContent* current = slot.current();
    if (!current || !current->HasParameter("color")) return nullptr;
    return &current->Parameter("color");
}

}  // namespace

std::shared_ptr<SessionInfo> SessionInfo::currentShared() { return Current().session; }
void SessionInfo::SetCurrent(std::shared_ptr<SessionInfo> session) { Current().session = std::move(session); }
bool& SessionInfo::saveSessions() { return Current().saveSessions; }

SessionInfo::SessionInfo() = default;
SessionInfo::~SessionInfo() = default;

// The session works on a clone because colouring and BurnMove write into design_.
SessionInfo::SessionInfo(const LevelDesign& design) : design_(design.Clone()) {
    activeArea_ = design_.area();
    SetMask();
    Bake(true);
}

std::shared_ptr<SessionInfo> SessionInfo::Unbaked(const LevelDesign& design) {
    // baked_ stays false here, so the design and the mask can still be replaced before Bake is
    // called.
    auto session = std::make_shared<SessionInfo>();
    session->design_ = design.Clone();
    session->activeArea_ = session->design_.area();
    session->SetMask();
    return session;
}

void SessionInfo::SetDesign(const LevelDesign& design) {
    if (baked_) return;
    // The mask is not rebuilt here; SetMask has to follow if the new design needs its own.
    design_ = design.Clone();
    activeArea_ = design_.area();
}

void SessionInfo::SetMask() {
    if (!baked_) colorMask = GetMask(design_);
}

void SessionInfo::SetMask(std::vector<std::pair<ItemColor, ItemColor>> mask) {
    // Once baked, the field already wears the mask's colours, so a later change is ignored to keep
    // the two in step.
    if (!baked_) colorMask = std::move(mask);
}

std::vector<std::pair<ItemColor, ItemColor>> SessionInfo::GetMask(const LevelDesign& design) {
    // Seeding with the level number times the session seed makes the mask repeatable: level 12
    // with seed 100 gives 1200 each time, until a new seed is drawn.
    URandom random(static_cast<std::int64_t>(static_cast<std::int32_t>(design.number * Project::randomSeed())));
    const auto& physical = ItemColorUtils::physiscalColors;
    const int count = std::clamp(design.colorCount, 0, static_cast<int>(physical.size()));
    std::vector<ItemColor> values;
    // Random colours take precedence over the design's own mask; with neither, each colour maps to
    // itself.
    if (design.randomizeColors) {
        values = Utils::Unsort(std::vector<ItemColor>(physical.begin(), physical.end()), &random);
    } else if (!design.Mask().empty()) {
        values = design.Mask();
    } else {
        values.assign(physical.begin(), physical.begin() + count);
    }
    // Each Unknown entry gets a physical colour not yet in the list. It is written in place, so
    // the next Unknown sees it as taken and two of them cannot get the same colour. When no colour
    // is unused, the entry stays Unknown.
    for (ItemColor& v : values) {
        if (v != ItemColor::Unknown) continue;
        std::vector<ItemColor> unused;
        for (ItemColor c : physical)
            if (std::find(values.begin(), values.end(), c) == values.end()) unused.push_back(c);
        // From the design's own generator too: the level popup previews this mask in another world.
        if (!unused.empty())
            v = unused[static_cast<std::size_t>(random.Range(0, static_cast<int>(unused.size()) - 1))];
    }
    std::vector<std::pair<ItemColor, ItemColor>> mask;
    // The shorter of the two limits wins: a design mask of 3 colours with a colorCount of 5 gives
    // 3 pairs.
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        mask.emplace_back(physical[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]);
    return mask;
}

std::map<Side, ItemColor> SessionInfo::NeighbourColors(const std::map<int2, SlotSettings*>& slots, int2 cell) const {
    std::map<Side, ItemColor> nears;
    // Sides without a slot, without a colour or with an unmatchable colour are left out. Colours
    // are read from the slots as they are now, so those chosen in an earlier pass count as
    // neighbours.
    for (Side side : Utils::allSides) {
        const auto it = slots.find(cell + side);
        if (it == slots.end()) continue;
        const LevelParameter* color = CurrentColor(*it->second);
        if (color && ItemColorUtils::IsMatchableColor(color->itemColor)) nears.emplace(side, color->itemColor);
    }
    return nears;
}

void SessionInfo::ColorTheOpeningField() {
    std::vector<ItemColor> keys;
    for (const auto& [from, to] : colorMask) keys.push_back(from);
    std::map<int2, SlotSettings*> slots;
    // The map and the pending list point into design_.slots, so no slot may be added or removed
    // while they are in use.
    for (SlotSettings& s : design_.slots) slots.emplace(s.position, &s);

    LevelRule* r = rule.get();
    if (r && !keys.empty()) {
        struct Pending {
            SlotSettings* slot;
            std::vector<ItemColor> options;
        };
        // The options of all open slots are gathered before any colour is written, so they depend
        // only on the colours the design fixed.
        std::vector<Pending> pending;
        for (SlotSettings& s : design_.slots) {
            const LevelParameter* color = CurrentColor(s);
            if (!color || color->itemColor != ItemColor::Unknown) continue;
            pending.push_back({&s, r->ColorGeneration(keys, NeighbourColors(slots, s.position),
                                                      LevelRule::GenerationType::AllUnkonwn)});
        }
        // Pass 0 colours the odd slots, pass 1 the even ones, and pass 2 the odd ones again, now
        // that the even colours are known. A slot at (2, 3) has the sum 5, so it is odd and is
        // chosen twice; the last choice stays.
        for (int pass = 0; pass < 3; ++pass) {
            for (Pending& p : pending) {
                const bool even = (p.slot->position.x + p.slot->position.y) % 2 == 0;
                if (even != (pass == 1)) continue;
                const auto nears = NeighbourColors(slots, p.slot->position);
                const std::vector<ItemColor> candidates =
                    pass < 2 ? p.options : r->ColorGeneration(keys, nears, LevelRule::GenerationType::EvenFinal);
                ItemColor chosen;
                // With no candidate left the slot still gets a colour, even if it may form a
                // match; keys is known not to be empty here.
                if (candidates.empty()) {
                    chosen = RandomOf(keys);
                } else {
                    const auto type = even ? LevelRule::GenerationType::EvenSlots : LevelRule::GenerationType::OddSlots;
                    const std::vector<ItemColor> pick = r->ColorGeneration(candidates, nears, type);
                    chosen = pick.empty() ? RandomOf(candidates) : pick.front();
                }
                if (LevelParameter* color = CurrentColor(*p.slot)) color->itemColor = chosen;
            }
        }
    }

    // This catches the colours the passes did not reach: content that is not the slot's current
    // one, such as a chip under a block, and the whole field when there is no rule. The draw is
    // from design colours, so it has to come before the masking below.
    for (SlotSettings& s : design_.slots) {
        for (SlotContent& content : s.content) {
            if (!content.HasParameter("color")) continue;
            LevelParameter& p = content.Parameter("color");
            if (p.itemColor == ItemColor::Unknown) p.itemColor = RandomOf(keys);
        }
        for (SlotContent* content : {s.chip(), s.block()}) {
            if (!content || !content->HasParameter("color")) continue;
            LevelParameter& p = content->Parameter("color");
            // Each colour may be masked only once: with A mapped to B and B to C, a second run
            // would turn A into C. A physical colour without a pair in the mask becomes Red.
            if (ItemColorUtils::IsPhysicalColor(p.itemColor)) p.itemColor = MaskColor(p.itemColor).value_or(ItemColor::Red);
        }
    }
}

void SessionInfo::Bake(bool colorGeneration) {
    if (baked_) return;
    // The rule comes first because the colouring asks it for candidates.
    if (design_.type) rule = Content::Emit<LevelRule>(design_.type.get());
    activeArea_ = design_.area();
    // Without colour generation the slots keep the colours they came with, and the mask is not
    // applied to them.
    if (colorGeneration) ColorTheOpeningField();

    goals.clear();
    for (LevelGoalInfo& record : design_.goals) {
        if (!record.prototype) continue;
        ILevelGoal* goal = Content::Emit<ILevelGoal>(record.prototype.get());
        if (!goal) continue;
        goal->SetInfo(record, this);
        goals.emplace_back(goal);
    }
    // A separate loop, so that every goal has its parameters before the first Initialize runs.
    for (const Handle<ILevelGoal>& goal : goals)
        if (goal) goal->Initialize();

    if (design_.deep) {
        IDeepLevelGoal* deepGoal = nullptr;
        for (const Handle<ILevelGoal>& goal : goals)
            if (auto* d = dynamic_cast<IDeepLevelGoal*>(goal.get()); d && !deepGoal) deepGoal = d;
        // The first deep goal decides the start. Going up starts at row 0; going down, or having
        // no deep goal, starts at the far end: a deep height of 20 with a window of 9 gives 11.
        deepIndex = deepGoal && deepGoal->GetDirection() == DeepLevelDirection::Up
                        ? 0
                        : design_.deepHeight - design_.height();
        // The window is the design's height of rows from the start, as after every later move; the
        // whole deep field stays out of play until the window reaches it.
        activeArea_ = area({0, deepIndex}, {design_.width(), design_.height()});
        if (Content::GetPrefab("DeepLevelEdges")) Content::Emit<DeepLevelEdges>("DeepLevelEdges");
    }
    chipPhysic = IChipPhysic::Find(design_.chipPhysic);
    // Set last, so an exception thrown during the set-up leaves the session unbaked.
    baked_ = true;
}

std::vector<ItemColor> SessionInfo::Colors() const {
    std::vector<ItemColor> out;
    for (const auto& [from, to] : colorMask) out.push_back(to);
    return out;
}

std::optional<ItemColor> SessionInfo::MaskColor(ItemColor designColor) const {
    for (const auto& [from, to] : colorMask)
        if (from == designColor) return to;
    return std::nullopt;
}

bool SessionInfo::BurnMove() {
    // The moves left are kept in the session's copy of the design and do not go below zero here;
    // false tells the caller that there was none to spend.
    if (design_.movesCount <= 0) return false;
    --design_.movesCount;
    return true;
}

void SessionInfo::AddScorePoint(int count) {
    score += count;
    Project::onScoreChanged().Invoke();
    // The star count is stored before its event is raised, so listeners read the new value. One
    // addition that passes two star limits raises the event once.
    const int stars = GetStarCount();
    if (stars != starCount) {
        starCount = stars;
        Project::onReachedTheStar().Invoke();
    }
}

int SessionInfo::GetStarCount() const {
    return design_.StarsFor(score);
}

std::vector<ILevelGoal*> SessionInfo::GetGoals() const {
    std::vector<ILevelGoal*> out;
    // Goals that no longer exist are skipped.
    for (const Handle<ILevelGoal>& g : goals)
        if (ILevelGoal* goal = g.get()) out.push_back(goal);
    return out;
}

bool SessionInfo::IsCompleteTarget() {
    // Completion is kept: once all goals were complete at the same time, the answer stays true
    // even if one later reports otherwise. A session without goals is complete at once.
    if (isCompleteTarget_) return true;
    for (ILevelGoal* goal : GetGoals())
        if (!goal->IsComplete()) return false;
    isCompleteTarget_ = true;
    return true;
}

bool SessionInfo::IsFaildedTarget() const {
    for (ILevelGoal* goal : GetGoals())
        if (goal->IsFailed()) return true;
    return false;
}

bool SessionInfo::DeepIndexUpdate(bool force) {
    if (!design_.deep) return false;
    IDeepLevelGoal* deepGoal = nullptr;
    for (ILevelGoal* goal : GetGoals()) {
        // Completed goals no longer steer the window, so the next unfinished deep goal takes over.
        if (goal->IsComplete()) continue;
        if (auto* d = dynamic_cast<IDeepLevelGoal*>(goal)) {
            deepGoal = d;
            break;
        }
    }
    if (!deepGoal) return false;
    // Keeps the window inside the field: with a deep height of 20 and a window of 9 the index
    // stays within 0 to 11, so a shift of -5 from 3 ends at 0. A field no taller than the window
    // gives 0.
    const int top = std::max(0, design_.deepHeight - design_.height());
    const int next = std::clamp(deepIndex + deepGoal->ChangeDeepIndex(), 0, top);
    // With force, the area and the active slots are renewed even when the index is unchanged, and
    // the camera is not asked to follow.
    if (next == deepIndex && !force) return false;
    deepIndex = next;
    activeArea_ = area({0, deepIndex}, {design_.width(), design_.height()});
    Slot::CalculateActiveSlots();
    if (!force) RuleServices::CameraFollowField(3.0f);
    return true;
}

std::vector<std::string> SessionInfo::SessionEventKeys() const {
    // The level's statistics are read at the time of the call. Each entry is a name and a value
    // joined by a colon, such as "Level Number:12".
    const RuleServices::LevelStatistic stat = RuleServices::StatisticOf(level());
    return {fmt::format("Level Number:{}", level()),          fmt::format("Score:{}", score),
            fmt::format("Best Score:{}", stat.bestScore),      fmt::format("Total Session Count:{}", stat.sessionCount),
            fmt::format("Session Count:{}", stat.totalCount),  fmt::format("Successed Count:{}", stat.successedCount),
            fmt::format("Failed Count:{}", stat.failedCount),  fmt::format("Escaped Count:{}", stat.escapedCount)};
}

}  // namespace cascade
