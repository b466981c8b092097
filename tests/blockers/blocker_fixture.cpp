/*
 * Turns rows of letters into level text, builds a field from it and plays short pieces of a game
 * on that field by hand. Letter() maps a character to piece texts, BlockerRowsText() lays them out
 * as slots with goals and big objects, and BuildRows() passes the result to the base fixture,
 * which holds the prototypes below. A test then deals hits with Match() or runs a reaction with
 * React(), waits with Settle() and can read the field through Chips(). SaveAndResume() replaces
 * session, rule and field together, so piece pointers taken before it do not belong to the new
 * field.
 */
#include "blockers/blocker_fixture.h"

#include <fmt/format.h>

#include "blockers/stone_chip.h"
#include "blockers/ingredient.h"
#include "level/level_assistant.h"
#include "platform/scene/routine_host.h"

namespace cascade::testing {

namespace {

// Pieces, rules and goals in the level text are named after these prototypes, so a new letter for
// a new piece needs an entry here too. Some entries carry settings the tests count on: the
// sandwich starts at layer 4 with four child nodes as its layer objects, the bear is 2 x 3, and
// GlassGoal is a CollectionGoal aimed at Glass.
constexpr const char* kBlockerContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="SimpleBomb"><part class="SimpleBomb"/></prototype>
  <prototype name="Pearl"><part class="Pearl"/></prototype>
  <prototype name="LifeBuoyChip"><part class="LifeBuoyChip"/></prototype>
  <prototype name="StoneChip"><part class="StoneChip"/></prototype>
  <prototype name="LavaChip"><part class="LavaChip"/></prototype>
  <prototype name="IngredientChip"><part class="IngredientChip"/></prototype>
  <prototype name="IngredientHolder"><part class="IngredientHolder"/></prototype>
  <prototype name="Ice"><part class="Ice"/></prototype>
  <prototype name="LockBlock"><part class="LockBlock"/></prototype>
  <prototype name="Sandwich">
    <part class="Sandwich" layer="4"><layerObjects><item>#L1</item><item>#L2</item><item>#L3</item><item>#L4</item></layerObjects></part>
    <node name="L1"/><node name="L2"/><node name="L3"/><node name="L4"/>
  </prototype>
  <prototype name="UndeadBlocker"><part class="UndeadBlocker"/></prototype>
  <prototype name="Dirt"><part class="Dirt"/></prototype>
  <prototype name="Glass"><part class="Glass"/></prototype>
  <prototype name="River"><part class="River"/></prototype>
  <prototype name="Water"><part class="Water"/></prototype>
  <prototype name="Teleport"><part class="Teleport"/></prototype>
  <prototype name="Shell"><part class="Shell" reference="Pearl"/></prototype>
  <prototype name="GummyBear"><part class="GummyBear" size="(2, 3)"/></prototype>
  <prototype name="Wall"><part class="Wall"/></prototype>
  <prototype name="StubRule"><part class="StubRule"/></prototype>
  <prototype name="CollectionGoal"><part class="CollectionGoal"/></prototype>
  <prototype name="GlassGoal"><part class="CollectionGoal" target="Glass" toDestroyAllTargets="1"/></prototype>
  <prototype name="GummyBearGoal"><part class="GummyBearGoal"/></prototype>
  <prototype name="IngredientsGoal"><part class="IngredientsGoal"/></prototype>
  <prototype name="FloodGoal"><part class="FloodGoal" sodaChip="LifeBuoyChip"/></prototype>
</content>)x";

std::string Chip(int color) { return PieceText("SimpleChip", 0, color); }

// The colour goes into the color attribute while value stays 0. The default of -1 leaves the
// property out; 0 could not serve for that, since it is red.
std::string Layered(const std::string& name, int type, int layer, int color = -1) {
    const std::string colour = color < 0 ? "" : fmt::format(R"x(<p name="color" value="0" color="{}"/>)x", color);
    return fmt::format(R"x(<c name="{}" type="{}">{}<p name="layer" value="{}"/></c>)x", name, type, colour, layer);
}

std::string River(int direction, int color) {
    return Chip(color) + fmt::format(R"x(<c name="River" type="2"><p name="direction" value="{}"/></c>)x", direction);
}

// Keeps three results apart: text for a slot with pieces, an empty string for a slot with nothing
// in it, and nullopt for no slot. An unknown letter fails the test but the build goes on as if
// there were no slot.
std::optional<std::string> Letter(char c) {
    switch (c) {
        case 'R': return Chip(0);
        case 'G': return Chip(1);
        case 'B': return Chip(2);
        case 'Y': return Chip(3);
        case '_': return std::string{};
        case '.': return std::nullopt;
        case 's': return PieceText("StoneChip", 0);
        case 'l': return PieceText("LavaChip", 0);
        case 'i': return PieceText("IngredientChip", 0);
        case 'I': return Chip(0) + PieceText("Ice", 1);
        case 'K': return Chip(0) + Layered("LockBlock", 1, 3, 2);
        // The 2 overrides the prototype's 4, which is what leaves the sandwich with two of its
        // four objects.
        case 'W': return Layered("Sandwich", 1, 2);
        case 'U': return PieceText("UndeadBlocker", 1);
        case 'd': return Chip(0) + Layered("Dirt", 2, 1);
        case 'D': return Chip(0) + Layered("Dirt", 2, 2);
        case 'q': return Chip(0) + Layered("Glass", 2, 1);
        case 'Q': return Chip(0) + Layered("Glass", 2, 2);
        case 'S': return PieceText("SimpleBomb", 0, 0) + Layered("Glass", 2, 2);
        case 'w': return Chip(0) + PieceText("Water", 2);
        case 'h': return Chip(0) + PieceText("IngredientHolder", 2);
        case 'H': return PieceText("IngredientChip", 0) + PieceText("IngredientHolder", 2);
        // Directions run anticlockwise from the right in steps of two. Each river holds a chip of
        // another colour, so a chip that was carried off can be told by its letter.
        case '>': return River(0, 0);
        case '^': return River(2, 1);
        case '<': return River(4, 2);
        case 'v': return River(6, 3);
        case 't': return Chip(0);
        default: ADD_FAILURE() << "unknown field letter " << c; return std::nullopt;
    }
}

}  // namespace

