// The draw list, headless: order by layer, order and place in the tree; batching by shader and
// texture; what is skipped; sprite geometry; and a real 9x9 level in a handful of calls.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "field/slot.h"
#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_parts.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade::testing {
namespace {

using render::DrawList;
using render::Shader;

// Packs three identical white 8x8 pictures into one atlas. Since "a", "b" and "c" share a texture
// and differ only in their atlas region, whether two sprites merge depends on draw order, shader
// and clip, not on the picture.
render::Atlas SmallAtlas() {
    std::vector<render::AtlasPicture> pictures;
    for (const char* name : {"a", "b", "c"})
        pictures.push_back({name, render::Image(8, 8, {255, 255, 255, 255})});
    return render::PackAtlas(std::move(pictures));
}

// Creates a node of its own for each sprite, named after its picture. Sprites equal in layer and
// order fall back to their place in the tree, so the order of the AddSprite calls is part of what
// a test sets up.
Sprite* AddSprite(Scene& scene, const char* picture, int layer, int order, Vector3 at = {}) {
    Node* node = scene.CreateNode(picture);
    node->SetPosition(at);
    auto* sprite = node->AddPart<Sprite>();
    sprite->picture = picture;
    sprite->sortingLayerID = layer;
    sprite->sortingOrder = order;
    return sprite;
}

class DrawListTest : public ::testing::Test {
protected:
    // Uses a new builder and a new list on each call, so no clip set on another builder carries
    // over. A test that needs a clip makes its own builder.
    DrawList Build() {
        DrawList list;
        render::DrawListBuilder(atlas).Build(scene, view, list);
        return list;
    }
    Scene scene;
    render::Atlas atlas = SmallAtlas();
    // Sprites near the origin fall inside this view, while the skip test relies on x = 20 lying
    // outside it. The 500 by 1000 pixels are also the space the clip rectangle below is given in.
    render::CameraView view{{0.0f, 0.0f}, 5.0f, {500.0f, 1000.0f}};
};

// The parts are created out of drawing order on purpose: the first sprite made sits on layer 2 and
// the last on layer 0. Only sorting by layer and then order gives the sequence expected below.
TEST_F(DrawListTest, SortsByLayerThenOrderThenTreeAndMergesNeighboursOfOneTexture) {
    AddSprite(scene, "a", 2, 0);
    AddSprite(scene, "b", 0, 0);
    AddSprite(scene, "c", 2, 0);
    auto* text = scene.CreateNode("Text")->AddPart<WorldText>();
    text->text = "12";
    text->sortingLayerID = 1;
    auto* second = scene.CreateNode("Second")->AddPart<WorldText>();
    second->text = "moves";
    second->sortingLayerID = 1;
    // With order 1 this text comes after the two sprites of layer 2, which have order 0. They
    // separate it from the texts of layer 1, so it cannot join their call.
    auto* apart = scene.CreateNode("Apart")->AddPart<WorldText>();
    apart->text = "3";
    apart->sortingLayerID = 2;
    apart->sortingOrder = 1;
    Node* meshNode = scene.CreateNode("Surface");
    auto* filter = meshNode->AddPart<MeshFilter>();
    filter->mesh = std::make_shared<Mesh>();
    filter->mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    filter->mesh->triangles = {0, 1, 2};
    auto* renderer = meshNode->AddPart<MeshRenderer>();
    renderer->material = std::make_shared<Material>(Material{render::kSurfaceMaterial, ""});
    // Order 5 puts the surface between "b" of order 0 and the last "a" of order 9. Without it
    // those two sprites would be neighbours of one texture and merge into a single call of 12
    // indices.
    renderer->sortingOrder = 5;
    AddSprite(scene, "a", 0, 9);

    const DrawList list = Build();
    struct Expected {
        Shader shader;
        // A sprite is a quad of two triangles, so it adds 6 indices and two merged sprites make
        // 12. Text calls carry no indices and are measured by their text count instead.
        std::uint32_t indices;
        int layer, order;
        int texts = 0;
    };
    const std::vector<Expected> expected = {
        {Shader::Atlas, 6, 0, 0},    // "b"
        {Shader::Surface, 3, 0, 5},  // the mesh, a different shader
        {Shader::Atlas, 6, 0, 9},    // "a" of order 9
        {Shader::Text, 0, 1, 0, 2},  // the two neighbouring texts in one call
        {Shader::Atlas, 12, 2, 0},   // "a" and "c" merged
        {Shader::Text, 0, 2, 1, 1},  // a text after pictures starts a call of its own
    };
    ASSERT_EQ(list.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.calls[i].shader, expected[i].shader);
        EXPECT_EQ(list.calls[i].indexCount, expected[i].indices);
        EXPECT_EQ(list.calls[i].layer, expected[i].layer);
        EXPECT_EQ(list.calls[i].order, expected[i].order);
        EXPECT_EQ(list.calls[i].textCount, expected[i].texts);
    }
    ASSERT_EQ(list.texts.size(), 3u);
    EXPECT_EQ(list.texts[0].text, "12");
    EXPECT_EQ(list.texts[1].text, "moves");
    // A call's text field is the position of its first entry in list.texts. Call 3 covers entries
    // 0 and 1, so call 5 starts at 2.
    EXPECT_EQ(list.calls[3].text, 0);
    EXPECT_EQ(list.calls[5].text, 2);
    // Calls cover the index list end to end.
    std::uint32_t next = 0;
    // Text calls move the running total by nothing but must still carry it as their firstIndex.
    // Here the calls start at 0, 6, 9, 15, 15 and 27, and the total ends at 27.
    for (const auto& call : list.calls) {
        EXPECT_EQ(call.firstIndex, next);
        next += call.indexCount;
    }
    EXPECT_EQ(next, list.indices.size());
}

