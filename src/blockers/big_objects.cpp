/*
 * Places pieces that cover several slots and runs the two kinds built on that, Shell and
 * GummyBear. BigSetup attaches a piece to each cell of its Shape and records those slots as
 * handles, and GetSlots later returns the ones still alive. Placement has to come first, since the
 * shell's ring of neighbours, the bear's dirt test and its detaching all work from that list. The
 * shell turns matches beside it into hits on its anchor slot, and each hit sends a pearl. The bear
 * ignores hits while dirt covers it, then leaves its slots and hands its icon to the goal.
 */
#include "blockers/big_objects.h"

#include <algorithm>

#include "blockers/dirt.h"
#include "core/int2_field.h"
#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "platform/random.h"
#include "session/goals/gummy_bear_goal.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(IBigBlock, IBlock, [](auto& f) { f.Add("editorColor", &IBigBlock::editorColor); })
CASCADE_REGISTER_PART(IBigModifier, ISlotModifier, [](auto& f) { f.Add("editorColor", &IBigModifier::editorColor); })
CASCADE_REGISTER_PART(Shell, IBigBlock, [](auto& f) {
    f.Add("nodeEffect", &Shell::nodeEffect).Add("emitter", &Shell::emitter).Add("reference", &Shell::reference);
})
CASCADE_REGISTER_PART(GummyBear, IBigModifier, [](auto& f) {
    f.Add("cleanSorting", &GummyBear::cleanSorting).Add("size", &GummyBear::size);
})

// Placing ---------------------------------------------------------------------------------------------

namespace BigObjectHelper {

std::vector<int2> DefaultShape() { return {{0, 0}, {1, 0}, {0, 1}, {1, 1}}; }

// Cells are attached one at a time, so a throw on a later cell leaves the earlier ones attached
// and listed in `slots`; the caller must undo them. With the anchor at (3,4), the default shape
// covers (3,4), (4,4), (3,5) and (4,5).
void Setup(Slot* anchor, std::vector<Handle<Slot>>& slots, ISlotContent* piece, const std::vector<int2>& shape) {
    if (std::find(shape.begin(), shape.end(), int2{0, 0}) == shape.end())
        throw ContentError("The shape is not centered. It must contain a zero coordinate");
    if (!anchor) throw ContentError("The big object is located in the place without slot");
    for (const int2& offset : shape) {
        Slot* s = Slot::HasSlot(anchor->position + offset);
        if (!s) throw ContentError("The big object is located in the place without slot");
        // A slot already listed is skipped, so an offset given twice does not attach the piece
        // twice.
        const bool known = std::any_of(slots.begin(), slots.end(), [s](const Handle<Slot>& h) { return h.get() == s; });
        if (known) continue;
        s->AttachContent(piece);
        slots.emplace_back(s);
    }
}

}  // namespace BigObjectHelper

namespace {

// Slots that have gone are left out. The result is a separate list, so callers can detach pieces
// while walking it.
std::vector<Slot*> Live(const std::vector<Handle<Slot>>& slots) {
    std::vector<Slot*> out;
    for (const Handle<Slot>& h : slots)
        if (Slot* s = h.get()) out.push_back(s);
    return out;
}

// A big object that does not fit is taken off every slot it reached and removed, with the reason in
// the log: one bad record must not end the level.
void PlaceOrRemove(ISlotContent* piece, Slot* anchor, std::vector<Handle<Slot>>& slots, const std::vector<int2>& shape) {
    try {
        if (!anchor) throw ContentError("The big object is located in the place without slot");
        piece->Setup(anchor);
        BigObjectHelper::Setup(anchor, slots, piece, shape);
    } catch (const ContentError& e) {
        Log::Error("{} \"{}\": {}", piece->Class().name(), piece->name(), e.what());
        // `slots` holds only the cells reached before the failure. The anchor is detached
        // separately because the shape may be refused before any cell is listed, as when it lacks
        // (0,0).
        for (Slot* s : Live(slots)) s->DetachContent(piece);
        if (anchor) anchor->DetachContent(piece);
        slots.clear();
        piece->slot = nullptr;
        piece->Kill();
    }
}

}  // namespace

std::vector<Slot*> IBigBlock::GetSlots() const { return Live(slots); }
void IBigBlock::BigSetup(Slot* anchor) { PlaceOrRemove(this, anchor, slots, Shape()); }
std::vector<Slot*> IBigModifier::GetSlots() const { return Live(slots); }
void IBigModifier::BigSetup(Slot* anchor) { PlaceOrRemove(this, anchor, slots, Shape()); }

// Shell ------------------------------------------------------------------------------------------------

void Shell::Initialize() {
    ISlotContent::Initialize();
    // The listener holds a handle rather than `this`, so a call that comes after the shell has
    // gone finds null and does nothing.
    Handle<Shell> self(this);
    listener_ = Project::onSlotContentPrepareToDestroy().AddListener([self](ISlotContent* piece) {
        Shell* shell = self.get();
        // Only chips destroyed by a match count; one destroyed for another reason leaves the shell
        // alone.
        if (!shell || !piece || !piece->asChip() || piece->context.reason != HitReason::Matching) return;
        const Slot* at = piece->slot.get();
        const bool beside = std::any_of(shell->hitterSlots.begin(), shell->hitterSlots.end(),
                                        [at](const Handle<Slot>& h) { return at && h.get() == at; });
        if (!beside) return;
        // The hit goes through the anchor slot with a fresh context, not the match's. It is made
        // per destroyed chip, so three matched chips beside the shell make three calls.
        if (Slot* anchor = shell->slot.get()) anchor->HitAndScore(HitContext{});
    });
}