std::string BlockerRowsText(const std::vector<std::string>& rows, const std::vector<Extra>& extras,
                            const std::string& bigObjects, const std::string& goals) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const std::string& r : rows) w = std::max(w, static_cast<int>(r.size()));
    std::string slots;
    for (int y = 0; y < h; ++y) {
        // Rows are given top first while y counts up from the bottom: with three rows, y = 0 reads
        // rows[2].
        const std::string& row = rows[static_cast<std::size_t>(h - 1 - y)];
        // Goes only to this row's own length, so a row shorter than the widest one has no slots at
        // its right end.
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            std::optional<std::string> pieces = Letter(row[static_cast<std::size_t>(x)]);
            // Extras for a cell without a slot are dropped along with it.
            if (!pieces) continue;
            // Extras follow the letter's own pieces, and several entries for one cell are added in
            // the order given.
            for (const Extra& e : extras)
                if (e.cell == int2{x, y}) *pieces += e.pieces;
            slots += SlotText(x, y, *pieces);
        }
    }
    LevelSpec spec;
    spec.type = "StubRule";
    std::string text = LevelText(spec.WithSize(fmt::format("({}, {})", w, h)).WithSlots(slots).WithGoals(goals));
    // Goes in just before the last closing level tag. If LevelText() stopped writing that tag,
    // rfind would find nothing and insert would throw.
    if (!bigObjects.empty()) text.insert(text.rfind("</Level>"), "<bigObjects>" + bigObjects + "</bigObjects>");
    return text;
}