TEST_F(DrawListTest, AClippedSubtreeCutsItsLowerLayersOnlyAndSplitsCallsByClip) {
    Node* field = scene.CreateNode("Field");
    // Builds the sprite at the scene's root and then moves it under the field, because the clip is
    // chosen by subtree. The sprite "b" added directly below stays outside and must remain uncut.
    const auto under = [&](const char* picture, int layer, int order) {
        Sprite* sprite = AddSprite(scene, picture, layer, order);
        sprite->node()->SetParent(field);
        return sprite;
    };
    under("a", 0, 0);
    AddSprite(scene, "b", 0, 1);  // outside the subtree
    under("c", 0, 2);
    under("a", 2, 0);
    under("b", 3, 0);  // above the clipped layers (a piece flying off)
    auto* label = scene.CreateNode("Label")->AddPart<WorldText>();
    label->node()->SetParent(field);
    label->text = "1";
    label->sortingLayerID = 2;
    label->sortingOrder = 1;
    // A band across the full 500 pixel width, from row 300 to row 700.
    const render::ClipRect window{true, 0, 300, 500, 400};

    render::DrawListBuilder builder(atlas);
    // The last argument is the highest layer that is cut: sprites of the field on layers 0 and 2
    // get the clip, the one on layer 3 does not.
    builder.ClipSubtree(field, window, 2);
    DrawList list;
    builder.Build(scene, view, list);
    struct Expected {
        std::uint32_t indices;
        bool clipped;
        int texts = 0;
    };
    // On layer 0 the unclipped "b" of order 1 lies between two clipped sprites, so they cannot
    // merge without changing the drawing order. Nothing lies between "c" on layer 0 and "a" on
    // layer 2, so those two merge across layers.
    const std::vector<Expected> expected = {
        {6, true},     // "a" under the field
        {6, false},    // "b" outside it: a call of its own
        {12, true},    // "c" and the chip of layer 2 share the clipped call
        {0, true, 1},  // the label, clipped too
        {6, false},    // layer 3 is not cut
    };
    ASSERT_EQ(list.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.calls[i].indexCount, expected[i].indices);
        EXPECT_EQ(list.calls[i].clip, expected[i].clipped ? window : render::ClipRect{});
        EXPECT_EQ(list.calls[i].textCount, expected[i].texts);
    }

    // A disabled clip draws the subtree everywhere again: pictures of one texture merge as before.
    builder.ClipSubtree(field, render::ClipRect{}, 2);
    // The list still holds the five calls from before and is not cleared here, so the count below
    // also requires Build to start it afresh.
    builder.Build(scene, view, list);
    for (const render::DrawCall& call : list.calls) EXPECT_FALSE(call.clip.enabled);
    // The four sprites of layers 0 and 2 make one call, the label a second, and the sprite of
    // layer 3 a third, because the label is drawn before it.
    EXPECT_EQ(list.calls.size(), 3u);
}

