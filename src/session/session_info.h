// SessionInfo: the state of one attempt at one level — its own copy of the design, the live rule and
// goals, the colour mask, score, moves and stars — and its save for resume. Exactly one session is
// current at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/item_color.h"
#include "core/area.h"
#include "core/side.h"
#include "level/level_design.h"
#include "physics/reaction_provider.h"
#include "platform/scene/handle.h"
#include "platform/scene/world_state.h"

namespace cascade {

class IChipPhysic;
class LevelRule;
class ILevelGoal;

class SessionInfo {
public:
    struct Settings {
        bool mBoostersEnable = true;
        bool sBoostersEnable = true;
        bool allowsToSave = true;
        bool showHints = true;
    };

    static constexpr const char* sessionSaveKey = "lastSession";
    static constexpr const char* sessionCheckSumKey = "lastSession@";
    // Sessions are saved and restored (the session manager's switch).
    static bool& saveSessions();

    // The session being played or last played.
    // Asked many times a frame, so it reads the world directly.
    static SessionInfo* current();
    static std::shared_ptr<SessionInfo> currentShared();
    static void SetCurrent(std::shared_ptr<SessionInfo> session);

    Settings settings;
    IChipPhysic* chipPhysic = nullptr;
    int deepIndex = 0;
    std::vector<Handle<ILevelGoal>> goals;
    std::vector<std::unique_ptr<IReactionProvider>> reactions;
    Handle<LevelRule> rule;
    bool isPlaying = false;
    // The rule has recorded the session's win or loss (its field may still be sliding out): leaving
    // now is no escape and costs no life. Not saved: a saved session has not ended.
    bool ended = false;
    int score = 0;
    // Design colour → shown colour; keys in insertion order.
    std::vector<std::pair<ItemColor, ItemColor>> colorMask;
    bool boosterSelected = false;
    int starCount = 0;
    // Successful swaps of the session.
    int swapEvent = 0;
    // What the bombs did in this session (its figures for the automatic player; not saved): bomb
    // chips that entered the field in play (left by a match, made by a strike or a mix, generated,
    // added by a bonus; not those the field was built with), bomb chips set off (whose destruction
    // went past its first frame; the two chips of a mix are taken off before that), and mixes started.
    struct BombCounts {
        int made = 0;
        int exploded = 0;
        int mixes = 0;
    };
    BombCounts bombCounts;

    // An empty session (restoring a save).
    SessionInfo();
    // Takes a copy of the design, computes the mask and bakes it with colour generation.
    explicit SessionInfo(const LevelDesign& design);
    // A copy of the design with the mask computed, not baked: tools and tests bake it themselves.
    static std::shared_ptr<SessionInfo> Unbaked(const LevelDesign& design);
    ~SessionInfo();

    LevelDesign& design() { return design_; }
    const LevelDesign& design() const { return design_; }
    int level() const { return design_.number; }
    const area& activeArea() const { return activeArea_; }
    void SetActiveArea(const area& a) { activeArea_ = a; }

    void SetDesign(const LevelDesign& design);
    void SetMask();
    void SetMask(std::vector<std::pair<ItemColor, ItemColor>> mask);
    static std::vector<std::pair<ItemColor, ItemColor>> GetMask(const LevelDesign& design);
    // Makes the rule and goals, colours the opening field (with colorGeneration), chooses the deep
    // window and the falling strategy.
    void Bake(bool colorGeneration);
    bool IsBaked() const { return baked_; }

    // The shown colours (the mask's values), in mask order.
    std::vector<ItemColor> Colors() const;
    // The shown colour for a design colour; absent for a colour not in the mask.
    std::optional<ItemColor> MaskColor(ItemColor designColor) const;

    int GetMovesCount() const { return design_.movesCount; }
    bool OutOfLimit() const { return design_.movesCount < 1; }
    bool BurnMove();
    void AddMove() { ++design_.movesCount; }
    void SetMove(int moves) { design_.movesCount = moves; }

    int GetScore() const { return score; }
    void AddScorePoint(int count);
    void ReachTheThiedStar() { score = design_.thirdStarScore; }
    int GetStarCount() const;
    std::vector<ILevelGoal*> GetGoals() const;
    void AddReaction(std::unique_ptr<IReactionProvider> provider) { reactions.push_back(std::move(provider)); }

    bool IsCompleteTarget();
    bool IsFaildedTarget() const;
    bool DeepIndexUpdate(bool force);
    std::vector<std::string> SessionEventKeys() const;

    // The save document's text.
    std::string ToXml() const;
    // Rebuilds and bakes a session from a save; throws on a text that is not a well-formed save.
    static std::shared_ptr<SessionInfo> FromXml(const std::string& text);
    void Save(bool force) const;
    // The saved session when its checksum holds; absent otherwise (the stored text is left in place).
    static std::shared_ptr<SessionInfo> Load();
    static void RemoveSavedSession();

private:
    void ColorTheOpeningField();
    std::map<Side, ItemColor> NeighbourColors(const std::map<int2, SlotSettings*>& slots, int2 cell) const;

    LevelDesign design_;
    area activeArea_;
    bool baked_ = false;
    bool isCompleteTarget_ = false;
};

// The running game's session and its save switch.
struct CurrentSessionState {
    std::shared_ptr<SessionInfo> session;
    bool saveSessions = true;
};

inline SessionInfo* SessionInfo::current() {
    const CurrentSessionState* state = WorldState::FindCurrent<CurrentSessionState>();
    return state ? state->session.get() : nullptr;
}

}  // namespace cascade
