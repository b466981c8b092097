/*
 * Keeps the field's slots in an index shared through the world state and moves chips between them.
 * Slots are registered first; InitializeAll then links neighbours, derives the falling targets
 * from those links and picks the active slots. In play, GravityReaction hands a chip to the slot
 * its physic chooses, and SetChip keeps both ends of the slot and chip link in step. Changes to
 * the list, the active list or a neighbour link raise layoutVersion, so results worked out from
 * the layout can be checked for staleness. Entries are handles that may have gone dead, so walks
 * test each one.
 */
#include "field/slot.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <cmath>

#include "content/content_presentation.h"
#include "content/slot_piece.h"
#include "core/side.h"
#include "physics/chip_physic.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(Slot, ILiveContent, [](auto& f) {
    f.Add("highlight", &Slot::highlight).Add("animator", &Slot::animator);
})

namespace {

// Destroying a slot does not take its handle out of these containers; it only reads as absent from
// then on. ClearAll is what empties them.
struct SlotIndex {
    std::vector<Handle<Slot>> list;  // insertion order, the order of every walk over the field
    std::unordered_map<int2, Handle<Slot>> byCell;
    std::vector<Handle<Slot>> active;
    // Moves on whenever the list, the active list or a neighbour link may have changed.
    std::uint64_t layoutVersion = 1;
};

struct SlotWorldState {
    SlotIndex index;
    std::optional<std::vector<int2>> interactive;
    Slot::ScorePresenter showScore;
};

SlotWorldState& State() { return WorldState::Of<SlotWorldState>(); }
SlotIndex& Index() { return State().index; }

// Shifts a side so that Null (-1) lands on 0 and the eight real sides on 1 to 8, the range the
// neighbour accessors accept.
int SideIndex(Side side) { return static_cast<int>(side) + 1; }

}  // namespace

std::optional<std::vector<int2>>& Slot::interactive() { return State().interactive; }
Slot::ScorePresenter& Slot::showScore() { return State().showScore; }

Slot::Slot() = default;

const std::vector<Handle<Slot>>& Slot::allList() { return Index().list; }

std::vector<Slot*> Slot::all() {
    std::vector<Slot*> out;
    for (const Handle<Slot>& h : Index().list)
        if (Slot* s = h.get()) out.push_back(s);
    return out;
}

std::uint64_t Slot::layoutVersion() { return Index().layoutVersion; }

// Forgets the slots without destroying them. The version moves on rather than restarting, so a
// number remembered from the earlier field cannot match again.
void Slot::ClearAll() {
    ++Index().layoutVersion;
    Index().list.clear();
    Index().byCell.clear();
    Index().active.clear();
}

// The slot's position must be set beforehand, as it is the key. A live slot already on that cell
// is replaced at its place in the list, which keeps the walking order; a new cell, or one whose
// slot is gone, is appended. The active list is not touched, so CalculateActiveSlots has to run
// afterwards.
void Slot::Register(Slot* slot) {
    SlotIndex& index = Index();
    ++index.layoutVersion;
    const auto it = index.byCell.find(slot->position);
    if (it != index.byCell.end() && it->second) {
        it->second = slot;
        std::replace_if(index.list.begin(), index.list.end(),
                        [&](const Handle<Slot>& h) { return h && h->position == slot->position; }, Handle<Slot>(slot));
        return;
    }
    index.byCell[slot->position] = slot;
    index.list.emplace_back(slot);
}

const std::vector<Handle<Slot>>& Slot::allActiveList() { return Index().active; }

std::vector<Slot*> Slot::allActive() {
    std::vector<Slot*> out;
    for (const Handle<Slot>& h : Index().active)
        if (Slot* s = h.get()) out.push_back(s);
    return out;
}

Slot* Slot::HasSlot(int2 cell) {
    const auto& byCell = Index().byCell;
    const auto it = byCell.find(cell);
    return it == byCell.end() ? nullptr : it->second.get();
}

// Without a filter even a null slot passes. With the filter {(1, 2)} only the slot at (1, 2) does,
// and with an empty filter none.
bool Slot::IsInteractive(const Slot* slot) {
    const auto& cells = interactive();
    if (!cells) return true;
    if (!slot) return false;
    return std::find(cells->begin(), cells->end(), slot->position) != cells->end();
}

Slot* Slot::nearSlot(Side side) const {
    const int i = SideIndex(side);
    if (i <= 0 || i > 8) return nullptr;
    return near_[static_cast<std::size_t>(i)].get();
}

