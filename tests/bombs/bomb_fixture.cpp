/*
 * Builds a bomb field from rows of letters, lets it run and reads it back as rows. BuildRows keeps
 * the field's size and passes the level text from BombRowsText to the base fixture; that text gets
 * its pieces letter by letter, under prototype names that the content string has to define. A test
 * then hits or swaps something, calls Settle to let the blasts finish and compares Cleared with
 * the rows it expects. Cleared depends on the size kept by BuildRows, so a field must be built
 * first.
 */
#include "bombs/bomb_fixture.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/scene/routine_host.h"
#include "support/stub_rule.h"

namespace cascade::testing {

namespace {

// The raw string needs its own delimiter, because values such as speed="(4,4)" contain the two
// characters that would end a plain one. Names here are looked up by the letters, by the mix table
// and by the rule argument of BuildRows, so a renamed prototype has to change in all those places.
// The order of the bombMixes rows matters too, since the first row for a pair is the one used.
constexpr const char* kBombContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Dirt"><part class="TestDirt"/></prototype>
  <prototype name="Strike"><part class="NodeEffect" speed="(4,4)"/></prototype>
  <prototype name="SimpleBomb"><part class="SimpleBomb"/></prototype>
  <prototype name="GrayBomb"><part class="GrayBomb"/></prototype>
  <prototype name="RightBomb"><part class="CrossBomb" right="1" offset="1"/></prototype>
  <prototype name="DiagonalBomb"><part class="CrossBomb" topRight="1" offset="1"/></prototype>
  <prototype name="OutwardBomb"><part class="CrossBomb" left="1" bottomLeft="1" bottom="1"/></prototype>
  <prototype name="RocketChip"><part class="RocketChip" mixingNodeEffect="Strike"/></prototype>
  <prototype name="NodeBomb"><part class="NodeBomb" rocketEffect="Strike"/></prototype>
  <prototype name="ColoredNodeBomb"><part class="ColoredNodeBomb" rocketEffect="Strike"/></prototype>
  <prototype name="NodeGrayBomb"><part class="NodeGrayBomb" rocketEffect="Strike"/></prototype>
  <prototype name="Dynamite"><part class="Dynamite"/></prototype>
  <prototype name="LifeBuoyChip"><part class="LifeBuoyChip"/></prototype>
  <prototype name="Pearl"><part class="Pearl"/></prototype>
  <prototype name="StubRule"><part class="StubRule"/></prototype>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule" hint_delay="0"/></prototype>
  <prototype name="Lines">
    <part class="LineExplosionEffect"/>
    <part class="ParticleSystem" duration="0.1" startLifetime="0.1"/>
    <node name="Effector" active="0">
      <part class="ParticleEffect"/>
      <part class="ParticleSystem" duration="0.1" startLifetime="0.1"/>
      <node name="Line"><part class="Sprite" picture="white" size="1,0.2"/><part class="ItemColorTint"/></node>
    </node>
  </prototype>
  <prototype name="BigMix"><part class="BigExplosionMix"/></prototype>
  <prototype name="RowsMix"><part class="CrossExplosionMix" left="1" right="1" offset="1" mixEffect="Lines"/></prototype>
  <prototype name="LogicMix"><part class="IMixableChipMix"/></prototype>
  <prototype name="MixRule">
    <part class="MatchThreeSwapRule" hint_delay="0">
      <bombMixes>
        <item firstBomb="SimpleBomb" secondBomb="SimpleBomb" mix="BigMix"/>
        <item firstBomb="RightBomb" secondBomb="SimpleBomb" mix="RowsMix"/>
        <item firstBomb="RocketChip" secondBomb="NodeBomb" mix="LogicMix"/>
        <item firstBomb="NodeBomb" secondBomb="RocketChip" mix="BigMix"/>
        <item firstBomb="RocketChip" secondBomb="SimpleBomb" mix="LogicMix"/>
        <item firstBomb="Pearl" secondBomb="SimpleBomb" mix="LogicMix"/>
      </bombMixes>
    </part>
  </prototype>
  <prototype name="ColorCollectionGoal"><part class="ColorCollectionGoal"/></prototype>
</content>)x";

// A piece with a colour number, where 0 is red, 1 green, 2 blue and 3 yellow.
std::string Piece(const std::string& name, int color) { return PieceText(name, 0, color); }

// Writes the piece's text by hand, because the dynamite needs its colour and its counter as two
// separate parameters of one piece.
std::string LayeredPiece(const std::string& name, int color, int layer) {
    return fmt::format(R"x(<c name="{}" type="0"><p name="color" value="0" color="{}"/><p name="layer" value="{}"/></c>)x",
                       name, color, layer);
}

// The pieces of one letter's slot; absent for no slot.
std::optional<std::string> LetterPieces(char c) {
    switch (c) {
        case 'R': return Piece("SimpleChip", 0);
        case 'G': return Piece("SimpleChip", 1);
        case 'B': return Piece("SimpleChip", 2);
        case 'Y': return Piece("SimpleChip", 3);
        // An empty string still counts as a value, so the slot is made and simply gets no pieces.
        // Returning nullopt instead would turn it into a hole.
        case '_': return std::string{};
        case 'S': return Piece("SimpleBomb", 0);
        case 'g': return PieceText("GrayBomb", 0);
        case '>': return Piece("RightBomb", 0);
        case '/': return Piece("DiagonalBomb", 0);
        case 'o': return Piece("OutwardBomb", 0);
        case 'k': return Piece("RocketChip", 0);
        case 'n': return PieceText("NodeBomb", 0);
        case 'N': return Piece("ColoredNodeBomb", 2);
        case 'q': return Piece("NodeGrayBomb", 1);
        case 'D': return LayeredPiece("Dynamite", 0, 1);
        case 'P': return PieceText("Pearl", 0);
        case 'L': return Piece("LifeBuoyChip", 3);
        // Pieces sharing a slot are joined into one string. The 2 given to the dirt makes three
        // layers.
        case 'd': return Piece("SimpleChip", 0) + PieceText("Dirt", 2);
        case 'T': return Piece("SimpleBomb", 0) + PieceText("Dirt", 2);
        case 't': return PieceText("GrayBomb", 0) + PieceText("Dirt", 2);
        case '.': return std::nullopt;
        // The failure is recorded without stopping the test, and the cell is then built as a hole.
        default: ADD_FAILURE() << "unknown field letter " << c; return std::nullopt;
    }
}

}  // namespace

