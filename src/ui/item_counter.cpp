/*
 * Shows an inventory count and carries the refresh signal that labels share. The signal is an
 * event held in a world's state: Subscribe obtains it with Get, while the other calls look it up
 * and do nothing when it is absent. Each refresh reads the item anew through LabelSources, so no
 * count is cached here.
 */
#include "ui/item_counter.h"

#include "core/event.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_state.h"
#include "ui/label_sources.h"

namespace cascade {

CASCADE_REGISTER_PART(ItemCounter, Part, [](auto& fields) { fields.Add("itemID", &ItemCounter::itemID); })

namespace {
struct RefreshBroadcast {
    Event<> refresh;
};
}  // namespace

void ItemCounter::RefreshAll() {
    if (RefreshBroadcast* broadcast = WorldState::FindCurrent<RefreshBroadcast>()) broadcast->refresh.Invoke();
}

int ItemCounter::Subscribe(std::function<void()> action, Scene* scene) {
    WorldState& state = scene ? scene->state() : WorldState::Current();
    return state.Get<RefreshBroadcast>().refresh.AddListener(std::move(action));
}

void ItemCounter::Unsubscribe(int id, Scene* scene) {
    RefreshBroadcast* broadcast = scene ? scene->state().Find<RefreshBroadcast>() : WorldState::FindCurrent<RefreshBroadcast>();
    // Id 0 means no subscription, the value `subscription_` starts with and returns to in
    // OnDestroy.
    if (broadcast && id != 0) broadcast->refresh.RemoveListener(id);
}

std::size_t ItemCounter::subscriberCount() {
    const RefreshBroadcast* broadcast = WorldState::FindCurrent<RefreshBroadcast>();
    return broadcast ? broadcast->refresh.listenerCount() : 0;
}

void ItemCounter::OnCreate() {
    label = GetPart<WorldText>();
    // The lambda holds a bare `this`, so OnDestroy has to remove it before the counter is gone.
    // Both calls pass scene(), which keeps the id with the event that issued it.
    subscription_ = Subscribe([this] { Refresh(); }, scene());
}

void ItemCounter::OnDestroy() {
    Unsubscribe(subscription_, scene());
    subscription_ = 0;
}

void ItemCounter::Refresh() {
    WorldText* text = label.get();
    if (!text) return;
    const ItemReading reading = LabelSources::ReadItem(itemID);
    switch (reading.kind) {
        case ItemReading::Kind::Count: text->text = std::to_string(reading.count); break;
        case ItemReading::Kind::NoProfile: text->text = "0"; break;
        case ItemReading::Kind::UnknownItem: text->text = "{WrongKey}"; break;
    }
}

}  // namespace cascade