void Slot::SetNearSlot(Side side, Slot* slot) {
    const int i = SideIndex(side);
    if (i <= 0 || i > 8) return;
    // Setting the same link again leaves the version alone, so nothing is recalculated for it.
    if (near_[static_cast<std::size_t>(i)] == slot) return;
    near_[static_cast<std::size_t>(i)] = slot;
    ++Index().layoutVersion;
}

void Slot::OnCreate() { falling = {{Side::Bottom, nullptr}}; }

// Links to this slot read as absent once it is gone.
void Slot::OnDestroy() { ++Index().layoutVersion; }

void Slot::Initialize() {
    if (!animator) animator = node()->GetPartInChildren<ContentAnimator>(true);
}

// Puts a chip here and repairs the links around it: the chip held before loses its slot, and the
// slot the chip came from lets go of it. Null only empties the slot; no node is moved or destroyed
// then.
void Slot::SetChip(IChip* newChip) {
    IChip* old = chip_.get();
    if (!newChip) {
        if (old) old->slot = nullptr;
        chip_ = nullptr;
        return;
    }
    if (old && old != newChip) old->slot = nullptr;
    chip_ = newChip;
    // Attaching the node also wakes this slot's Update through ChildAttached, which looks for a
    // second chip.
    newChip->node()->SetParent(node(), true);
    Slot* previous = newChip->slot.get();
    // The former slot is emptied only if it still holds this very chip; it may have been given
    // another one meanwhile, which must stay.
    if (previous && previous != this && previous->chip() == newChip) previous->chip_ = nullptr;
    newChip->slot = this;
}

// Works with one or both slots empty. Parents and layoutVersion stay as they are, so the same call
// repeated restores the earlier state exactly.
void Slot::ExchangeChipModels(Slot& a, Slot& b) {
    std::swap(a.chip_, b.chip_);
    if (IChip* c = a.chip_.get()) c->slot = &a;
    if (IChip* c = b.chip_.get()) c->slot = &b;
}

void Slot::SetBlock(IBlock* newBlock) { block = newBlock; }

std::vector<ISlotContent*> Slot::Content() const {
    std::vector<ISlotContent*> out;
    if (IBlock* b = block.get()) out.push_back(b);
    if (IChip* c = chip_.get()) out.push_back(c);
    for (const auto& m : modifiers)
        if (ISlotModifier* mod = m.get()) out.push_back(mod);
    return out;
}

ISlotContent* Slot::GetCurrentContent() const {
    if (IBlock* b = block.get()) return b;
    return chip_.get();
}

const PartClass* Slot::GetCurrentType() const {
    const ISlotContent* current = GetCurrentContent();
    return current ? &current->Class() : nullptr;
}

// Files the piece by its kind and sets only this slot's side of the link; unlike SetChip it
// neither reparents the node nor sets the chip's slot. A modifier already in the list is not added
// twice.
void Slot::AttachContent(ISlotContent* piece) {
    if (auto* c = dynamic_cast<IChip*>(piece)) {
        chip_ = c;
    } else if (auto* b = dynamic_cast<IBlock*>(piece)) {
        block = b;
    } else if (auto* m = dynamic_cast<ISlotModifier*>(piece)) {
        const bool present = std::any_of(modifiers.begin(), modifiers.end(), [m](const auto& h) { return h.get() == m; });
        if (!present) modifiers.emplace_back(m);
    }
}

void Slot::DetachContent(ISlotContent* piece) {
    if (!piece) return;
    if (chip_.get() == piece) chip_ = nullptr;
    if (block.get() == piece) block = nullptr;
    // Modifiers that are already gone are swept out in the same pass.
    std::erase_if(modifiers, [piece](const auto& h) { return h.get() == piece || !h; });
}

// A block takes the whole hit, so the modifiers and the chip under it are left alone. Otherwise
// the results add up: modifiers returning 1 and 0 and a chip returning 1 give 2, which HitAndScore
// shows as "20".
int Slot::Hit(const HitContext& context) {
    if (!isActiveSlot) return 0;
    // Released first, while the pressed piece is still here to be told.
    OnUnpress();
    if (IBlock* b = block.get()) return b->Hit(context);
    int result = 0;
    // A hit may attach or detach modifiers, which would upset a walk over the live list. One added
    // during the hit is not hit itself, and one that is gone by its turn is skipped.
    const std::vector<Handle<ISlotModifier>> snapshot = modifiers;
    for (const auto& m : snapshot)
        if (ISlotModifier* mod = m.get()) result += mod->Hit(context);
    if (IChip* c = chip_.get()) result += c->Hit(context);
    return result;
}

