// The swap rule's analysis (FindMoves, MatchAnaliz, FindSolutions and the two any-checks) on many
// random fields, against a table of recorded outputs. The moves, their weights and order, and every
// solution's pieces feed the automatic player, hints and shuffles, so any change here changes games.
// Each case builds one field (its size, holes, blocks, bombs, universal chips and settings drawn from
// its seed) and then disturbs it over a few rounds: new colours, falling and dying chips, cut
// neighbour links, inactive slots, coloured blocks.
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/random.h"
#include "rule_fixture.h"

namespace cascade::testing {

// A block with a colour: it takes part in lines although it never moves.
class TestPaintedBlock : public IBlock, public IColored {
    // The content loaded in SetUp names this class as its part, so renaming it means changing that
    // text and the registration below too.
    CASCADE_PART(TestPaintedBlock)
public:
    ItemColor paint = ItemColor::Unknown;
    // Lets the block share a slot with a chip, so one slot may hold two coloured pieces at once.
    bool CanItContainChip() const override { return true; }
    ItemColor color() const override { return paint; }
    void SetColor(ItemColor c) override { paint = c; }
    // The colour is not written out or read back; Disturb hands it over when it adds the block.
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

}  // namespace cascade::testing

namespace cascade {
using testing::TestPaintedBlock;
// The macro is used in namespace cascade, where the using declaration above makes the bare class
// name visible.
CASCADE_REGISTER_PART(TestPaintedBlock, IBlock, CASCADE_NO_FIELDS)
}  // namespace cascade

namespace cascade::testing {

namespace {

// Round 0 is the field as built. Disturb adds new kinds of damage at rounds 2, 3 and 4, so five
// rounds reach them all; another number changes every recorded hash.
constexpr int kRounds = 5;

struct Shape {
    int width;
    int height;
};
// Chosen by seed modulo the length of the list, so adding, removing or moving an entry gives
// existing seeds another field.
constexpr Shape kShapes[] = {{3, 3}, {5, 5}, {9, 9},   {4, 7},   {7, 4}, {8, 8},
                             {1, 6}, {6, 1}, {10, 10}, {12, 12}, {9, 6}};

// What a case's seed decides about its field and rule.
struct FieldRecipe {
    Shape shape;
    int colours;
    int holePercent;
    int bombPercent;
    int universalPercent;
    int icePercent;
    int emptyPercent;
    bool squares;
    bool oneChipsSwaps;
};

// Draws nothing at random, so the seed alone fixes the recipe. Seed 12 gives a 5 by 5 field with 2
// colours, 8% holes, 12% bombs, no universal chips, 6% ice and 5% empty slots, with squares on and
// one-chip swaps off.
FieldRecipe RecipeOf(std::uint64_t seed) {
    FieldRecipe r{};
    r.shape = kShapes[seed % std::size(kShapes)];
    r.colours = 2 + static_cast<int>(seed % 4);
    r.holePercent = static_cast<int>((seed / 3) % 3) * 8;
    r.bombPercent = static_cast<int>((seed / 5) % 3) * 6;
    r.universalPercent = static_cast<int>((seed / 2) % 3) * 3;
    r.icePercent = static_cast<int>((seed / 7) % 2) * 6;
    r.emptyPercent = static_cast<int>((seed / 11) % 2) * 5;
    r.squares = seed % 2 == 0;
    r.oneChipsSwaps = (seed / 4) % 3 != 0;
    return r;
}

// The upper bound of Range is exclusive, so 0 never succeeds and 100 always does. Range is called
// even for 0 percent, which keeps the sequence of draws the same whatever the percentage.
bool Chance(Random& random, int percent) {
    return random.Range(0, 100) < percent;
}

// Plain colours are the codes from 0 up to colours - 1. A universal result ends after the first
// draw, any other takes a second one.
int ColourCode(Random& random, const FieldRecipe& r) {
    if (Chance(random, r.universalPercent)) return static_cast<int>(ItemColor::Universal);
    return random.Range(0, r.colours);
}

std::string PieceXml(const char* name, int type, int colour) {
    return fmt::format(R"x(<c name="{}" type="{}"><p name="color" value="0" color="{}"/></c>)x", name, type,
                       colour);
}

// Walks the rows from y = 0 and draws in a fixed order: hole, empty, bomb, colour, ice. A hole
// skips the remaining draws of its cell. Reordering these steps would build other fields from the
// same seeds.
std::string RandomSlots(Random& random, const FieldRecipe& r) {
    static const char* const kBombs[] = {"RowBomb", "ColumnBomb", "ColorBomb", "CrossingBomb"};
    std::string slots;
    for (int y = 0; y < r.shape.height; ++y)
        for (int x = 0; x < r.shape.width; ++x) {
            if (Chance(random, r.holePercent)) continue;
            std::string pieces;
            if (!Chance(random, r.emptyPercent)) {
                // The name is drawn in a statement of its own. Were it drawn among the arguments
                // next to the colour, C++ would leave their order open and compilers could build
                // different fields.
                const char* name = Chance(random, r.bombPercent) ? kBombs[random.Range(0, 4)] : "SimpleChip";
                pieces += PieceXml(name, 0, ColourCode(random, r));
            }
            if (Chance(random, r.icePercent)) pieces += R"x(<c name="Ice" type="1"/>)x";
            slots += fmt::format(R"x(<slot position="({}, {})">{}</slot>)x", x, y, pieces);
        }
    return slots;
}

// Written out here because std::hash may differ between standard libraries, while the table needs
// the same value everywhere. The product wraps modulo 2^64, and unsigned char keeps bytes above
// 127 from being sign-extended.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Gives "SimpleChip@2,1" for a piece in a slot, "SimpleChip@-" for one without a slot and "-" for
// a handle whose piece is gone, so broken references get recorded instead of crashing the test.
std::string PieceText(const Handle<ISlotContent>& h) {
    const ISlotContent* p = h.get();
    if (!p) return "-";
    const Slot* s = p->slot.get();
    return s ? fmt::format("{}@{},{}", p->name(), s->x(), s->y()) : p->name() + "@-";
}

// Puts the numbers, flags and pieces of a solution in one line, pieces in their stored order. A
// mere reordering therefore changes the hash. This layout is itself part of the recorded data.
std::string SolutionText(const Solution& s) {
    std::string out =
        fmt::format("n{} p{} c{} at{},{} {}{}{}{}{} [", s.count, s.potential, static_cast<int>(s.color), s.x,
                    s.y, s.horizontal ? 'h' : '-', s.vertical ? 'v' : '-', s.square ? 's' : '-',
                    s.bomb ? 'B' : '-', s.bombSlot ? 'S' : '-');
    for (const auto& h : s.contents) out += PieceText(h) + " ";
    return out + "]";
}

class AnalysisTableTest : public RuleCases<std::uint64_t> {
protected:
    // The base fixture goes first, since content is used right after it. Disturb later fetches the
    // added prototype by the name PaintedBlock.
    void SetUp() override {
        RuleCases<std::uint64_t>::SetUp();
        content->LoadFile(
            R"x(<content><prototype name="PaintedBlock"><part class="TestPaintedBlock"/></prototype></content>)x",
            "analysis-test.xml");
        content->Initialize();
    }