void Shell::OnKill() {
    // An id of zero means not listening, so a second call removes nothing.
    if (listener_) Project::onSlotContentPrepareToDestroy().RemoveListener(listener_);
    listener_ = 0;
    ISlotContent::OnKill();
}

// Needs the covered slots to be filled in already, and starts from an empty list so that it can
// run again. The default 2x2 shape has at most eight straight neighbours; diagonal cells are not
// included.
void Shell::OnSetup(Slot*) {
    hitterSlots.clear();
    const std::vector<Slot*> covered = GetSlots();
    for (Slot* s : covered) {
        for (Side side : Utils::straightSides) {
            Slot* n = s->nearSlot(side);
            if (!n || std::find(covered.begin(), covered.end(), n) != covered.end()) continue;
            const bool known = std::any_of(hitterSlots.begin(), hitterSlots.end(), [n](const Handle<Slot>& h) { return h.get() == n; });
            if (!known) hitterSlots.emplace_back(n);
        }
    }
}

// SendPearl's result is ignored, so the ordinary hit follows even when no pearl could be sent.
int Shell::Hit(const HitContext& hitContext) {
    PlayAnimation("Hit");
    PlaySound("Hit");
    SendPearl();
    return ISlotContent::Hit(hitContext);
}

bool Shell::SendPearl() {
    std::vector<Slot*> candidates;
    for (Slot* s : Slot::allActive()) {
        // A slot qualifies when its current content is a default chip that is not already being
        // destroyed.
        IChip* c = s->GetCurrentContent() ? s->GetCurrentContent()->asChip() : nullptr;
        if (c && dynamic_cast<IDefaultSlotContent*>(c) && !c->destroying()) candidates.push_back(s);
    }
    const IChip* pearl = reference.get();
    FieldAssistant* field = FieldAssistant::main();
    if (candidates.empty() || !pearl || !field) return false;
    // The number is used directly as an index, which relies on Range leaving out its upper bound.
    const Handle<Slot> target(candidates[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(candidates.size())))]);
    const Handle<IChip> made(const_cast<IChip*>(pearl));
    // Runs when the flight lands, which may be much later, so the field and the slot are looked up
    // again; if either has gone, the pearl is dropped.
    const auto arrive = [target, made] {
        FieldAssistant* f = FieldAssistant::main();
        if (Slot* s = target.get(); s && f && made) f->Add(made.get(), s, ItemColor::Unknown);
    };
    Node* from = emitter.get();
    auto* strike = from ? dynamic_cast<StrikeEffect*>(IEffect::Emit(nodeEffect.get(), from->position())) : nullptr;
    // Without an emitter or a strike effect the chip is replaced at once, so the outcome does not
    // depend on the picture.
    if (!strike) {
        arrive();
        return true;
    }
    if (FieldAssistant* f = FieldAssistant::main(); f && f->sceneFolder) {
        strike->node()->SetParent(f->sceneFolder.get(), false);
        // Set after the parent, so the flight starts at the emitter whatever the change of parent
        // did to its position.
        strike->node()->SetPosition(from->position());
    }
    strike->SetTarget(target->node());
    // Target and callback are in place before Play, so even an immediate arrival finds them.
    strike->onReach = arrive;
    strike->Play();
    return true;
}

// Gummy bear ---------------------------------------------------------------------------------------------

namespace {

// Searches depth first and returns the first match, or null. The root's own name is not tested.
Node* FindNamed(Node& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (Node* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void GummyBear::Initialize() {
    ISlotContent::Initialize();
    icon = FindNamed(*node(), "Icon");
}

std::vector<int2> GummyBear::Shape() const {
    std::vector<int2> shape;
    // A size below one counts as one, so the shape always contains the (0,0) that placing demands.
    // The default 2 by 3 gives six cells, with the anchor at the lowest x and y.
    for (int x = 0; x < std::max(1, size.x); ++x)
        for (int y = 0; y < std::max(1, size.y); ++y) shape.push_back({x, y});
    return shape;
}

bool GummyBear::Covered() const {
    for (const Slot* s : GetSlots())
        for (const ISlotContent* piece : s->Content())
            if (const auto* dirt = dynamic_cast<const Dirt*>(piece); dirt && !dirt->destroying()) return true;
    return false;
}

int GummyBear::Hit(const HitContext& hitContext) {
    // Returns before the ordinary hit, so a covered bear is unchanged and reports no hits.
    if (Covered()) return 0;
    return ISlotContent::Hit(hitContext);
}

bool GummyBear::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const GummyBearGoal*>(goal) != nullptr;
}

Routine GummyBear::Destroying() {
    // Detaching comes before the animation, so the cells are free of the bear while it plays.
    for (Slot* s : GetSlots()) s->DetachContent(this);
    if (Node* picture = icon.get()) {
        for (Sprite* sprite : picture->GetPartsInChildren<Sprite>(true)) {
            sprite->sortingLayerID = cleanSorting.layerID;
            sprite->sortingOrder = cleanSorting.order;
        }
    }
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
    // The icon is looked up again because it may have gone during the wait. Only the first bear
    // goal found receives it.
    if (Node* picture = icon.get()) {
        if (SessionInfo* session = SessionInfo::current())
            for (ILevelGoal* goal : session->GetGoals())
                if (auto* bears = dynamic_cast<GummyBearGoal*>(goal)) {
                    bears->CollectionEffect(this, picture);
                    break;
                }
    }
}

}  // namespace cascade
