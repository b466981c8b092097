// FieldAssistant: builds the field of the current session from its design — slots, pieces, big objects,
// links, extensions — and adds pieces during play.
#pragma once

#include "content/item_color.h"
#include "core/int2.h"
#include "core/singleton_assistant.h"
#include "platform/math.h"
#include "platform/routine/routine.h"

namespace cascade {

class Slot;
class ISlotContent;

class FieldAssistant : public SingletonAssistant<FieldAssistant> {
    CASCADE_PART(FieldAssistant)
public:
    // The scene object "SceneFolder" under which the field is built.
    Handle<Node> sceneFolder;

    // Builds the field of SessionInfo::current(), yielding to the frame loop every 50 ms of work.
    Routine CreateField();
    // Kills every live piece and destroys the field folder.
    void RemoveField();

    // Emits a copy of the prototype into the slot (coloured, placed, attached, set up).
    ISlotContent* CreateNewContent(const ISlotContent* prototype, Slot* slot, Vector3 offset, ItemColor color);
    // Adds a piece in the slot (a random suitable one when null), replacing the piece of its kind there.
    ISlotContent* Add(const ISlotContent* prototype, Slot* slot, ItemColor color);
    ISlotContent* Add(const ISlotContent* prototype, int2 cell, ItemColor color);
};

}  // namespace cascade