    void BuildRandom(Random& random, const FieldRecipe& r) {
        Build(LevelText(LevelSpec()
                            .WithSize(fmt::format("({}, {})", r.shape.width, r.shape.height))
                            .WithSlots(RandomSlots(random, r))));
        swap = dynamic_cast<MatchThreeSwapRule*>(rule);
        ASSERT_NE(swap, nullptr);
        // The analysis is called directly and no session phase is run, so the state it looks at is
        // set by hand. The two switches replace whatever the level had chosen.
        session->isPlaying = true;
        swap->mode = PlayingMode::Wait;
        swap->squares = r.squares;
        swap->oneChipsSwaps = r.oneChipsSwaps;
    }

    // A new field state from the last one; later rounds pile up more unusual states.
    void Disturb(Random& random, const FieldRecipe& r, int round) {
        const std::vector<Slot*> slots = Slot::all();
        // Holes may leave no slot at all, and Range(0, 0) would have no index to give.
        if (slots.empty()) return;
        for (Slot* s : slots) {
            IChip* chip = s->chip();
            if (!chip || chip->isBeingDestroyed()) continue;
            if (IColored* c = chip->colored()) c->SetColor(static_cast<ItemColor>(ColourCode(random, r)));
            // Drawn afresh each round, so this also clears the flag on most chips that were
            // falling before.
            chip->falling = Chance(random, 4);
        }
        // One exchange for every four slots. The two indices are drawn in separate statements to
        // fix their order, and a slot drawn twice is left alone.
        for (int i = 0; i < static_cast<int>(slots.size()) / 4; ++i) {
            Slot* a = slots[static_cast<std::size_t>(random.Range(0, static_cast<int>(slots.size())))];
            Slot* b = slots[static_cast<std::size_t>(random.Range(0, static_cast<int>(slots.size())))];
            if (a != b) Slot::ExchangeChipModels(*a, *b);
        }
        for (Slot* s : slots) {
            // The round is tested first, so earlier rounds make no draw here. This is a toggle: a
            // later round can switch a slot back on.
            if (round >= 2 && Chance(random, 2)) s->isActiveSlot = !s->isActiveSlot;
            if (round >= 2 && Chance(random, 3)) {
                const Side side = Utils::straightSides[static_cast<std::size_t>(random.Range(0, 4))];
                // The neighbour's link back is cut first, because it can only be found through
                // this slot's own link. Cut links are never restored, so they pile up over the
                // rounds.
                if (Slot* n = s->nearSlot(side)) n->SetNearSlot(Utils::MirrorSide(side), nullptr);
                s->SetNearSlot(side, nullptr);
            }
            if (round >= 3 && Chance(random, 3))
                field->Add(Content::GetPrefab<ISlotContent>("PaintedBlock"), s,
                           static_cast<ItemColor>(ColourCode(random, r)));
            // Read again, as the exchanges above may have put another chip here.
            IChip* chip = s->chip();
            if (!chip || chip->isBeingDestroyed()) continue;
            if (round >= 3 && Chance(random, 2)) chip->StartDestroying();
            if (round >= 4 && Chance(random, 2)) chip->node()->Destroy();
        }
    }

