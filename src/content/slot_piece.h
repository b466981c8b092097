// ISlotContent: everything that sits in a slot — chips, blockers and modifiers. It is hit, loses
// layers, is destroyed by its destruction routine (holding gravity meanwhile), and saves its state.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "content/capabilities.h"
#include "content/hit_context.h"
#include "core/live_content.h"

namespace cascade {

class Slot;
struct SlotContent;
class ContentAnimator;
class ContentSound;

class ISlotContent : public ILiveContent {
    CASCADE_PART(ISlotContent)
public:
    std::string shortName;
    // The match step at which the piece was made; it cannot be hit during that step.
    int birthDate = -1;
    Handle<Slot> slot;
    Handle<ContentAnimator> animator;
    Handle<ContentSound> sound;
    // Effect prototype emitted where the piece is destroyed; may be absent.
    Handle<Node> destroyingEffect;
    HitContext context;

    // While it holds any live entry no chip changes slot and generators wait. Pieces being destroyed,
    // mixes and flying strikes hold it.
    static std::vector<Handle<ILiveContent>>& gravityLockers();
    static bool AnyGravityLocker();
    // Drops entries whose pieces no longer exist.
    static void PruneGravityLockers();

    void Initialize() override;
    void OnKill() override;

    virtual std::vector<std::string> GetSoundNames() const;
    virtual std::vector<std::string> GetAnimationNames() const;
    virtual void OnPress();
    virtual void OnUnpress();
    virtual void OnStartDestroying() {}
    virtual void OnEndDestroying() {}
    // The number of hit points scored (10 points each when shown).
    virtual int Hit(const HitContext& hitContext);
    virtual bool destroying() const { return destroying_; }
    virtual void OnCreateDestroyingEffect(Node* /*effect*/) {}
    // The piece's own state in the session save, inside the element named after it.
    virtual void Serialize(pugi::xml_node element) const = 0;
    virtual void Deserialize(pugi::xml_node element, SlotContent& info) = 0;

    // Makes the piece a child of the slot at its centre, sets its slot and attaches it.
    void Setup(Slot* slot);
    bool isActiveContent() const;
    // The piece as a chip, without a cast (hot in the match analysis).
    virtual IChip* asChip() { return nullptr; }
    virtual const IChip* asChip() const { return nullptr; }
    ILayered* layered();
    IDestroyable* destroyable();
    IColored* colored();
    const IColored* colored() const;

    // The hint of a possible move: flashes until the next successful swap.
    void Flashing();
    void StopFlashing();
    // Removes the piece at once, without destruction; the slot link is the caller's to clear.
    void Hide();
    // Sets a coloured piece's colour and re-tints its tinted parts.
    static void Repaint(ISlotContent* piece, ItemColor color);

    // Starts the destruction routine (on the piece itself).
    void StartDestroying();

protected:
    void PlayAnimation(const std::string& name);
    void PlaySound(const std::string& name);
    bool destroying_ = false;

private:
    Routine DestroyingRoutine();
    // The capability casts, looked up once: a piece's class never changes, and the match analysis
    // asks for them thousands of times a move.
    void CacheCapabilities() const;
    int flashingListener_ = 0;
    mutable bool capabilitiesCached_ = false;
    mutable ILayered* layered_ = nullptr;
    mutable IDestroyable* destroyable_ = nullptr;
    mutable IColored* colored_ = nullptr;
};

// Chips: movable and matchable; they fall (their motion routine runs for their whole life).
class IChip : public ISlotContent {
    CASCADE_PART(IChip)
public:
    static constexpr float offsetThreshold = 1.0f;
    static constexpr float maxImpuls = 6.0f;
    static constexpr float minImpuls = 0.5f;

    float velocity = 0.0f;
    bool falling = false;
    Vector3 impuls;
    bool toLand = true;

    void Initialize() override;
    IChip* asChip() override { return this; }
    const IChip* asChip() const override { return this; }
    virtual void OnLand();
    void AddImpuls(Vector3 push) { impuls += push; }
    // Pushes every active chip within the radius away from the centre.
    static void Explode(Vector3 center, float radius, float force);

    // The motion routine: falls, slides, lands, is pushed; one step per frame.
    Routine ChipPhysics();
};

// Blockers: occupy the slot and shield what is under them.
class IBlock : public ISlotContent {
    CASCADE_PART(IBlock)
public:
    virtual bool CanItContainChip() const = 0;
};

// Modifiers: layers and devices attached to a slot.
class ISlotModifier : public ISlotContent {
    CASCADE_PART(ISlotModifier)
};

}  // namespace cascade
