/*
 * Turns the level design into live slots and pieces, tears them down again, and adds single pieces
 * during play. CreateField works in stages that depend on each other: slots with their pieces,
 * slot initialization, big objects, design values for the pieces, then extensions. Both Add
 * overloads end in CreateNewContent, which places a piece, attaches it to its slot and sets it up.
 * Slots are found through the Slot register, so it is cleared before a build and after a removal.
 */
#include "field/field_assistant.h"

#include <map>

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "core/content.h"
#include "core/delayed_access.h"
#include "core/scene_utils.h"
#include "core/utils.h"
#include "field/slot.h"
#include "level/level_extension.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldAssistant, Part, CASCADE_NO_FIELDS)

namespace {

// Design records of one prototype by cell: the first content of that name in each slot.
std::map<int2, const SlotContent*> RecordsByCell(const LevelDesign& design, const std::string& name, bool big) {
    std::map<int2, const SlotContent*> records;
    if (big) {
        for (const BigObjectSettings& b : design.BigObjects())
            if (b.content.name == name) records.emplace(b.position, &b.content);
        return records;
    }
    for (const SlotSettings& s : design.slots) {
        for (const SlotContent& c : s.content) {
            if (c.name != name) continue;
            records.emplace(s.position, &c);
            break;
        }
    }
    return records;
}

}  // namespace

Routine FieldAssistant::CreateField() {
    DelayedAccess budget(0.05f, false);
    Node* folder = scene()->CreateNode("SceneFolder");
    Utils::Reset(*folder);
    sceneFolder = folder;
    SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    const LevelDesign& design = session->design();

    // Slots of an earlier field must leave the register before the new ones enter it.
    Slot::ClearAll();
    std::map<std::string, ISlotContent*, std::less<>> pieces;
    // Design records name their pieces by the prototype's node name. If two prototypes share a
    // name, the first one listed is used.
    for (ISlotContent* prototype : Content::GetPrefabList<ISlotContent>())
        pieces.emplace(prototype->node()->name(), prototype);
    Slot* slotPrototype = Content::GetPrefab<Slot>(std::function<bool(const Slot*)>(nullptr));
    if (!slotPrototype) throw ContentError("Slot prefab is missing");

    for (const SlotSettings& settings : design.slots) {
        // Only this loop yields; the stages after it run without giving up the frame.
        if (budget.GetAccess()) co_yield NextFrame{};
        Slot* slot = Content::Emit<Slot>(slotPrototype);
        slot->node()->SetName(fmt::format("Slot_{}x{}", settings.position.x, settings.position.y));
        slot->node()->SetParent(folder, false);
        slot->node()->SetPosition(Slot::WorldPositionOf(settings.position));
        slot->position = settings.position;
        Slot::Register(slot);
        for (const SlotContent& content : settings.content) {
            const auto it = pieces.find(content.name);
            // A name with no matching prototype is skipped, and the rest of the slot is still
            // built.
            if (it == pieces.end()) continue;
            ISlotContent* piece = Content::Emit<ISlotContent>(it->second);
            piece->Setup(slot);
        }
    }

    // Runs after the loop, when every slot of the design is registered and has received its
    // pieces.
    Slot::InitializeAll();

    for (const BigObjectSettings& big : design.BigObjects()) {
        const auto it = pieces.find(big.content.name);
        if (it == pieces.end()) continue;
        ISlotContent* piece = Content::Emit<ISlotContent>(it->second);
        if (auto* bigObject = dynamic_cast<IBigObject*>(piece)) bigObject->BigSetup(Slot::HasSlot(big.position));
    }

    // Pieces read their design values: each prototype sets up the live pieces of exactly its class
    // whose slot holds a record with its name.
    for (ISlotContent* prototype : Content::GetPrefabList<ISlotContent>()) {
        if (!dynamic_cast<INeedToBeSetup*>(prototype)) continue;
        const PartClass& cls = prototype->Class();
        // Compares class records by address, so a piece of a derived class is not taken here.
        // Prototypes that share a class are told apart by the record name in the lookup below.
        const auto live = ILiveContent::GetAll<ISlotContent>([&cls](const ISlotContent* p) { return &p->Class() == &cls; });
        if (live.empty()) continue;
        const bool big = dynamic_cast<IBigObject*>(prototype) != nullptr;
        const auto records = RecordsByCell(design, prototype->node()->name(), big);
        for (ISlotContent* piece : live) {
            Slot* slot = piece->slot.get();
            if (!slot) continue;
            const auto record = records.find(slot->position);
            if (record == records.end()) continue;
            // The cast cannot give null: the piece has exactly the prototype's class, and the
            // prototype passed the same test above.
            dynamic_cast<INeedToBeSetup*>(piece)->OnSetupByContentInfo(slot, *record->second);
        }
    }

    for (const LevelExtensionInfo& info : design.extensions) {
        if (!info.prototype) continue;
        ILevelExtension* extension = Content::Emit<ILevelExtension>(info.prototype.get());
        if (!extension) continue;
        extension->node()->SetParent(folder, false);
        // The extension keeps its own clone, and Setup receives that clone rather than the
        // design's record.
        extension->info = info.Clone();
        extension->Setup(extension->info);
    }
}

