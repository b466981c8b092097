// SessionInfo: the state of one attempt at one level — its own copy of the design, the live rule and
// goals, the colour mask, score, moves and stars. Exactly one session is current at a time.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "content/item_color.h"
#include "core/area.h"
#include "level/level_design.h"
#include "platform/scene/handle.h"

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

    // The session being played or last played.
    static SessionInfo* current();
    static void SetCurrent(std::shared_ptr<SessionInfo> session);

    Settings settings;
    IChipPhysic* chipPhysic = nullptr;
    int deepIndex = 0;
    std::vector<Handle<ILevelGoal>> goals;
    Handle<LevelRule> rule;
    bool isPlaying = false;
    int score = 0;
    // Design colour → shown colour; keys in insertion order.
    std::vector<std::pair<ItemColor, ItemColor>> colorMask;
    bool boosterSelected = false;
    int starCount = 0;

    SessionInfo() = default;
    // Takes a copy of the design.
    explicit SessionInfo(const LevelDesign& design);

    LevelDesign& design() { return design_; }
    const LevelDesign& design() const { return design_; }
    int level() const { return design_.number; }
    const area& activeArea() const { return activeArea_; }
    void SetActiveArea(const area& a) { activeArea_ = a; }
    bool IsBaked() const { return baked_; }
    void MarkBaked() { baked_ = true; }

    // Design colour → shown colour for a design: colorCount entries keyed Red, Green, ... in order.
    static std::vector<std::pair<ItemColor, ItemColor>> GetMask(const LevelDesign& design);
    void SetMask() { if (!baked_) colorMask = GetMask(design_); }

    // Colours still Unknown in the design get a random design colour; then every chip and block colour
    // is mapped through the mask (a colour outside the mask becomes Red).
    void FillAndMapColors();
    // The falling strategy named by the design, or the default one.
    void ChooseChipPhysic();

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
    int GetStarCount() const;

private:
    LevelDesign design_;
    area activeArea_;
    bool baked_ = false;
};

}  // namespace cascade
