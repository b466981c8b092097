// MatchThreeSwapRule: the player swipes a chip onto a straight neighbour; the swap stands only if it
// makes a line of three or more of one colour, a 2x2 square (when enabled) or a listed bomb mix, else
// the chips swap back. Matching finds every solution, resolves the best non-overlapping ones together
// and leaves the bombs its combination list names; the rule also lists the possible moves (hints, the
// automatic player, the no-move shuffle) and colours the opening field without ready lines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/capabilities.h"
#include "rules/bomb_mix.h"
#include "rules/combination.h"
#include "rules/level_rule.h"
#include "rules/match_analysis.h"
#include "rules/match_solution.h"

namespace cascade {

class MatchThreeSwapRule : public LevelRule, public ISounded {
    CASCADE_PART(MatchThreeSwapRule)
public:
    // Settings, from the rule prototype.
    std::vector<Combination> combinations;
    bool oneChipsSwaps = true;
    std::vector<BombMix> bombMixes;
    bool squares = true;
    bool swapOnlyInWaitMode = true;
    float swap_duration = 0.2f;
    float hint_delay = 10.0f;

    // Run-time state.
    int matchTrick = 0;
    bool mixTrick = false;
    Vector2 startPoint;
    Handle<Slot> pressedSlot;
    bool swaping = false;
    // The two slots of the last accepted swap; a bomb placed in one of them removes it.
    static std::vector<Handle<Slot>>& lastSwaped();

    Routine SessionModes(PlayingMode m) override;
    void Control(bool isBegan, bool isPress, bool isOverUI, Vector2 point) override;
    bool IsThereAnyMoves() override;
    bool IsThereAnySolutions() override;
    std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors,
                                           const std::map<Side, ItemColor>& nears, GenerationType type) override;
    std::vector<std::string> GetSoundNames() const override;

    // Asks to swap the slot with its neighbour on that side (when the mode allows a swap).
    void SwapByPlayer(Slot* slot, Side side);
    // The swap itself, also used by the automatic player.
    Routine SwapByPlayerRoutine(Slot* a, Slot* b);

    std::vector<Solution> FindSolutions();
    // The match around one anchor slot.
    std::optional<Solution> MatchAnaliz(Slot* slot);
    // Resolves solutions: the best non-overlapping ones are hit together and may leave bombs.
    Routine MatchSolutions(std::vector<Solution> solutions);
    // All swaps that would match or mix.
    std::vector<Move> FindMoves();
    // Exchanges the chips of the move's two slots in the field model; a second call restores them.
    void AnalizSwap(const Move& move);
    // The slot of the solution's pieces where a bomb goes and the chips converge; null for none.
    Slot* GetCenteredSlot(const Solution& solution, const std::function<bool(const ISlotContent*)>& condition) const;
    // The hint routine of one Wait phase.
    Routine ShowHint();

    // The bomb mix row for two chips, or null.
    const BombMix* FindMix(const IChip* a, const IChip* b) const { return BombMix::Find(bombMixes, a, b); }
    // The two slots' chips may be exchanged (blocks and empty slots as the settings allow).
    bool CanSwap(const Slot* a, const Slot* b) const;

private:
    struct Flight;
    MatchSettings analysisSettings() const;
    // The steps of MatchSolutions: each solution's bomb (and where it goes), the hits, the new bombs
    // (born in the match step `date`), the matched chips flying into their bomb slots.
    void ChooseBombs(std::vector<Solution>& accepted);
    void HitSolutions(const std::vector<Solution>& accepted);
    void PlaceBombs(const std::vector<Solution>& accepted, int date);
    static std::vector<Flight> Flights(const std::vector<Solution>& accepted);
    Routine FlyTogether(std::vector<Flight> flights);
    void PlayComboFeedback(int trick);
    Routine MixRoutine(Handle<Slot> a, Handle<Slot> b, Handle<IChip> chipA, Handle<IChip> chipB, BombMix row);
    int hintGeneration_ = 0;
    // The copy of the field the analysis reads, kept to reuse its buffers.
    MatchGrid grid_;
    mutable BombMixIndex mixIndex_;  // bombMixes by name numbers, for the move search
};

}  // namespace cascade
