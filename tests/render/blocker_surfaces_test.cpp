// The blocker surfaces as a view draws them: one continuous rimmed surface per look, rebuilt when its
// cells change; teleport pairs marked at both ends; a deep level's rows above its window left undrawn.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/toolkit/rect_transform.h"

#include "art/art_atlas.h"
#include "art/surface_art.h"
#include "blockers/ice.h"
#include "blockers/teleport.h"
#include "content/hit_context.h"
#include "field/slot.h"
#include "field/slot_renderer.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "view/blocker_surfaces.h"
#include "view/draw_layers.h"
#include "view/field_view.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade::testing {
namespace {

using art::SurfaceLook;
using art::SurfacePiece;

// The atlas is built on first use and then shared, since every view and mesh check here needs the
// same one. The reference stays valid for the whole run.
const render::Atlas& TheAtlas() {
    static const render::Atlas atlas = art::BuildAtlas();
    return atlas;
}

// A rim piece of the mesh: which picture it shows and its bounds in slot widths.
struct Piece {
    std::string name;
    float x0, y0, x1, y1;
};

// Reads the mesh back as named rectangles. Every six indices are taken as one quad, the quad's
// second corner identifies its picture, and dividing by the slot spacing turns its bounds into
// slot widths, so that cell (1, 0) spans 1 to 2 in x.
std::vector<Piece> PiecesOf(const Mesh& mesh, SurfaceLook look, float s) {
    std::vector<Piece> pieces;
    for (std::size_t t = 0; t + 5 < mesh.triangles.size(); t += 6) {
        const std::uint32_t bl = mesh.triangles[t + 1];
        const Vector2 uv = mesh.uv1.at(bl);
        std::string name = "fill";
        for (std::size_t p = 1; p < art::kSurfacePieces; ++p) {
            const auto piece = static_cast<SurfacePiece>(p);
            const Rect r = PictureRect(TheAtlas(), art::SurfacePictureName(look, piece));
            // A negative x in uv1 marks a point of the surface itself, which keeps the name
            // "fill". Otherwise the point has to coincide with the origin of a piece's picture in
            // the atlas.
            if (uv.x >= 0 && std::abs(uv.x - r.x) < 1e-6f && std::abs(uv.y - r.y) < 1e-6f)
                name = std::string(art::SurfacePictureName(look, piece));
        }
        // The bounds start inside out, so the first corner sets all four of them.
        Piece q{name, 1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t k = 0; k < 6; ++k) {
            const Vector3 v = mesh.vertices.at(mesh.triangles[t + k]) / s;
            q.x0 = std::min(q.x0, v.x), q.y0 = std::min(q.y0, v.y);
            q.x1 = std::max(q.x1, v.x), q.y1 = std::max(q.y1, v.y);
        }
        pieces.push_back(q);
    }
    return pieces;
}

TEST(BlockerSurfaces, AnLShapedGroupIsOneRimmedSurfaceWithItsCorners) {
    GameWorld world(GameWorld::Options{}.WithSeed(1));
    SlotRenderer* surface = world.scene().CreateNode("Ice")->AddPart<SlotRenderer>();
    DressBlockerSurface(*surface, TheAtlas(), SurfaceLook::Ice);
    //  X .
    //  X X    the open cell (1, 1) makes one concave corner
    surface->Rebuild({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(surface->mesh);
    // PiecesOf recognises pieces by their place in the atlas, so the mesh has to be pointed at it
    // first.
    PointAtAtlas(*surface->mesh, TheAtlas(), SurfaceLook::Ice);
    const std::vector<Piece> pieces = PiecesOf(*surface->mesh, SurfaceLook::Ice, SlotSpacing());

    const auto count = [&](std::string_view name) {
        return std::count_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.name == name; });
    };
    const auto name = [](SurfacePiece p) { return art::SurfacePictureName(SurfaceLook::Ice, p); };
    EXPECT_EQ(count("fill"), 3) << "one face per cell, sharing their corners";
    // Five convex corners: two at the bottom, one at the end of each arm's top or right, one top left.
    EXPECT_EQ(count(name(SurfacePiece::oBL)), 1);
    EXPECT_EQ(count(name(SurfacePiece::oBR)), 1);
    EXPECT_EQ(count(name(SurfacePiece::oTL)), 1);
    // The two top right corners belong to the ends of the arms, the cells (1, 0) and (0, 1).
    EXPECT_EQ(count(name(SurfacePiece::oTR)), 2);
    // This corner lies in cell (0, 0), whose neighbours to the right and above are filled while
    // the one diagonally between them is open.
    EXPECT_EQ(count(name(SurfacePiece::iTR)), 1) << "the one concave corner";
    EXPECT_EQ(count(name(SurfacePiece::iTL)) + count(name(SurfacePiece::iBL)) + count(name(SurfacePiece::iBR)), 0);
    for (const Piece& p : pieces) {
        // Everything lies inside the three cells: nothing spills into the open one or beyond.
        EXPECT_GE(p.x0, -1e-4f) << p.name;
        EXPECT_GE(p.y0, -1e-4f) << p.name;
        EXPECT_LE(p.x1, 2.0f + 1e-4f) << p.name;
        EXPECT_LE(p.y1, 2.0f + 1e-4f) << p.name;
        // A piece reaches into the open cell only when it passes 1 in both directions; passing it
        // in one alone is just one of the arms.
        EXPECT_FALSE(p.x1 > 1.0f + 1e-4f && p.y1 > 1.0f + 1e-4f) << p.name << " reaches into the open cell";
        if (p.name == name(SurfacePiece::iTR)) {
            EXPECT_NEAR(p.x1, 1.0f - 0.02f, 1e-3f) << "the concave corner's piece ends at the rim's edge";
            EXPECT_NEAR(p.y1, 1.0f - 0.02f, 1e-3f);
        }
    }
    // The surface's own points read the fill picture, not cell coordinates.
    const Rect fill = PictureRect(TheAtlas(), name(SurfacePiece::Fill));
    // Only the points marked by a negative uv1.x belong to the surface itself. Rim points are
    // skipped, as they show other pictures.
    for (std::size_t i = 0; i < surface->mesh->uv0.size(); ++i)
        if (surface->mesh->uv1[i].x < 0) {
            EXPECT_GE(surface->mesh->uv0[i].x, fill.x);
            EXPECT_LE(surface->mesh->uv0[i].x, fill.x + fill.width);
        }
}

// A level brought to the point where the player may move, with its first draw list built. The
// world is declared before the view because members are created in that order and the view is
// built on the world. The constructor can only use EXPECT, since a fatal assertion needs a
// function returning void, so each test asserts the session before going on.
struct Playing {
    explicit Playing(int level) : world(GameWorld::Options{}.WithSeed(3)), view(world, TheAtlas(), {540.0f, 960.0f}) {
        start = StartLevel(world, level);
        EXPECT_TRUE(start.session) << start.error;
        if (start.session) {
            EXPECT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
        }
        view.BuildDrawList(list);
    }
    GameWorld world;
    GameView view;
    LevelStart start;
    FixedClock clock;
    render::DrawList list;
};

TEST(BlockerSurfaces, TheIceSurfaceShrinksWhenAnIceBreaksAndOnlyThen) {
    Playing game(21);
    ASSERT_TRUE(game.start.session);
    BlockerSurfaces* surfaces = game.view.surfaces();
    ASSERT_NE(surfaces, nullptr);
    const std::vector<int2> before = BlockerSurfaces::CellsOf(SurfaceLook::Ice, VisibleTopRow());
    // Two cells are the least that will do: after one breaks, a surface must still be left to
    // inspect.
    ASSERT_GE(before.size(), 2u) << "level 21 starts with ice";
    // The count so far depends on how the level started, so the test compares against it and not
    // against a fixed number.
    const int built = surfaces->rebuilds(SurfaceLook::Ice);
    game.world.scene().RunFrames(10, game.clock);
    EXPECT_EQ(surfaces->rebuilds(SurfaceLook::Ice), built) << "no rebuild while nothing changes";

    Slot* iced = Slot::HasSlot(before.front());
    ASSERT_NE(iced, nullptr);
    // A hit that did nothing would make the checks below meaningless, so it has to report a result
    // above zero first.
    ASSERT_GT(iced->Hit(HitContext()), 0);
    game.world.scene().RunFrames(2, game.clock);
    const SlotRenderer* ice = surfaces->surface(SurfaceLook::Ice);
    ASSERT_NE(ice, nullptr);
    // Two frames ran after the hit but only one rebuild is allowed: the change triggers it, not
    // the passing of frames.
    EXPECT_EQ(surfaces->rebuilds(SurfaceLook::Ice), built + 1);
    EXPECT_EQ(ice->slots.size(), before.size() - 1);
    EXPECT_EQ(std::count(ice->slots.begin(), ice->slots.end(), before.front()), 0) << "the broken cell left the surface";
}

TEST(BlockerSurfaces, ATeleportPairIsNumberedAtBothEnds) {
    Playing game(27);
    ASSERT_TRUE(game.start.session);
    const Teleport* teleport = nullptr;
    for (const Slot* slot : Slot::all())
        if (const Teleport* t = slot->GetModifier<Teleport>(); t && t->target) teleport = t;
    ASSERT_NE(teleport, nullptr) << "level 27 has a teleport";
    const Vector2 entrance = teleport->slot->node()->position().xy();
    const Vector2 exit = teleport->target->node()->position().xy();
    const float s = SlotSpacing();
    // A label belongs to a slot when it lies less than half a slot from its centre in both
    // directions, which rules out a number in a neighbouring cell.
    const auto numberedNear = [&](Vector2 at) {
        return std::any_of(game.list.texts.begin(), game.list.texts.end(), [&](const render::DrawText& text) {
            return text.text == "1" && std::abs(text.position.x - at.x) < 0.5f * s && std::abs(text.position.y - at.y) < 0.5f * s;
        });
    };
    EXPECT_TRUE(numberedNear(entrance)) << "the entrance carries the pair's number";
    EXPECT_TRUE(numberedNear(exit)) << "and so does the exit";
}

TEST(BlockerSurfaces, ADeepLevelDrawsNothingOfTheRowsAboveItsWindow) {
    Playing game(32);
    ASSERT_TRUE(game.start.session);
    // Put the window in the middle of the deep field, with four rows above it.
    const int deepTop = [] {
        int top = 0;
        for (const Slot* slot : Slot::all()) top = std::max(top, slot->position.y);
        return top;
    }();
    // The window is 8 rows high and starts 11 below the top row, so it covers deepTop - 11 to
    // deepTop - 4 and leaves the rows deepTop - 3 to deepTop hidden.
    game.start.session->SetActiveArea(area(int2{0, deepTop - 11}, int2{8, 8}));
    game.world.scene().RunFrames(1, game.clock);
    game.view.BuildDrawList(game.list);
    // Only the field is looked at: the top bar, drawn over it, is put away once it follows the session.
    if (UiCanvas* bar = game.view.canvas()) bar->node()->SetActive(false);
    // The list still holds the drawing with the bar in it, so it is emptied and built again now
    // that the bar is off.
    game.list.Clear();
    game.view.BuildDrawList(game.list);
    const int top = VisibleTopRow();
    ASSERT_LT(top, deepTop);
    const Slot* any = Slot::all().front();
    const float s = SlotSpacing();
    // This is the upper border of the top visible row, measured from any slot at hand: the rows
    // between them plus half a slot. From a slot in row 3 with row 7 on top, it is 4.5 spacings
    // up.
    const float edge = any->node()->position().y + (static_cast<float>(top - any->position.y) + 0.5f) * s;
    int seen = 0;
    for (const render::DrawCall& call : game.list.calls) {
        if (call.layer >= layers::kInterface || call.shader == render::Shader::Text) continue;
        // A triangle wholly above the edge is a piece of a hidden row (the window's veil hangs from the
        // edge itself, so it is not).
        for (std::uint32_t k = 0; k + 2 < call.indexCount; k += 3) {
            // The lowest corner decides: a triangle that begins below the border and reaches over
            // it is accepted, and only one lying entirely above can fail.
            float lowest = 1e9f;
            bool visible = false;
            for (std::uint32_t j = 0; j < 3; ++j) {
                const render::DrawVertex& v = game.list.vertices[game.list.indices[call.firstIndex + k + j]];
                lowest = std::min(lowest, v.y);
                // The top byte of the colour is its alpha. A triangle with all three corners at
                // zero cannot be seen, so hidden rows may be drawn fully faded and still pass.
                visible = visible || (v.color >> 24) != 0;
            }
            if (!visible) continue;
            ++seen;
            EXPECT_LE(lowest, edge + 0.5f * s) << "a piece of the field shows above the window";
        }
    }
    // Without this the test would also pass on an empty list.
    EXPECT_GT(seen, 0);
    // The colours faded for the frame are given back afterwards.
    const auto tints = [] {
        std::vector<Color> colors;
        // A lambda cannot name itself, so it is handed itself as the first argument in order to
        // walk down the child nodes.
        const auto visit = [&](auto&& self, const Node& node) -> void {
            for (const auto& part : node.parts())
                if (const auto* sprite = dynamic_cast<const Sprite*>(part.get())) colors.push_back(sprite->color);
            for (const auto& child : node.children()) self(self, *child);
        };
        for (const Slot* slot : Slot::all()) visit(visit, *slot->node());
        return colors;
    };
    // Both lists are gathered in the same order over slots and nodes, so comparing them checks
    // each sprite against its own earlier colour.
    const std::vector<Color> before = tints();
    game.view.BuildDrawList(game.list);
    EXPECT_EQ(tints(), before);
}

}  // namespace
}  // namespace cascade::testing