std::string BombRowsText(const std::vector<std::string>& rows, const std::string& goals, const std::string& rule) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    // The longest row sets the width; a shorter row leaves holes at its right end.
    for (const std::string& r : rows) w = std::max(w, static_cast<int>(r.size()));
    std::string slots;
    for (int y = 0; y < h; ++y) {
        // Rows are written from the top, but y counts from the bottom. With three rows, y = 0
        // reads rows[2] and y = 2 reads rows[0].
        const std::string& row = rows[static_cast<std::size_t>(h - 1 - y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (const auto pieces = LetterPieces(row[static_cast<std::size_t>(x)])) slots += SlotText(x, y, *pieces);
    }
    LevelSpec spec;
    spec.type = rule;
    return LevelText(spec.WithSize(fmt::format("({}, {})", w, h)).WithSlots(slots).WithGoals(goals));
}

BombFixture::BombFixture() : FieldFixture(kBombContent, 5, "bomb-test.xml") {}

// Width and height are kept for Cleared, and must follow the same longest-row rule as
// BombRowsText.
void BombFixture::BuildRows(const std::vector<std::string>& rows, const std::string& goals, const std::string& rule) {
    height = static_cast<int>(rows.size());
    width = 0;
    for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()));
    Build(BombRowsText(rows, goals, rule));
}

Part& BombFixture::Host() {
    // A new node is made on each call, so two calls give two separate hosts.
    Node* node = scene.CreateNode("TestHost");
    return *node->AddPart<RoutineHost>();
}

// A frame is run before the first check, so a hit made just before the call can get going. At 60
// frames a second the default limit is 15 seconds.
bool BombFixture::Settle(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        Frames(1);
        const bool destroying = !ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return p->destroying(); }).empty();
        // Both conditions are needed: a mix waiting between two rings holds gravity even when no
        // piece is being destroyed at that moment.
        if (!destroying && !ISlotContent::AnyGravityLocker()) return true;
    }
    return false;
}

std::vector<std::string> BombFixture::Cleared() const {
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const Slot* s = At(x, y);
            // Only the chip counts. A slot built empty also reads as 'x', and so does one whose
            // chip is gone but whose dirt remains.
            row += !s ? '.' : (s->chip() ? 'o' : 'x');
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace cascade::testing