void Slot::HitAndScore(const HitContext& context) {
    const int hits = Hit(context);
    if (const auto& show = showScore(); hits > 0 && show) show(node()->position(), std::to_string(10 * hits), color(), 1.0f);
}

// A block hides the chip beneath it: an uncoloured block gives Unknown even over a coloured chip.
ItemColor Slot::color() const {
    if (IBlock* b = block.get()) {
        const IColored* c = b->colored();
        return c ? c->color() : ItemColor::Unknown;
    }
    if (IChip* ch = chip_.get()) {
        const IColored* c = ch->colored();
        return c ? c->color() : ItemColor::Unknown;
    }
    return ItemColor::Unknown;
}

void Slot::Highlight() {
    const ItemColor c = color();
    if (ItemColorUtils::IsPhysicalColor(c) && highlight) ItemColorTint::TintNode(*highlight, c);
    if (ContentAnimator* a = animator.get()) a->Play("Highlight");
}

void Slot::Unlight() {
    if (ContentAnimator* a = animator.get()) a->Play("Unlight");
}

void Slot::Repaint(ItemColor c) {
    if (!ItemColorUtils::IsColored(c)) return;
    if (IBlock* b = block.get()) {
        if (b->colored()) ISlotContent::Repaint(b, c);
        return;
    }
    if (IChip* ch = chip_.get())
        if (ch->colored()) ISlotContent::Repaint(ch, c);
}

void Slot::OnPress() {
    if (isPressed) return;
    isPressed = true;
    if (IBlock* b = block.get()) b->OnPress();
    else if (IChip* c = chip_.get()) c->OnPress();
}

void Slot::OnUnpress() {
    if (!isPressed) return;
    isPressed = false;
    if (IBlock* b = block.get()) b->OnUnpress();
    else if (IChip* c = chip_.get()) c->OnUnpress();
}

bool Slot::CheckModifier(const std::function<bool(const ISlotModifier*)>& condition) const {
    return GetModifier(condition) != nullptr;
}

// An empty condition accepts the first live modifier.
ISlotModifier* Slot::GetModifier(const std::function<bool(const ISlotModifier*)>& condition) const {
    for (const auto& m : modifiers)
        if (ISlotModifier* mod = m.get(); mod && (!condition || condition(mod))) return mod;
    return nullptr;
}

// The order matters: every neighbour link must be in place before the falling targets are read
// from them. The input filter is dropped at the end, so every slot accepts input again.
void Slot::InitializeAll() {
    const std::vector<Slot*> slots = all();
    for (Slot* s : slots) {
        for (Side side : Utils::allSides) s->SetNearSlot(side, HasSlot(s->position + side));
    }
    for (Slot* s : slots) s->CulculateFallingSlot();
    CalculateActiveSlots();
    if (SessionInfo* session = SessionInfo::current())
        if (session->chipPhysic) session->chipPhysic->Initialize();
    interactive().reset();
}

// The list is rebuilt in registration order. Flags are cleared for all live slots, so one that has
// left the area stops taking hits. Without a session every live slot is active.
void Slot::CalculateActiveSlots() {
    SlotIndex& index = Index();
    ++index.layoutVersion;
    index.active.clear();
    const SessionInfo* session = SessionInfo::current();
    for (const Handle<Slot>& h : index.list) {
        Slot* s = h.get();
        if (!s) continue;
        s->isActiveSlot = false;
        if (!session || session->activeArea().IsItInclude(s->position)) index.active.push_back(h);
    }
    for (const Handle<Slot>& h : index.active) h->isActiveSlot = true;
}

// Finds where a chip lands for each falling direction. With a step of (0, -1) from (3, 5), a
// missing (3, 4) is jumped and (3, 3) becomes the target if it has a slot. The search ends at the
// edge of the design's area, leaving the target absent.
void Slot::CulculateFallingSlot() {
    const SessionInfo* session = SessionInfo::current();
    for (auto& [direction, target] : falling) {
        target = nullptr;
        const int2 step = Utils::ToInt2(direction);
        if (!HasSlot(position + direction)) {
            // A zero step would test the same cell forever.
            if (!session || step == int2::zero) continue;
            const area whole = session->design().area();
            for (int2 cell = position + step; whole.IsItInclude(cell); cell = cell + step) {
                if (Slot* s = HasSlot(cell)) {
                    target = s;
                    break;
                }
            }
        } else if (Slot* neighbour = nearSlot(direction)) {
            // The link is used rather than the slot found by cell, so a neighbour whose link has
            // been cut gets no chip, and the search does not go past it.
            target = neighbour;
        }
    }
}

