/*
 * Copies the field's slots, links and pieces into parallel arrays indexed by cell number, so that
 * match searches need not go back to the live objects. Index 0 is an empty entry that stands for a
 * missing slot, and real cells start at 1. Read first tries to keep the known layout and refresh
 * only the pieces; if a check fails, it rebuilds the layout and reads every piece again. Cells are
 * found by position through a table when the slots lie close together, and otherwise through a
 * list of strays.
 */
#include "rules/match_grid.h"

#include <algorithm>

#include "content/slot_piece.h"
#include "field/slot.h"

namespace cascade {

namespace {

// Positions spread wider than this (per slot) are found by search instead of a table.
constexpr long long kDenseCellsPerSlot = 64;
// The fixed allowance lets a handful of slots standing far apart still use the table.
constexpr long long kDenseSlack = 4096;

}  // namespace

void MatchGrid::ReadPiece(ISlotContent* piece, Piece& out) {
    // Written in place: the pieces are read for every slot on every call.
    if (!piece) {
        // The entries are reused between reads, so an empty slot has to wipe the piece seen there
        // before.
        out = Piece{};
        return;
    }
    out.content = piece;
    out.chip = piece->asChip();
    const bool dying = piece->isBeingDestroyed() || piece->destroying();
    // A falling chip is not interactable but can still be an anchor; a piece being destroyed is
    // neither.
    out.interactable = !dying && !(out.chip && out.chip->falling);
    out.anchor = out.chip && !dying;
    const IColored* colored = piece->colored();
    out.colored = colored != nullptr;
    out.color = colored ? colored->color() : ItemColor::Uncolored;
}

// A failed quick read may already have overwritten some pieces, which is harmless because all
// cells are read again after the rebuild. The pieces come last, since their arrays are sized from
// the final number of cells.
void MatchGrid::Read(Slot* extra) {
    if (ReadWithSameLayout(extra)) return;
    listed_.clear();
    for (const Handle<Slot>& h : Slot::allList())
        if (Slot* s = h.get()) listed_.push_back(s);
    Rebuild(extra);
    layoutVersion_ = Slot::layoutVersion();
    PreparePieces();
    for (int i = 1; i < static_cast<int>(slots_.size()); ++i) ReadPieces(i);
}

// ---- the layout ----

bool MatchGrid::SameActiveSlots() const {
    // As allActive() == activeSlots_, without building the list on every call.
    std::size_t k = 0;
    for (const Handle<Slot>& h : Slot::allActiveList()) {
        const Slot* s = h.get();
        if (!s) continue;
        // The order counts as well as the membership, and a list that has become shorter is caught
        // by the final comparison.
        if (k == activeSlots_.size() || activeSlots_[k] != s) return false;
        ++k;
    }
    return k == activeSlots_.size();
}

// Returns false as soon as something differs, leaving the pieces partly updated, so the caller
// must then rebuild.
bool MatchGrid::ReadWithSameLayout(const Slot* extra) {
    // Strays may be absent from the slot list, so the single pass below could not be relied on to
    // refresh them.
    if (slots_.empty() || !strays_.empty()) return false;
    if (extra && IndexOf(extra) == kNone) return false;
    PreparePieces();
    // One pass over the registered slots: check the layout and read the pieces. The links and the
    // active slots are compared only when the field says they may have changed since.
    const std::uint64_t version = Slot::layoutVersion();
    const bool linksKnown = version == layoutVersion_;
    std::size_t i = 1;
    for (const Handle<Slot>& h : Slot::allList()) {
        const Slot* s = h.get();
        if (!s) continue;
        // The size test comes first to keep the index in range when slots were added. Positions
        // are compared too, because the lookup table depends on them.
        if (i == slots_.size() || slots_[i] != s || positions_[i] != s->position) return false;
        if (!linksKnown)
            for (Side side : Utils::allSides)
                if (s->nearSlot(side) != links_[i * 8 + static_cast<std::size_t>(side)]) return false;
        ReadPieces(static_cast<int>(i));
        ++i;
    }
    if (i != slots_.size() || (!linksKnown && !SameActiveSlots())) return false;
    // The links were either known or have just been compared, so the next read at this version can
    // skip that work.
    layoutVersion_ = version;
    return true;
}

// Listed slots are added first and in list order, which is what lets ReadWithSameLayout compare
// slot i with the i-th live entry.
void MatchGrid::Rebuild(Slot* extra) {
    slots_.assign(1, nullptr);
    positions_.assign(1, int2{});
    registered_.assign(1, 0);
    strays_.clear();
    active_.clear();

    int2 lo = listed_.empty() ? int2{} : listed_.front()->position;
    int2 hi = lo;
    for (const Slot* s : listed_) {
        lo = {std::min(lo.x, s->position.x), std::min(lo.y, s->position.y)};
        hi = {std::max(hi.x, s->position.x), std::max(hi.y, s->position.y)};
    }
    const long long count = static_cast<long long>(listed_.size());
    const long long w = static_cast<long long>(hi.x) - lo.x + 1;
    const long long h = static_cast<long long>(hi.y) - lo.y + 1;
    // With 81 slots the limit is 64 * 81 + 4096 = 9280 cells, so a 9 by 9 field uses the table.
    // When the limit is exceeded, width and height become 0 and Dense is false for every position.
    const bool dense = count > 0 && w * h <= kDenseCellsPerSlot * count + kDenseSlack;
    min_ = lo;
    width_ = dense ? static_cast<int>(w) : 0;
    height_ = dense ? static_cast<int>(h) : 0;
    byPosition_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kNone);

