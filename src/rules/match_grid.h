// MatchGrid: a compact copy of the field for the swap rule's analysis — per slot whether it is
// active, what its block and chip are and whether each can match, and its neighbours as indices.
// The searches walk this copy instead of handles and virtual calls; trial swaps exchange chips in
// the copy and never touch the field. Reading it again reuses the neighbour indices while the slots
// and their links are the ones it saw last time, and reads the pieces anew.
#pragma once

#include <utility>
#include <vector>

#include "content/item_color.h"
#include "core/int2.h"
#include "core/side.h"

namespace cascade {

class Slot;
class ISlotContent;
class IChip;

class MatchGrid {
public:
    // The index of "no slot": a cell that is not active and holds nothing.
    static constexpr int kNone = 0;

    // Copies every slot of the field, and `extra` when it is not among them, with every slot their
    // neighbour links reach.
    void Read(Slot* extra = nullptr);

    Slot* slot(int index) const { return slots_[At(index)]; }
    bool isActive(int index) const { return (flags_[At(index)] & kActive) != 0; }
    bool hasBlock(int index) const { return (flags_[At(index)] & kBlock) != 0; }
    // The slot's chip (under a block too), or null.
    IChip* chip(int index) const { return chipPtr_[ChipOf(index)]; }
    // Both slots hold chips, coloured alike.
    bool SameChipColours(int a, int b) const { return chipKey_[ChipOf(a)] == chipKey_[ChipOf(b)]; }

    // The neighbour on that side, kNone when there is none.
    int near(int index, Side side) const { return near_[At(index) * 8 + static_cast<std::size_t>(side)]; }
    // The eight neighbours of the cell, indexed by Side.
    const int* nearAll(int index) const { return &near_[At(index) * 8]; }
    // The cell of the slot, kNone when it was not copied.
    int IndexOf(const Slot* slot) const;
    // The cell of the slot registered at that position (as Slot::HasSlot finds it), kNone for none.
    int IndexAt(int2 position) const;
    // The slot of the cell is the one registered at its position.
    bool isRegistered(int index) const { return (flags_[At(index)] & kRegistered) != 0; }
    // The active slots in the order of Slot::allActive.
    const std::vector<int>& activeCells() const { return active_; }

    // The slot is active and its current piece lies in a line of that colour, which must be a
    // matchable one (physical or universal).
    bool Matches(int index, ItemColor color) const {
        const ItemColor line = line_[At(index)];
        return line == color ||
               (ItemColorUtils::IsMatchableColor(line) &&
                (ItemColorUtils::IsUniversalColor(line) || ItemColorUtils::IsUniversalColor(color)));
    }
    // The colour of the match the cell's current piece may anchor; Uncolored when it anchors none.
    ItemColor anchorColor(int index) const { return anchor_[At(index)]; }
    // The colour the cell's current piece shows; Uncolored when it has none.
    ItemColor shownColor(int index) const { return shown_[At(index)]; }
    ISlotContent* content(int index) const { return content_[At(index)]; }

    // Exchanges the chips of two cells in the copy; a second call restores them. Inline: the move
    // search makes two for every pair of neighbours.
    void ExchangeChips(int a, int b) {
        std::swap(chipOf_[At(a)], chipOf_[At(b)]);
        if (!IsPlainExchange(a, b)) {
            Refresh(a);
            Refresh(b);
            return;
        }
        // Both slots show their chips, so what each shows moves with its chip.
        std::swap(line_[At(a)], line_[At(b)]);
        std::swap(anchor_[At(a)], anchor_[At(b)]);
        std::swap(shown_[At(a)], shown_[At(b)]);
        std::swap(content_[At(a)], content_[At(b)]);
    }

private:
    // One piece as the analysis sees it.
    struct Piece {
        ISlotContent* content = nullptr;
        IChip* chip = nullptr;  // the piece as a chip, or null
        ItemColor color = ItemColor::Uncolored;
        bool colored = false;
        // Exists, is not on its way out and, for a chip, is not falling: it may lie in a line.
        bool interactable = false;
        // A chip that is not dying: it may anchor a match (it may still be settling).
        bool anchor = false;
    };
    static void ReadPiece(ISlotContent* piece, Piece& out);
    // Exchanging the two cells' chips moves what each shows along with its chip: neither holds a
    // block, and both are active or both are not.
    bool IsPlainExchange(int a, int b) const {
        const unsigned fa = flags_[At(a)];
        const unsigned fb = flags_[At(b)];
        return ((fa | fb) & kBlock) == 0 && ((fa ^ fb) & kActive) == 0;
    }
    static std::size_t At(int index) { return static_cast<std::size_t>(index); }
    std::size_t ChipOf(int index) const { return static_cast<std::size_t>(chipOf_[At(index)]); }
    // What the slot shows: its block, else its chip.
    const Piece& current(int index) const {
        return blocks_[At(index)].content ? blocks_[At(index)] : chips_[ChipOf(index)];
    }
    // Reads the pieces while the slots and links are the ones of the last layout; false at the
    // first difference.
    bool ReadWithSameLayout(const Slot* extra);
    void Rebuild(Slot* extra);
    int Add(Slot* slot);
    int Resolve(Slot* slot);
    // The position lies in the table of registered slots by position.
    bool Dense(int2 position) const;
    std::size_t DenseIndex(int2 position) const;
    void PreparePieces();
    void ReadPieces(int index);
    void Refresh(int index);

    std::vector<Slot*> listed_;  // the live slots of Slot::allList, as read this time
    std::vector<Slot*> activeSlots_;
    bool SameActiveSlots() const;

    // The layout, kept while the slots and links stay the same.
    std::vector<Slot*> slots_;
    std::vector<int2> positions_;
    std::vector<Slot*> links_;  // the neighbour slots as read, 8 per cell
    std::uint64_t layoutVersion_ = 0;  // the field's layout version they were read at
    std::vector<int> near_;     // the same as cells, 8 per cell
    std::vector<char> registered_;
    std::vector<int> active_;
    std::vector<int> strays_;  // cells of slots outside the registered list
    // The registered slots by position within their bounding box.
    int2 min_;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> byPosition_;

    // The pieces, read every time. A cell's chip is chips_[chipOf_[cell]], so a trial exchange swaps
    // two numbers; chipPtr_ and chipKey_ (its colour, or a number no other chip has) go with it.
    // Per cell: the slot is active, holds a block, is the one registered at its position.
    static constexpr unsigned char kActive = 1;
    static constexpr unsigned char kBlock = 2;
    static constexpr unsigned char kRegistered = 4;
    std::vector<unsigned char> flags_;
    std::vector<Piece> blocks_;
    std::vector<Piece> chips_;
    std::vector<IChip*> chipPtr_;
    std::vector<int> chipKey_;
    std::vector<int> chipOf_;
    // What the searches read most: the colour a cell lines up in (Uncolored for none), the colour it
    // anchors, the colour it shows, its current piece.
    std::vector<ItemColor> line_;
    std::vector<ItemColor> anchor_;
    std::vector<ItemColor> shown_;
    std::vector<ISlotContent*> content_;
};

}  // namespace cascade