    // Asks all five questions about the same field state and keeps every list in the order
    // returned. Slots without a solution are left out of the anchors.
    std::string AnalysisText() {
        std::string out = "moves:";
        for (const Move& m : swap->FindMoves())
            out += fmt::format("\n  {},{}>{},{} w{} {}", m.from.x, m.from.y, m.to.x, m.to.y, m.potencial,
                               SolutionText(m.solution));
        out += "\nanchors:";
        for (Slot* s : Slot::all()) {
            const auto solution = swap->MatchAnaliz(s);
            if (solution) out += fmt::format("\n  {},{} {}", s->x(), s->y(), SolutionText(*solution));
        }
        out += "\nsolutions:";
        for (const Solution& s : swap->FindSolutions()) out += "\n  " + SolutionText(s);
        out += fmt::format("\nany move {}, any solution {}\n", swap->IsThereAnyMoves(),
                           swap->IsThereAnySolutions());
        return out;
    }
};

// Recorded from the analysis as it walked the slots themselves: {seed, hash of every round's text}.
struct Recorded {
    std::uint64_t seed;
    std::uint64_t hash;
};
// Each entry has the form {seed, hash}, the same form a failing test prints.
constexpr Recorded kRecorded[] = {
#include "match_analysis_table.inc"
};

// The table itself supplies the test parameters, so a new entry there becomes a new case without
// any change here.
std::vector<std::uint64_t> Seeds() {
    std::vector<std::uint64_t> seeds;
    for (const Recorded& r : kRecorded) seeds.push_back(r.seed);
    return seeds;
}

}  // namespace

TEST_P(AnalysisTableTest, GivesTheRecordedMovesAndSolutions) {
    const std::uint64_t seed = GetParam();
    const FieldRecipe recipe = RecipeOf(seed);
    // One generator serves the build and all rounds, so one draw more or less anywhere shifts
    // everything after it.
    Random random(seed);
    BuildRandom(random, recipe);
    std::string text;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 0) Disturb(random, recipe, round);
        text += fmt::format("round {}\n", round) + AnalysisText();
    }
    std::uint64_t expected = 0;
    for (const Recorded& r : kRecorded)
        if (r.seed == seed) expected = r.hash;
    // One hash covers all rounds, so it cannot tell where a difference lies. The message therefore
    // prints the entry as it would now be recorded and the full text, to be compared round by
    // round.
    EXPECT_EQ(Fnv1a(text), expected) << "{" << seed << "u, " << Fnv1a(text) << "ull},\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Random, AnalysisTableTest, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the table may hold a seed only once.
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace cascade::testing
