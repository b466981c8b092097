/*
 * Runs the life of a slot's content: being hit, losing layers, being destroyed, and for chips the
 * frame-by-frame motion. Hit decides between a lost layer and StartDestroying, whose routine holds
 * a gravity lock while effects and the piece's own Destroying run, then detaches and kills the
 * piece. Chips also run ChipPhysics, which rests until the slot hands the chip on or a push
 * arrives, then moves it back to its slot's centre. The lock list and the hit serials live in the
 * world state, shared by the pieces of that world.
 */
#include "content/slot_piece.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <cmath>

#include "content/content_presentation.h"
#include "content/effect.h"
#include "physics/chip_motion.h"
#include "platform/scene/scene.h"
#include "field/slot.h"
#include "level/slot_content.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(ISlotContent, ILiveContent, [](auto& f) {
    f.Add("shortName", &ISlotContent::shortName).Add("destroyingEffect", &ISlotContent::destroyingEffect);
})
CASCADE_REGISTER_PART(IChip, ISlotContent, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(IBlock, ISlotContent, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ISlotModifier, ISlotContent, CASCADE_NO_FIELDS)

namespace {
struct HitContextSerials {
    std::uint64_t last = 0;
};
// The increment comes first, so the first serial is 1 and 0 stays free for contexts without a
// group.
std::uint64_t NextHitContextSerial() { return ++WorldState::Of<HitContextSerials>().last; }
}  // namespace

// The group is filled before the event goes out, so listeners see all the slots; an empty list
// still takes a serial and raises the event.
HitContext::HitContext(HitReason r, const std::vector<Slot*>& slots) : reason(r), serial(NextHitContextSerial()) {
    for (Slot* s : slots) group.emplace_back(s);
    Project::onHitSolution().Invoke(*this);
}

HitContext::HitContext(HitReason r, Slot* s) : reason(r), serial(NextHitContextSerial()) {
    // A null slot leaves the group empty, yet the event is still raised.
    if (s) group.emplace_back(s);
    Project::onHitSolution().Invoke(*this);
}

// Slots whose handles have gone dead are left out, so the result can be shorter than the group.
std::vector<Slot*> HitContext::slots() const {
    std::vector<Slot*> out;
    for (const Handle<Slot>& h : group)
        if (Slot* s = h.get()) out.push_back(s);
    return out;
}

SlotContent::Type SlotContent::GetContentType(const ISlotContent* piece) {
    if (dynamic_cast<const IChip*>(piece)) return Type::Chip;
    if (dynamic_cast<const IBlock*>(piece)) return Type::Block;
    if (dynamic_cast<const ISlotModifier*>(piece)) return Type::Modifier;
    return Type::Unknown;
}

namespace {
struct GravityLockers {
    std::vector<Handle<ILiveContent>> list;
};
}  // namespace

std::vector<Handle<ILiveContent>>& ISlotContent::gravityLockers() { return WorldState::Of<GravityLockers>().list; }

// Only live handles count, so a leftover entry of a vanished piece does not hold gravity; a world
// with no list yet has no lock.
bool ISlotContent::AnyGravityLocker() {
    const GravityLockers* lockers = WorldState::FindCurrent<GravityLockers>();
    return lockers && std::any_of(lockers->list.begin(), lockers->list.end(), [](const auto& h) { return h.get() != nullptr; });
}

void ISlotContent::PruneGravityLockers() {
    std::erase_if(gravityLockers(), [](const auto& h) { return !h; });
}

void ISlotContent::Initialize() {
    // Handles already set are kept. The lookups must come before the Awake calls, which do nothing
    // without an animator or sound.
    if (!animator) animator = node()->GetPartInChildren<ContentAnimator>(true);
    if (!sound) sound = node()->GetPartInChildren<ContentSound>(true);
    PlayAnimation("Awake");
    PlaySound("Awake");
}

void ISlotContent::OnKill() {
    // A piece killed in the middle of its destruction gives up its gravity lock here, since its
    // routine will not get to do so.
    std::erase_if(gravityLockers(), [this](const auto& h) { return !h || h.get() == this; });
    if (flashingListener_) {
        Project::onSwapSuccess().RemoveListener(flashingListener_);
        flashingListener_ = 0;
    }
}

std::vector<std::string> ISlotContent::GetSoundNames() const {
    return {"Awake", "Landing", "Flashing", "Destroying", "LayerDown", "Press", "Unpress"};
}

std::vector<std::string> ISlotContent::GetAnimationNames() const {
    return {"Awake", "Landing", "Flashing", "Destroying", "LayerDown", "Press", "Unpress", "Pressed"};
}

void ISlotContent::PlayAnimation(const std::string& name) {
    if (ContentAnimator* a = animator.get()) a->Play(name);
}

void ISlotContent::PlaySound(const std::string& name) {
    if (ContentSound* s = sound.get()) s->Play(name);
}

void ISlotContent::OnPress() {
    PlayAnimation("Press");
    PlaySound("Press");
}

void ISlotContent::OnUnpress() {
    PlayAnimation("Unpress");
    PlaySound("Unpress");
}

bool ISlotContent::isActiveContent() const { return slot && slot->isActiveSlot; }

// Const callers share the cache through the mutable fields. The first call must not come from a
// constructor: dynamic_cast would not yet see the derived class, and the null result would stay
// cached.
void ISlotContent::CacheCapabilities() const {
    if (capabilitiesCached_) return;
    auto* self = const_cast<ISlotContent*>(this);
    layered_ = dynamic_cast<ILayered*>(self);
    destroyable_ = dynamic_cast<IDestroyable*>(self);
    colored_ = dynamic_cast<IColored*>(self);
    capabilitiesCached_ = true;
}

ILayered* ISlotContent::layered() {
    CacheCapabilities();
    return layered_;
}
IDestroyable* ISlotContent::destroyable() {
    CacheCapabilities();
    return destroyable_;
}
IColored* ISlotContent::colored() {
    CacheCapabilities();
    return colored_;
}
const IColored* ISlotContent::colored() const {
    CacheCapabilities();
    return colored_;
}

int ISlotContent::Hit(const HitContext& hitContext) {
    if (!isActiveContent()) return 0;
    const LevelRule* rule = LevelRule::current();
    const int matchDate = rule ? rule->matchDate : 0;
    // A piece made at step 3 ignores hits while matchDate is 3 and takes them from 4 on. The
    // default birthDate of -1 passes even at step 0, which is also the value used when there is no
    // rule.
    if (birthDate >= matchDate) return 0;
    IDestroyable* d = destroyable();
    if (d && d->destroying()) return 0;
    context = hitContext;
    if (ILayered* l = layered()) {
        // A piece on layer 3 drops to 2, reports the change and survives. One on layer 1 drops to
        // 0 and falls through to destruction, or scores 0 if it is not destroyable.
        l->SetLayer(l->layer() - 1);
        if (l->layer() > 0) {
            l->OnChangeLayer(l->layer());
            return l->destroyLayerReward();
        }
    }
    if (d) {
        StartDestroying();
        return d->destroyReward();
    }
    return 0;
}

void ISlotContent::StartDestroying() {
    if (!destroyable() || destroying_ || isBeingDestroyed()) return;
    StartRoutine(DestroyingRoutine());
}

Routine ISlotContent::DestroyingRoutine() {
    IDestroyable* d = destroyable();
    if (!d || destroying_) co_return;
    if (Slot* s = slot.get(); s && s->isPressed) s->OnUnpress();
    // Set before the events go out, so a listener that calls StartDestroying again on this piece
    // is turned away.
    destroying_ = true;
    Project::onChipCrush().Invoke();
    OnStartDestroying();
    co_yield NextFrame{};

    // Counted here, past the first frame: a piece taken off in that frame (a mix's two chips) never went off.
    if (dynamic_cast<const IBomb*>(this))
        if (SessionInfo* session = SessionInfo::current()) ++session->bombCounts.exploded;

    Project::onSlotContentPrepareToDestroy().Invoke(this);
    // From here until the entry is erased below, AnyGravityLocker answers true, which keeps chips
    // in their slots while this piece goes off.
    gravityLockers().emplace_back(this);
    if (Node* effectPrototype = destroyingEffect.get(); effectPrototype && scene()) {
        // Colour and the derived class's changes are applied before Play, so the launch already
        // sees them. When Emit gives nothing, the prototype is copied as a plain node and tinted
        // and placed by hand.
        if (IEffect* effect = IEffect::Emit(effectPrototype, node()->position())) {
            if (const IColored* c = colored()) effect->Repaint(c->color());
            OnCreateDestroyingEffect(effect->node());
            effect->Play();
        } else {
            Node* copy = scene()->Instantiate(*effectPrototype);
            copy->SetPosition(node()->position());
            if (const IColored* c = colored()) ItemColorTint::TintNode(*copy, c->color());
            OnCreateDestroyingEffect(copy);
        }
    }
    co_yield WaitSeconds{0.05};

    // Waits for the derived class's own routine, such as a chip's score and animation, before the
    // lock is released.
    co_yield d->Destroying();

    // The lock goes and the slot is cleared before the events, so listeners find the slot without
    // this piece. Kill comes last because the events still pass the piece itself.
    std::erase_if(gravityLockers(), [this](const auto& h) { return !h || h.get() == this; });
    OnEndDestroying();
    if (Slot* s = slot.get()) s->DetachContent(this);
    Project::onSlotContentDestroyed().Invoke(this);
    Project::onSomeContentDestroyed().Invoke();
    Kill();
}

void ISlotContent::Setup(Slot* target) {
    node()->SetParent(target->node(), false);
    // Position and scale are reset after the re-parenting, so nothing of the piece's former
    // placement carries over.
    node()->SetLocalPosition(Vector3::zero());
    node()->SetLocalScale(Vector3::one());
    slot = target;
    target->AttachContent(this);
}

void ISlotContent::Flashing() {
    PlayAnimation("Flashing");
    PlaySound("Flashing");
    // A repeated hint replays the animation but keeps the one listener already added; 0 means
    // there is none.
    if (flashingListener_) return;
    Handle<ISlotContent> self(this);
    flashingListener_ = Project::onSwapSuccess().AddListener([self] {
        if (ISlotContent* piece = self.get()) piece->StopFlashing();
    });
}

void ISlotContent::StopFlashing() {
    // Only a running flash is completed, so any other animation plays on undisturbed.
    if (ContentAnimator* a = animator.get(); a && a->IsPlaying("Flashing")) a->Complete();
    if (flashingListener_) {
        Project::onSwapSuccess().RemoveListener(flashingListener_);
        flashingListener_ = 0;
    }
}

void ISlotContent::Hide() {
    // The flag blocks a later StartDestroying, and stopping the routines cuts off a destruction
    // already under way.
    destroying_ = true;
    StopAllRoutines();
    Kill();
}

void ISlotContent::Repaint(ISlotContent* piece, ItemColor color) {
    if (!piece) return;
    IColored* c = piece->colored();
    if (!c) return;
    c->SetColor(color);
    ItemColorTint::TintNode(*piece->node(), color);
}

// A chip's motion: its routine, landing, pushes ------------------------------------------------

namespace {

bool SessionPlaying() {
    const SessionInfo* session = SessionInfo::current();
    return session && session->isPlaying;
}

PlayingMode CurrentMode() {
    const LevelRule* rule = LevelRule::current();
    return rule ? rule->GetMode() : PlayingMode::NA;
}

// These defaults apply only when there is no main Project; otherwise all five values are read from
// it.
struct Settings {
    float start = 4.0f;
    float acceleration = 20.0f;
    float maxVelocity = 17.0f;
    float slotOffset = 0.7f;
    float explosionMultiplier = 1.0f;
};

Settings CurrentSettings() {
    Settings s;
    if (const Project* p = Project::main()) {
        s.start = p->chip_start_velosity;
        s.acceleration = p->chip_acceleration;
        s.maxVelocity = p->chip_max_velocity;
        s.slotOffset = p->slot_offset;
        s.explosionMultiplier = p->explosion_multiplier;
    }
    return s;
}

}  // namespace

void IChip::Initialize() {
    ISlotContent::Initialize();
    // A chip whose node is outside a scene or inactive gets no motion routine here.
    if (node() && node()->scene() && node()->activeInHierarchy()) StartRoutine(ChipPhysics());
}

void IChip::OnLand() {
    PlayAnimation("Landing");
    if (Slot* s = slot.get(); s && s->isActiveSlot) PlaySound("Landing");
}

// Only adds to each chip's impulse; the chip's own routine wakes on it and does the moving. Slots
// with a block are skipped.
void IChip::Explode(Vector3 center, float radius, float force) {
    const float multiplier = CurrentSettings().explosionMultiplier;
    for (Slot* s : Slot::all()) {
        if (!s->isActiveSlot || s->block) continue;
        IChip* c = s->chip();
        if (!c) continue;
        c->AddImpuls(ChipMotion::ExplosionPush(c->node()->position() - center, radius, force, multiplier));
    }
}

Routine IChip::ChipPhysics() {
    IDestroyable* d = destroyable();
    const auto beingDestroyed = [d] { return d && d->destroying(); };
    // The comparison with zero is exact, so a chip a hair off its centre still counts as moving;
    // landing therefore runs until the offset is exactly zero.
    const auto atRest = [this] { return node()->localPosition() == Vector3::zero() && impuls == Vector3::zero(); };

    // One frame of rest: ask the slot to pass the chip on. The scheduler runs it at the routine's turn
    // without resuming the routine, which wakes only when the chip has lost its slot or must move,
    // so a resting chip costs a few tests a frame.
    // (Built outside the co_yield: GCC 12 frees a wait built inside one twice.)
    const WaitWhile rest{[this, beingDestroyed, atRest] {
        // Out of Gravity the slot passes nothing on, and a chip at rest in its slot waits on whatever
        // else holds: most chips, most frames, end here.
        if (CurrentMode() != PlayingMode::Gravity && slot && atRest()) return true;
        // Holds even a displaced chip in place while it is being destroyed or the session is not
        // playing.
        if (beingDestroyed() || !SessionPlaying()) return true;
        Slot* s = slot.get();
        if (!s) return false;
        // The call can move the chip to another slot and so change its local offset, which is why
        // rest is tested again afterwards.
        s->GravityReaction();
        return atRest();
    }};

    for (;;) {
        co_yield WaitWhile{rest};
        if (!slot) {
            // A chip that lost its slot is removed, but one being destroyed is left alone, since
            // its destruction routine ends with Kill.
            if (!beingDestroyed()) Kill();
            co_return;
        }

        // Motion: runs until the chip rests at its centre without a push.
        while (!atRest()) {
            falling = true;
            while (CurrentMode() != PlayingMode::Gravity && CurrentMode() != PlayingMode::Shuffle && atRest())
                co_yield NextFrame{};
            if (beingDestroyed()) break;

            const float dt = time().deltaTime;
            const Settings settings = CurrentSettings();
            bool land = false;

            // Without an impulse the chip falls towards its slot's centre; with one, only the push
            // moves it and the fall velocity stays as it was.
            if (impuls == Vector3::zero()) {
                velocity = ChipMotion::Accelerate(velocity, dt, settings.start, settings.acceleration,
                                                  settings.maxVelocity);
                Vector3 local = node()->localPosition();
                local.z = 0.0f;
                node()->SetLocalPosition(local);
                // Each pass moves the chip by step * dt and takes step off the rest, so using up a
                // velocity of 10 at dt 0.02 covers 0.2 units. The short steps let the chip ask for
                // its next slot on the way.
                for (float remaining = velocity; remaining > 0.0f;) {
                    const float step = ChipMotion::SubStep(velocity, remaining, dt);
                    if (step <= 0.0f) break;
                    // The squared distance is compared with dt: at 0.02 the window reaches about
                    // 0.14 units from the centre. If the slot passes the chip on, the fall
                    // continues towards the new centre; if not, the chip lands.
                    if (slot && ChipMotion::SqrMagnitude(node()->localPosition()) < dt) {
                        if (!slot->GravityReaction()) {
                            land = true;
                            break;
                        }
                    }
                    // A hand-off re-parents the chip, so its offset is read afresh.
                    local = node()->localPosition();
                    const Vector3 moved = local + ChipMotion::FallDirection(local) * (step * dt);
                    node()->SetLocalPosition(moved);
                    remaining -= step;
                    // A fast chip can step over the small window around the centre and then swing
                    // across it for ever on a fixed clock; passing the centre counts as reaching it.
                    if (slot && ChipMotion::CrossedCentre(local, moved) && !slot->GravityReaction()) {
                        land = true;
                        break;
                    }
                }
            } else {
                // With the default offset of 0.7 the limit is 0.35 squared, about 0.59 units. A
                // pushed chip can thus still change slot, but the answer is ignored because this
                // branch does not land.
                if (slot && ChipMotion::SqrMagnitude(node()->localPosition()) < settings.slotOffset * 0.5f)
                    slot->GravityReaction();
                Vector3 local = node()->localPosition();
                ChipMotion::PushStep(local, impuls, dt, maxImpuls, minImpuls);
                node()->SetLocalPosition(local);
            }

            if (land) {
                // Landing spends its own frames and keeps the velocity until the centre is
                // reached; only then is it cleared, so the next fall starts afresh.
                while (node()->localPosition() != Vector3::zero()) {
                    node()->SetLocalPosition(
                        ChipMotion::LandingStep(node()->localPosition(), velocity, time().deltaTime));
                    co_yield NextFrame{};
                }
                falling = false;
                velocity = 0.0f;
                // Clearing toLand after the call keeps OnLand from running again for as long as
                // the flag stays false.
                if (toLand) {
                    OnLand();
                    toLand = false;
                }
            }
            co_yield NextFrame{};
            // Cleared only after the yield, so other code running between frames sees a moving
            // chip as falling.
            falling = false;
        }
    }
}

}  // namespace cascade
