/*
 * Activate puts the mix under the field, counts it in the session and starts Process, which holds
 * gravity for as long as the kind's Destroying runs. The lock is released both at the end of
 * Process and in OnKill, so it goes whichever way the mix ends.
 */
#include "content/chip_mix.h"

#include <algorithm>

#include "content/content_presentation.h"
#include "content/effect.h"
#include "content/slot_piece.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(IChipMix, ILiveContent, [](auto& f) { f.Add("mixEffect", &IChipMix::mixEffect); })

namespace {

void ReleaseGravity(const ILiveContent* mix) {
    // Also clears handles whose object is already gone; a second call finds nothing to remove.
    std::erase_if(ISlotContent::gravityLockers(), [mix](const auto& h) { return !h || h.get() == mix; });
}

}  // namespace

void IChipMix::Initialize() {
    if (!animator) animator = node()->GetPartInChildren<ContentAnimator>(true);
    if (!sound) sound = node()->GetPartInChildren<ContentSound>(true);
}

void IChipMix::OnKill() { ReleaseGravity(this); }

int2 IChipMix::CellOf(const IChip* chip) {
    const Slot* s = chip ? chip->slot.get() : nullptr;
    return s ? s->position : int2{};
}

void IChipMix::Activate() {
    // Under the field, so a level torn down mid-mix takes the mix with it.
    if (!node()->parent())
        if (const FieldAssistant* field = FieldAssistant::main())
            if (Node* root = field->sceneFolder.get()) node()->SetParent(root, true);
    if (SessionInfo* session = SessionInfo::current()) ++session->bombCounts.mixes;
    StartRoutine(Process());
}

Routine IChipMix::Process() {
    // Created before the lock and the effect, but waited for only after both are in place.
    Routine destroying = Destroying();
    ISlotContent::gravityLockers().emplace_back(this);
    // With no usable mixEffect, Emit gives null and the mix runs without it.
    if (IEffect* effect = IEffect::Emit(mixEffect.get(), node()->position())) {
        OnCreateDestroyingEffect(effect);
        effect->Play();
    }
    co_yield std::move(destroying);
    ReleaseGravity(this);
    Kill();
}

}  // namespace cascade