void Slot::Serialize(pugi::xml_node element) const {
    element.append_attribute("position") = position.ToString().c_str();
    for (ISlotContent* piece : Content()) {
        if (dynamic_cast<IBigObject*>(piece)) continue;
        pugi::xml_node child = element.append_child(piece->name().c_str());
        piece->Serialize(child);
    }
}

// The half step gives the cell's centre: at a spacing of 0.7, cell (2, 0) stands at (1.75, 0.35).
Vector3 Slot::WorldPositionOf(int2 cell) {
    const Project* project = Project::main();
    const float offset = project ? project->slot_offset : 0.7f;
    return {(static_cast<float>(cell.x) + 0.5f) * offset, (static_cast<float>(cell.y) + 0.5f) * offset, 0.0f};
}

void Slot::Update() {
    // A slot holding two chips at once (a rare race of hand-offs) destroys both. Chips only arrive
    // as children, so a slot with fewer than two waits for the next one to be attached. A chip on its
    // way out is no duplicate: a match leaves its bomb in the slot of a chip still being destroyed
    // (or hidden and not yet gone), and counting that one would set the new bomb off at once.
    const auto staying = [](const Node& child) -> IChip* {
        IChip* c = child.GetPart<IChip>();
        return c && !c->destroying() && !c->isBeingDestroyed() && !child.isBeingDestroyed() ? c : nullptr;
    };
    int count = 0;
    if (node()->childCount() >= 3)
        for (const auto& child : node()->children())
            if (staying(*child)) ++count;
    // Sleeps until ChildAttached switches updating on again.
    if (count < 2) {
        SetUpdating(false);
        return;
    }
    // Gathered before any is destroyed, so the children are not being walked while StartDestroying
    // runs. Updating stays on, and a later pass with fewer than two left switches it off.
    std::vector<IChip*> chips;
    for (const auto& child : node()->children())
        if (IChip* c = staying(*child)) chips.push_back(c);
    for (IChip* c : chips) c->StartDestroying();
}

void Slot::ChildAttached(Node&) { SetUpdating(true); }

// Passing a chip on along the falling links ---------------------------------------------------


namespace {

IChipPhysic* PhysicOf(const SessionInfo& session) {
    return session.chipPhysic ? session.chipPhysic : IChipPhysic::defaultPhysic();
}

}  // namespace

bool Slot::MayPassChipOn() const {
    // Every test only reads, so the cheap and selective ones go first: the game's mode, the same for
    // every slot, before anything of this slot is touched.
    const LevelRule* rule = LevelRule::current();
    if (!rule || rule->GetMode() != PlayingMode::Gravity) return false;
    const SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying) return false;
    if (!gravity || block || falling.empty()) return false;
    const IChip* c = chip();
    if (!c) return false;
    const IChipPhysic* physic = PhysicOf(*session);
    if (!physic || !physic->MayFall(this)) return false;
    if (ISlotContent::AnyGravityLocker()) return false;

    // A chip still far from this slot (carried across by a swap or a shuffle) is not passed on yet.
    const Project* project = Project::main();
    const float reach = project ? project->slot_offset : 0.7f;
    // Measured on each axis separately, so a diagonal neighbour is within reach: at 0.7, an offset
    // of (0.5, 0.6) passes and (0.8, 0) waits.
    const Vector3 offset = c->node()->position() - node()->position();
    return std::fabs(offset.x) <= reach && std::fabs(offset.y) <= reach;
}

bool Slot::GravityReaction() {
    // The strategy's choice (which may draw a random number) runs exactly when every test passes.
    if (!MayPassChipOn()) return false;
    // The chip, session and physic are used without tests here because MayPassChipOn has just
    // checked them.
    IChip* c = chip();
    Slot* target = PhysicOf(*SessionInfo::current())->GetFallingSlot(this);
    if (!target) return false;
    c->toLand = true;
    // SetChip also empties this slot, which it finds through the chip's own link.
    target->SetChip(c);
    return true;
}

}  // namespace cascade
