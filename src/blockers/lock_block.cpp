/*
 * Counts down a lock's layers, one per ordinary hit or several at once after a chain drawn through
 * it. OnPress subscribes to two project events: a stack change only previews the remaining count,
 * while the release stores the number of plain chips in damage, which Hit then spends. The release
 * has to be raised before OnUnpress, because OnUnpress drops both subscriptions. The lock also
 * keeps its slot's gravity off from OnSetup until OnEndDestroying.
 */
#include "blockers/lock_block.h"

#include <algorithm>
#include <string>

#include "content/content_presentation.h"
#include "content/simple_chip.h"
#include "field/slot.h"
#include "level/slot_content.h"
#include "platform/render/world_text.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(LockBlock, IBlock, [](auto& f) {
    f.Add("counter", &LockBlock::counter).Add("layer", &LockBlock::_layer).Add("color", &LockBlock::_color);
})

int LockBlock::PlainChips(const std::vector<Slot*>& slots) {
    int n = 0;
    for (const Slot* s : slots) {
        const ISlotContent* current = s ? s->GetCurrentContent() : nullptr;
        // The class must match exactly, so a chip derived from SimpleChip is not counted.
        if (current && &current->Class() == &SimpleChip::StaticClass()) ++n;
    }
    return n;
}

void LockBlock::ShowCount(int value) {
    WorldText* text = counter.get();
    if (!text) return;
    text->text = std::to_string(value);
    if (text->node()) text->node()->SetActive(value > 0);
}

void LockBlock::OnChangeLayer(int l) {
    if (SessionInfo* session = SessionInfo::current()) session->AddScorePoint(10);
    if (Slot* s = slot.get(); s && s->isPressed) s->OnUnpress();
    PlaySound("LayerDown");
    PlayAnimation("LayerDown");
    ShowCount(l);
}

int LockBlock::Hit(const HitContext& hitContext) {
    if (damage <= 0) return ISlotContent::Hit(hitContext);
    int total = 0;
    while (damage > 0) {
        // Lowered before each hit, so damage ends at 0 and the next call is a single ordinary hit.
        // Damage 3 gives three hits and their summed result.
        --damage;
        total += ISlotContent::Hit(hitContext);
    }
    return total;
}

void LockBlock::OnPress() {
    ISlotContent::OnPress();
    pressed = true;
    // A second press without an unpress would otherwise overwrite the listener ids and leave the
    // old subscriptions impossible to remove.
    StopListening();
    // The chain is the slots pressed now: the lock follows its plain chips as it grows and shrinks.
    Handle<LockBlock> self(this);
    stackListener_ = Project::onStackCountChanged().AddListener([self] {
        LockBlock* lock = self.get();
        if (!lock) return;
        std::vector<Slot*> chain;
        for (Slot* s : Slot::all())
            if (s->isPressed) chain.push_back(s);
        lock->stack = PlainChips(chain);
        // A preview that leaves _layer alone: 5 layers and 3 plain chips show 2, while 2 layers
        // and 4 chips give 0, which hides the text.
        lock->ShowCount(std::max(0, lock->_layer - lock->stack));
        lock->PlaySound("StackChanged");
    });
    releaseListener_ = Project::onReleaseStack().AddListener([self](const std::vector<Slot*>& chain) {
        if (LockBlock* lock = self.get()) lock->damage = lock->pressed ? PlainChips(chain) : 0;
    });
}

void LockBlock::OnUnpress() {
    ISlotContent::OnUnpress();
    pressed = false;
    StopListening();
    // Brings back the real count after the preview. Damage is left alone, so a hit after the
    // unpress still spends it.
    ShowCount(_layer);
}

void LockBlock::StopListening() {
    if (stackListener_) Project::onStackCountChanged().RemoveListener(stackListener_);
    if (releaseListener_) Project::onReleaseStack().RemoveListener(releaseListener_);
    stackListener_ = releaseListener_ = 0;
}

void LockBlock::OnKill() {
    StopListening();
    ISlotContent::OnKill();
}

// The chip it held falls again once the lock is gone.
void LockBlock::OnEndDestroying() {
    if (Slot* s = slot.get()) s->gravity = true;
}

Routine LockBlock::Destroying() {
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    ShowCount(0);
    co_yield WaitWhile{[this] {
        const ContentAnimator* a = animator.get();
        return a && a->IsPlaying("Destroying");
    }};
}

void LockBlock::OnSetupByContentInfo(Slot* s, const SlotContent& info) {
    // An authored 150 becomes 99 and 0 becomes 1; without the parameter the present value stays.
    if (const LevelParameter* p = info.FindParameterByName("layer")) _layer = std::clamp(p->Int(), 1, GetLayerCount());
    if (const LevelParameter* p = info.FindParameterByName("color")) _color = p->itemColor;
    OnSetup(s);
}

void LockBlock::OnSetup(Slot* s) {
    ShowCount(_layer);
    if (s) s->gravity = false;
    Repaint(this, _color);
}

std::vector<std::string> LockBlock::GetSoundNames() const {
    std::vector<std::string> names = ISlotContent::GetSoundNames();
    names.push_back("StackChanged");
    return names;
}

void LockBlock::Serialize(pugi::xml_node element) const {
    element.append_attribute("color") = static_cast<int>(_color);
    element.append_attribute("layer") = _layer;
}

// Fills only the slot's info; the lock itself takes the values in OnSetupByContentInfo.
void LockBlock::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("color"))
        info.Parameter("color").itemColor = static_cast<ItemColor>(a.as_int());
    if (pugi::xml_attribute a = element.attribute("layer")) info.Parameter("layer").SetInt(a.as_int());
}

}  // namespace cascade