BlockerFixture::BlockerFixture() : FieldFixture(kBlockerContent, 3, "blocker-test.xml") {}

void BlockerFixture::BuildRows(const std::vector<std::string>& rows, const std::vector<Extra>& extras,
                               const std::string& bigObjects, const std::string& goals) {
    // Chips() walks width and height, so they have to be set along with the field.
    height = static_cast<int>(rows.size());
    width = 0;
    for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()));
    Build(BlockerRowsText(rows, extras, bigObjects, goals));
}

void BlockerFixture::Match(const std::vector<int2>& cells) {
    std::vector<Slot*> slots;
    for (const int2& c : cells) slots.push_back(At(c.x, c.y));
    // The group is complete before the first slot is hit, so a piece's rule can take in cells that
    // are hit after it.
    const HitContext context(HitReason::Matching, slots);
    for (Slot* s : slots)
        if (s) s->HitAndScore(context);
}

// A frame runs before each check, so even a field at rest moves on by one. False means that
// maxFrames passed without rest, which is why callers assert on the result.
bool BlockerFixture::Settle(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        Frames(1);
        const bool destroying = !ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return p->destroying(); }).empty();
        if (!destroying && !ISlotContent::AnyGravityLocker()) return true;
    }
    return false;
}

std::optional<ReactionResult> BlockerFixture::React(Routine routine) {
    std::optional<ReactionResult> result;
    // The limit of 600 steps keeps a routine that never ends from hanging the test. A later value
    // replaces an earlier one.
    for (int i = 0; i < 600 && routine.Step(scene.time()); ++i) {
        if (auto value = routine.TakeValue<ReactionResult>()) result = value;
        Frames(1);
    }
    return result;
}

Part& BlockerFixture::Host() { return *scene.CreateNode("TestHost")->AddPart<RoutineHost>(); }

void BlockerFixture::SaveAndResume() {
    // A clone is added to the world's levels, so the entry does not hang on the session that is
    // about to be replaced.
    world.levels().designs.push_back(std::make_shared<LevelDesign>(session->design().Clone()));
    // The save text is written while the field still stands; only then is the field removed, with
    // a frame to go before the new one is built.
    const std::string text = session->ToXml();
    field->RemoveField();
    Frames(1);
    std::shared_ptr<SessionInfo> resumed = SessionInfo::FromXml(text);
    ASSERT_NE(resumed, nullptr);
    // Session and rule are kept both as global currents and as members of the fixture. All four
    // have to point at the resumed session before CreateField() runs, or the new field and later
    // checks would mix old and new state.
    SessionInfo::SetCurrent(resumed);
    LevelRule::SetCurrent(resumed->rule.get());
    session = resumed;
    rule = resumed->rule.get();
    ASSERT_TRUE(RunFramesToEnd(Host(), field->CreateField()));
}

std::vector<std::string> BlockerFixture::Chips() const {
    std::vector<std::string> rows;
    // Goes from the top row down, so the result can be compared with rows written as for
    // BuildRows().
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const Slot* s = At(x, y);
            const IChip* c = s ? s->chip() : nullptr;
            char letter = !s ? '.' : 'x';
            // A chip that is being destroyed counts as gone and reads 'x', like an empty slot.
            if (c && !c->destroying()) {
                // The first cast that fits decides the letter, and the colour is asked only after
                // all three. The colour number is clamped to 0..5, so a value outside that range
                // reads as 'R' or 'O' and does not run off the string.
                if (dynamic_cast<const LavaChip*>(c)) letter = 'l';
                else if (dynamic_cast<const StoneChip*>(c)) letter = 's';
                else if (dynamic_cast<const IngredientChip*>(c)) letter = 'i';
                else if (const IColored* colored = c->colored()) letter = "RGBYPO"[std::min(5, std::max(0, static_cast<int>(colored->color())))];
                else letter = '*';
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace cascade::testing
