// ItemCounter: the simplest label, one inventory count on the text of its own node. It also owns the
// broadcast that tells every label to show its text again: whatever changes the inventory, the lives,
// the spins, the trusted time or the language calls ItemCounter::RefreshAll().
#pragma once

#include <functional>
#include <string>

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Scene;
class WorldText;

class ItemCounter : public Part {
    CASCADE_PART(ItemCounter)
public:
    // Authored: the item by its ItemID name ("coin").
    std::string itemID = "coin";
    // Found on the same node when the counter is created.
    Handle<WorldText> label;

    // Shows the count now: "0" while there is no profile.
    void Refresh();

    // Calls every subscriber, in subscription order.
    static void RefreshAll();
    // Returns an id for Unsubscribe. Labels subscribe when created and leave when destroyed; a part
    // passes its own scene, so leaving never reaches another world's broadcast.
    static int Subscribe(std::function<void()> action, Scene* scene = nullptr);
    static void Unsubscribe(int id, Scene* scene = nullptr);
    static std::size_t subscriberCount();

protected:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

private:
    int subscription_ = 0;
};

}  // namespace cascade