    for (Slot* s : listed_) {
        const int index = Add(s);
        if (Dense(s->position)) {
            byPosition_[DenseIndex(s->position)] = index;
        } else {
            strays_.push_back(index);
        }
    }
    // If two listed slots share a position in the table, the later one holds the entry and only it
    // is registered. Cells added after this loop keep 0.
    for (int index = 1; index < static_cast<int>(slots_.size()); ++index)
        registered_[At(index)] = IndexAt(slots_[At(index)]->position) == index;
    Resolve(extra);
    activeSlots_ = Slot::allActive();
    for (Slot* s : activeSlots_) active_.push_back(Resolve(s));

    // Links last: resolving a neighbour may add a cell, whose links are read in turn.
    links_.assign(8, nullptr);
    // Eight entries are pushed per cell, starting with the empty cell 0, so side d of cell i is at
    // i * 8 + d. That holds only while allSides runs in the order of the Side values.
    near_.assign(8, kNone);
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        for (Side side : Utils::allSides) {
            Slot* n = slots_[i]->nearSlot(side);
            const int index = Resolve(n);
            links_.push_back(n);
            near_.push_back(index);
        }
    }
}

int MatchGrid::Add(Slot* slot) {
    slots_.push_back(slot);
    positions_.push_back(slot->position);
    registered_.push_back(0);
    return static_cast<int>(slots_.size()) - 1;
}

// A slot not known yet becomes a stray cell, and one stray is enough to make the next Read
// rebuild.
int MatchGrid::Resolve(Slot* slot) {
    if (!slot) return kNone;
    const int found = IndexOf(slot);
    if (found != kNone) return found;
    const int index = Add(slot);
    strays_.push_back(index);
    return index;
}

// The differences are taken in long long so that far-off coordinates can't overflow int.
bool MatchGrid::Dense(int2 p) const {
    const long long dx = static_cast<long long>(p.x) - min_.x;
    const long long dy = static_cast<long long>(p.y) - min_.y;
    return dx >= 0 && dy >= 0 && dx < width_ && dy < height_;
}

// Rows follow one another from the lowest corner, and the position must have passed Dense. With
// the corner at (-2, -1) and width 5, position (1, 0) gives 1 * 5 + 3 = 8.
std::size_t MatchGrid::DenseIndex(int2 p) const {
    return static_cast<std::size_t>(p.y - min_.y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(p.x - min_.x);
}

// Inside the table's bounds the table has the last word, even when it says there is no slot; only
// positions outside go to the field and the strays.
int MatchGrid::IndexAt(int2 position) const {
    if (Dense(position)) return byPosition_[DenseIndex(position)];
    const Slot* registered = Slot::HasSlot(position);
    if (!registered) return kNone;
    for (int index : strays_)
        if (slots_[At(index)] == registered) return index;
    return kNone;
}

int MatchGrid::IndexOf(const Slot* slot) const {
    if (!slot) return kNone;
    if (Dense(slot->position)) {
        // Another slot may hold the entry for this position, so the pointer is compared before the
        // index is accepted.
        const int index = byPosition_[DenseIndex(slot->position)];
        if (index != kNone && slots_[At(index)] == slot) return index;
    }
    for (int index : strays_)
        if (slots_[At(index)] == slot) return index;
    return kNone;
}

// ---- the pieces ----

void MatchGrid::PreparePieces() {
    // All the arrays are sized together, as ReadPieces writes to them by index without growing
    // them.
    const std::size_t n = slots_.size();
    flags_.resize(n);
    blocks_.resize(n);
    chips_.resize(n);
    chipPtr_.resize(n);
    chipKey_.resize(n);
    chipOf_.resize(n);
    line_.resize(n);
    anchor_.resize(n);
    shown_.resize(n);
    content_.resize(n);
    // Cell 0 is reset to an empty piece, so looking at a missing neighbour needs no special case.
    flags_[0] = 0;
    blocks_[0] = Piece{};
    chips_[0] = Piece{};
    chipPtr_[0] = nullptr;
    chipKey_[0] = -1;
    chipOf_[0] = 0;
    Refresh(0);
}

void MatchGrid::ReadPieces(int index) {
    const std::size_t i = At(index);
    const Slot* s = slots_[i];
    ReadPiece(s->block.get(), blocks_[i]);
    flags_[i] =
        static_cast<unsigned char>((s->isActiveSlot ? kActive : 0) | (blocks_[i].content ? kBlock : 0) |
                                   (registered_[i] ? kRegistered : 0));
    const Piece& chip = chips_[i];
    ReadPiece(s->chip(), chips_[i]);
    chipPtr_[i] = chip.chip;
    // A cell without a coloured chip gets a negative key of its own, for example -4 for cell 3, so
    // two such cells don't compare as equal.
    chipKey_[i] = chip.chip && chip.colored ? static_cast<int>(chip.color) : -1 - index;
    // Each cell starts with its own chip, so a fresh read carries over no earlier exchange.
    chipOf_[i] = index;
    Refresh(index);
}

// Derives the colours that searches read from the cell's current piece, and has to run again
// whenever that piece changes.
void MatchGrid::Refresh(int index) {
    const std::size_t i = At(index);
    const Piece& piece = current(index);
    // Being part of a line asks the most: an active slot and an interactable, coloured piece. A
    // coloured chip that is falling is therefore Uncolored here but keeps its colour in anchor_
    // and shown_.
    line_[i] =
        (flags_[i] & kActive) && piece.interactable && piece.colored ? piece.color : ItemColor::Uncolored;
    anchor_[i] = piece.anchor && piece.colored ? piece.color : ItemColor::Uncolored;
    shown_[i] = piece.colored ? piece.color : ItemColor::Uncolored;
    content_[i] = piece.content;
}

}  // namespace cascade
