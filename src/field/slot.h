// Slot: one live cell of the field. It knows its neighbour on every side, where its chip falls, and
// what it holds (a block, a chip, modifiers), and it takes hits.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/scene/cached_cast.h"
#include "content/hit_context.h"
#include "content/item_color.h"
#include "core/int2.h"
#include "core/live_content.h"
#include "core/side.h"

namespace cascade {

class ISlotContent;
class IChip;
class IBlock;
class ISlotModifier;
class ContentAnimator;
class TintState;

class Slot : public ILiveContent {
    CASCADE_PART(Slot)
public:
    // Authored: the tinted part lit when the slot is highlighted, its animator.
    Handle<Node> highlight;
    Handle<ContentAnimator> animator;

    int2 position;
    Handle<IBlock> block;
    std::vector<Handle<ISlotModifier>> modifiers;
    bool isPressed = false;
    // Falling directions in insertion order, each with the slot a chip falls into (may be absent).
    std::vector<std::pair<Side, Handle<Slot>>> falling;
    bool gravity = true;
    bool isActiveSlot = false;

    Slot();

    // Every slot of the field, in the order they were added, with lookup by cell.
    static const std::vector<Handle<Slot>>& allList();
    // The active slots as kept, absent entries included (allActive() lists the live ones).
    static const std::vector<Handle<Slot>>& allActiveList();
    // Changes whenever the slot list, the active slots or any neighbour link may have changed.
    static std::uint64_t layoutVersion();
    static std::vector<Slot*> all();
    static void ClearAll();
    static void Register(Slot* slot);
    // The slots in the session's active area.
    static std::vector<Slot*> allActive();
    // Cells that accept input: absent means every slot does, empty means none.
    static std::optional<std::vector<int2>>& interactive();

    static Slot* HasSlot(int2 cell);
    static Slot* HasSlot(int x, int y) { return HasSlot(int2{x, y}); }
    static bool IsInteractive(const Slot* slot);

    Slot* operator[](Side side) const { return nearSlot(side); }
    Slot* nearSlot(Side side) const;
    void SetNearSlot(Side side, Slot* slot);
    int x() const { return position.x; }
    int y() const { return position.y; }
    Slot* slot() { return this; }

    IChip* chip() const { return chip_.get(); }
    void SetChip(IChip* chip);
    // Exchanges the two slots' chips in the field model only — nodes stay where they are — for trial
    // analyses that are undone by a second call.
    static void ExchangeChipModels(Slot& a, Slot& b);
    void SetBlock(IBlock* newBlock);

    // Block, chip, then the modifiers in list order (absent ones skipped).
    std::vector<ISlotContent*> Content() const;
    ISlotContent* GetCurrentContent() const;
    const PartClass* GetCurrentType() const;
    void AttachContent(ISlotContent* piece);
    void DetachContent(ISlotContent* piece);

    int Hit(const HitContext& context);
    // Hits the slot and shows 10 points per hit at it in its colour (the points themselves are added by
    // the pieces that were hit).
    void HitAndScore(const HitContext& context);
    // Draws a floating text (a score) at a point in a colour and a scale; installed by the view,
    // absent in headless runs. Score effects and HitAndScore go through it.
    using ScorePresenter = std::function<void(Vector3 position, const std::string& text, ItemColor color, float scale)>;
    static ScorePresenter& showScore();
    ItemColor color() const;
    void Highlight();
    void Unlight();
    void Repaint(ItemColor color);
    void OnPress();
    void OnUnpress();
    bool CheckModifier(const std::function<bool(const ISlotModifier*)>& condition) const;
    ISlotModifier* GetModifier(const std::function<bool(const ISlotModifier*)>& condition) const;
    template <typename T>
    T* GetModifier() const {
        for (const auto& m : modifiers)
            if (T* t = CachedCast<T>(m.get())) return t;
        return nullptr;
    }

    static void InitializeAll();
    static void CalculateActiveSlots();
    void CulculateFallingSlot();
    // Passes the chip on along the falling map; true if it moved.
    bool GravityReaction();
    // Whether GravityReaction could move the chip now; false means it would do nothing at all.
    bool MayPassChipOn() const;

    // Session save form: "position", then one child per non-big piece named after its prototype.
    void Serialize(pugi::xml_node element) const;

    // Where a slot at this cell stands.
    static Vector3 WorldPositionOf(int2 cell);

    void Initialize() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void ChildAttached(Node& child) override;

private:
    std::array<Handle<Slot>, 9> near_;  // index side + 1, so Null (-1) has its own always-absent entry
    Handle<IChip> chip_;
};

}  // namespace cascade
