/*
 * Shows a layered blocker as a pile of objects that shrinks with its layers. Setup, layer loss and
 * destruction all go through RemoveObjectsFrom, which takes away the objects from an index
 * upwards, so at layer l only those with indexes below l remain. A listener runs from Initialize
 * to OnKill.
 */
#include "blockers/sandwich.h"

#include <algorithm>

#include "content/content_presentation.h"
#include "content/effect.h"
#include "field/slot.h"
#include "level/slot_content.h"

namespace cascade {

CASCADE_REGISTER_PART(Sandwich, IBlock, [](auto& f) {
    f.Add("layerObjects", &Sandwich::layerObjects).Add("layer", &Sandwich::_layer);
})
CASCADE_REGISTER_PART(UndeadBlocker, IBlock, CASCADE_NO_FIELDS)

void Sandwich::Initialize() {
    ISlotContent::Initialize();
    listener_.Listen(this, false, nullptr);
}

void Sandwich::OnKill() {
    listener_.Stop();
    ISlotContent::OnKill();
}

int Sandwich::StandingObjects() const {
    int n = 0;
    for (const Handle<Node>& h : layerObjects)
        if (const Node* object = h.get(); object && !object->isBeingDestroyed()) ++n;
    return n;
}

// With five objects, index 2 removes 4, 3 and 2 and keeps 0 and 1. Objects already being destroyed
// are skipped, so their crumbs are not played twice.
void Sandwich::RemoveObjectsFrom(int index) {
    for (int i = static_cast<int>(layerObjects.size()) - 1; i >= std::max(0, index); --i) {
        Node* object = layerObjects[static_cast<std::size_t>(i)].get();
        if (!object || object->isBeingDestroyed()) continue;
        // A crumb effect inside the object outlives it.
        if (IEffect* effect = object->GetPartInChildren<IEffect>(true)) {
            Node* crumbs = effect->node();
            // Moved out before Destroy, which would take a child with it. The blocker's parent is
            // preferred, so the crumbs can outlast the blocker too.
            crumbs->SetParent(node()->parent() ? node()->parent() : node(), true);
            crumbs->SetActive(true);
            effect->Play();
        }
        object->Destroy();
    }
}

void Sandwich::OnChangeLayer(int l) {
    PlaySound("LayerDown");
    PlayAnimation("LayerDown");
    RemoveObjectsFrom(l);
}

Routine Sandwich::Destroying() {
    PlaySound("LayerDown");
    PlayAnimation("LayerDown");
    RemoveObjectsFrom(0);
    co_yield WaitSeconds{0.1};
}

void Sandwich::OnSetupByContentInfo(Slot* s, const SlotContent& info) {
    if (const LevelParameter* p = info.FindParameterByName("layer")) _layer = p->Int();
    OnSetup(s);
}

void Sandwich::OnSetup(Slot*) {
    // The clamp sits here so that an authored layer and the part's own value are both in range
    // before the objects are trimmed.
    _layer = std::clamp(_layer, 1, GetLayerCount());
    RemoveObjectsFrom(_layer);
}

void Sandwich::Serialize(pugi::xml_node element) const { element.append_attribute("layer") = _layer; }

void Sandwich::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("layer")) info.Parameter("layer").SetInt(a.as_int());
}

}  // namespace cascade