// Live pieces are killed while their slots and folder still exist; the slot register is emptied
// last.
void FieldAssistant::RemoveField() {
    ILiveContent::KillEverything();
    if (Node* folder = sceneFolder.get()) folder->Destroy();
    sceneFolder = nullptr;
    Slot::ClearAll();
}

ISlotContent* FieldAssistant::CreateNewContent(const ISlotContent* prototype, Slot* slot, Vector3 offset, ItemColor color) {
    if (!prototype || !slot) return nullptr;
    ISlotContent* piece = Content::Emit<ISlotContent>(prototype);
    if (!piece) return nullptr;
    if (piece->colored()) ISlotContent::Repaint(piece, color);
    // The offset applies only to a slot without a chip; otherwise the new piece takes the chip's
    // current position. This is read before attaching, so chip() cannot yet be the new piece.
    const Vector3 where = slot->chip() ? slot->chip()->node()->position() : slot->node()->position() + offset;
    piece->node()->SetPosition(where);
    slot->AttachContent(piece);
    piece->node()->SetParent(slot->node(), true);
    piece->slot = slot;
    if (auto* setup = dynamic_cast<INeedToBeSetup*>(piece)) setup->OnSetup(slot);
    // Counts bombs made during play; pieces that CreateField emits do not pass through here.
    if (dynamic_cast<const IBomb*>(piece))
        if (SessionInfo* session = SessionInfo::current()) ++session->bombCounts.made;
    return piece;
}

ISlotContent* FieldAssistant::Add(const ISlotContent* prototype, Slot* slot, ItemColor color) {
    if (!prototype) return nullptr;
    const bool chipOrBlock = dynamic_cast<const IChip*>(prototype) || dynamic_cast<const IBlock*>(prototype);
    const bool modifier = dynamic_cast<const ISlotModifier*>(prototype) != nullptr;
    // Without a slot, one is drawn at random from the active slots that suit the prototype. A
    // prototype that is neither chip, block nor modifier may land in any of them.
    if (!slot) {
        std::vector<Slot*> candidates;
        for (Slot* s : Slot::allActive()) {
            if (chipOrBlock) {
                // A chip or block goes only where there is no block and the present chip is
                // default content, so a random pick does not replace a special chip.
                if (s->block || !s->chip() || !dynamic_cast<IDefaultSlotContent*>(s->chip())) continue;
            } else if (modifier) {
                const PartClass& cls = prototype->Class();
                // Passes over slots that already carry a modifier of exactly this class.
                if (s->CheckModifier([&cls](const ISlotModifier* m) { return &m->Class() == &cls; })) continue;
            }
            candidates.push_back(s);
        }
        if (candidates.empty()) return nullptr;
        slot = Utils::GetRandom(candidates);
    }
    ISlotContent* existing = nullptr;
    // A chip replaces only a chip and a block only a block; other kinds replace nothing.
    if (dynamic_cast<const IChip*>(prototype)) existing = slot->chip();
    else if (dynamic_cast<const IBlock*>(prototype)) existing = slot->block.get();
    if (existing) {
        // Unknown means the colour is inherited: replacing a red chip gives a red piece. A colour
        // passed by the caller is kept.
        if (color == ItemColor::Unknown)
            if (const IColored* c = existing->colored()) color = c->color();
        // Listeners are told before Hide, while the old piece is still in place.
        Project::onSlotContentPrepareToDestroy().Invoke(existing);
        existing->Hide();
    }
    return CreateNewContent(prototype, slot, Vector3::zero(), color);
}

ISlotContent* FieldAssistant::Add(const ISlotContent* prototype, int2 cell, ItemColor color) {
    Slot* slot = Slot::HasSlot(cell);
    // The check matters because the overload above would take a null slot as a request for a
    // random one.
    return slot ? Add(prototype, slot, color) : nullptr;
}

}  // namespace cascade
