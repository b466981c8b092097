#include "content/slot_piece.h"
#include "platform/scene/world_state.h"

#include <algorithm>

#include "content/content_presentation.h"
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

HitContext::HitContext(HitReason r, const std::vector<Slot*>& slots) : reason(r) {
    for (Slot* s : slots) group.emplace_back(s);
    Project::onHitSolution().Invoke(*this);
}

HitContext::HitContext(HitReason r, Slot* s) : reason(r) {
    if (s) group.emplace_back(s);
    Project::onHitSolution().Invoke(*this);
}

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
    std::vector<Handle<ISlotContent>> list;
};
}  // namespace

std::vector<Handle<ISlotContent>>& ISlotContent::gravityLockers() { return WorldState::Of<GravityLockers>().list; }

bool ISlotContent::AnyGravityLocker() {
    const GravityLockers* lockers = WorldState::FindCurrent<GravityLockers>();
    return lockers && std::any_of(lockers->list.begin(), lockers->list.end(), [](const auto& h) { return h.get() != nullptr; });
}

void ISlotContent::PruneGravityLockers() {
    std::erase_if(gravityLockers(), [](const auto& h) { return !h; });
}

void ISlotContent::Initialize() {
    if (!animator) animator = node()->GetPartInChildren<ContentAnimator>(true);
    if (!sound) sound = node()->GetPartInChildren<ContentSound>(true);
    PlayAnimation("Awake");
    PlaySound("Awake");
}

void ISlotContent::OnKill() {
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
    if (birthDate >= matchDate) return 0;
    IDestroyable* d = destroyable();
    if (d && d->destroying()) return 0;
    context = hitContext;
    if (ILayered* l = layered()) {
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
    destroying_ = true;
    Project::onChipCrush().Invoke();
    OnStartDestroying();
    co_yield NextFrame{};

    Project::onSlotContentPrepareToDestroy().Invoke(this);
    gravityLockers().emplace_back(this);
    if (Node* effectPrototype = destroyingEffect.get(); effectPrototype && scene()) {
        Node* effect = scene()->Instantiate(*effectPrototype);
        effect->SetPosition(node()->position());
        if (const IColored* c = colored()) ItemColorTint::TintNode(*effect, c->color());
        OnCreateDestroyingEffect(effect);
    }
    co_yield WaitSeconds{0.05};

    co_yield d->Destroying();

    std::erase_if(gravityLockers(), [this](const auto& h) { return !h || h.get() == this; });
    OnEndDestroying();
    if (Slot* s = slot.get()) s->DetachContent(this);
    Project::onSlotContentDestroyed().Invoke(this);
    Project::onSomeContentDestroyed().Invoke();
    Kill();
}

void ISlotContent::Setup(Slot* target) {
    node()->SetParent(target->node(), false);
    node()->SetLocalPosition(Vector3::zero());
    node()->SetLocalScale(Vector3::one());
    slot = target;
    target->AttachContent(this);
}

void ISlotContent::Flashing() {
    PlayAnimation("Flashing");
    PlaySound("Flashing");
    if (flashingListener_) return;
    Handle<ISlotContent> self(this);
    flashingListener_ = Project::onSwapSuccess().AddListener([self] {
        if (ISlotContent* piece = self.get()) piece->StopFlashing();
    });
}

void ISlotContent::StopFlashing() {
    if (ContentAnimator* a = animator.get(); a && a->IsPlaying("Flashing")) a->Complete();
    if (flashingListener_) {
        Project::onSwapSuccess().RemoveListener(flashingListener_);
        flashingListener_ = 0;
    }
}

void ISlotContent::Hide() {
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

}  // namespace cascade