TEST_F(DrawListTest, SkipsInactiveDisabledTransparentUnknownAndOffScreenSprites) {
    AddSprite(scene, "a", 0, 0)->node()->SetActive(false);
    AddSprite(scene, "a", 0, 0)->SetEnabled(false);
    AddSprite(scene, "a", 0, 0)->color.a = 0.0f;
    AddSprite(scene, "missing", 0, 0);
    AddSprite(scene, "a", 0, 0, {20.0f, 0.0f, 0.0f});
    Sprite* parent = AddSprite(scene, "b", 0, 0);
    parent->node()->SetActive(false);
    // The child is active and enabled itself and its picture exists, so only its parent's inactive
    // state can keep it out of the list.
    parent->node()->AddChild("child")->AddPart<Sprite>()->picture = "a";

    const DrawList list = Build();
    EXPECT_TRUE(list.calls.empty());
    EXPECT_TRUE(list.vertices.empty());
    // Only the name "missing" is absent from the atlas. The sprites skipped for other reasons must
    // not add to this count.
    EXPECT_EQ(list.missingPictures, 1);
}

// Size 2 by 1 under a scale of 2 gives a quad of 4 by 2 centred on (1, 2), so x runs from -1 to 3
// and y from 1 to 3.
TEST_F(DrawListTest, PlacesASpriteThroughItsNodeWithTheAtlasCornersAndPremultipliedTint) {
    Sprite* sprite = AddSprite(scene, "a", 0, 0, {1.0f, 2.0f, 0.0f});
    sprite->size = {2.0f, 1.0f};
    sprite->color = {1.0f, 0.5f, 0.0f, 0.5f};
    sprite->node()->SetLocalScale({2.0f, 2.0f, 1.0f});

    const DrawList list = Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    const render::AtlasRegion& region = atlas.Get("a");
    // Vertex 0 is the bottom left corner and vertex 2 the top right. These opposite corners fix
    // the whole upright rectangle and its atlas region.
    const auto& bl = list.vertices[0];
    const auto& tr = list.vertices[2];
    EXPECT_FLOAT_EQ(bl.x, -1.0f);
    EXPECT_FLOAT_EQ(bl.y, 1.0f);
    EXPECT_FLOAT_EQ(tr.x, 3.0f);
    EXPECT_FLOAT_EQ(tr.y, 3.0f);
    // The picture's bottom row is at v1: v grows downward in the atlas.
    EXPECT_FLOAT_EQ(bl.u, region.u0);
    EXPECT_FLOAT_EQ(bl.v, region.v1);
    EXPECT_FLOAT_EQ(tr.u, region.u1);
    EXPECT_FLOAT_EQ(tr.v, region.v0);
    // The bytes run alpha, blue, green, red from the highest down. Green is 0.5 times alpha 0.5,
    // which is 0.25 or 0x40; red is 1.0 times 0.5, or 0x80.
    EXPECT_EQ(bl.color, 0x80004080u) << "r 0.5, g 0.25, b 0, a 0.5 after premultiplying";
}

TEST(DrawListLevel, ANineByNineLevelDrawsItsFieldInAHandfulOfCalls) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, 6);
    ASSERT_TRUE(start.session) << start.error;
    FixedClock clock;
    ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
    world.scene().RunFrames(30, clock);

    DrawList list;
    view.BuildDrawList(list);
    int fieldCalls = 0, textCalls = 0;
    // The conditional yields the counter itself, so each call adds one to either the text count or
    // the field count.
    for (const auto& call : list.calls) (call.shader == Shader::Text ? textCalls : fieldCalls) += 1;
    EXPECT_LE(fieldCalls, 3) << "surface, then chips with walls, markers and the frame's icons";
    EXPECT_EQ(textCalls, 1) << "every text of the frame in one call";
    EXPECT_GE(list.texts.size(), 6u);
    EXPECT_LE(list.drawCalls(), 4u);
    EXPECT_EQ(list.missingPictures, 0);
    int chips = 0;
    for (const Slot* slot : Slot::all()) chips += slot->chip() != nullptr;
    // A lower bound of one quad per chip plus one for each of the 81 cells. It keeps the small
    // call count above from being met by a list that left the field out.
    EXPECT_GE(list.vertices.size(), static_cast<std::size_t>(4 * chips + 4 * 81));
}

}  // namespace
}  // namespace cascade::testing
