// DrawList: one frame's drawing as plain data, built from the scene without any back end: vertices in
// world units, triangles, and the draw calls that cover them in drawing order. Sprites, meshes,
// particle emitters, trails and texts are sorted by sorting layer, then order, then their place in the
// scene tree; neighbours in
// that order that share a shader and a texture are merged into one call, so a field of many chips
// costs a handful of calls; neighbouring texts share one call too (the back end keeps every laid-out
// text in one texture). Tests read it headless; the GLES back end draws it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/scene/handle.h"

namespace cascade {
class Scene;
class Node;
}  // namespace cascade

namespace cascade::render {

// How a call's triangles are shaded. Surface: the slot surface material, whose surface points
// (uv1.x < 0) tile the field cell pictures in a checkerboard by uv0 and whose pieces read the atlas at uv1.
enum class Shader : std::uint8_t { Atlas, Surface, Text };

// The material name that selects the Surface shader; any other draws with Atlas.
inline constexpr const char* kSurfaceMaterial = "SlotSurface";
// The texture a material without one draws from.
inline constexpr const char* kAtlasTexture = "atlas";

struct DrawVertex {
    float x = 0.0f, y = 0.0f;
    float u = 0.0f, v = 0.0f;           // channel 0
    float u2 = 0.0f, v2 = 0.0f;         // channel 1
    std::uint32_t color = 0xffffffffu;  // premultiplied RGBA8, r in the lowest byte
};

struct DrawText {
    std::string text;
    Vector2 position;     // the world point the anchor sits on
    float height = 0.0f;  // world units of a line
    Vector2 anchor;
    Color color;  // straight alpha
    bool bold = true;
    // When set, the glyphs are made for this height and their quad stretched to `height`: a text in a
    // scale clip keeps one rasterisation instead of a new one every frame.
    float rasterHeight = 0.0f;
};

// A scissor rectangle in screen pixels from the lower-left corner; calls without one draw everywhere.
struct ClipRect {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const ClipRect&) const = default;
    // The part of both (a clip inside a clip); empty when they do not meet.
    ClipRect Intersect(const ClipRect& other) const;
    bool Contains(Vector2 pixel) const;
};

struct DrawCall {
    Shader shader = Shader::Atlas;
    int texture = -1;  // index into DrawList::textures; -1 for texts
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int text = -1;      // index into DrawList::texts of a text call's first text
    int textCount = 0;  // texts of a text call: neighbours in drawing order share one call
    int layer = 0;
    int order = 0;
    ClipRect clip;
};

struct DrawList {
    CameraView view;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCall> calls;
    std::vector<DrawText> texts;
    std::vector<std::string> textures;
    // Sprites, emitters and trails naming a picture the atlas lacks, this frame (drawn as nothing).
    int missingPictures = 0;
    // Particle quads and trail segments of this frame.
    int particles = 0;
    int trailSegments = 0;

    void Clear();
    std::size_t drawCalls() const { return calls.size(); }
    int TextureId(const std::string& name);

    // Drawing appended after the scene's (the interface over the field), merged with the last call
    // when shader, texture and clip agree. Corners go counter-clockwise from the lower-left one.
    void AddQuad(const AtlasRegion& region, const Vector2 (&corners)[4], std::uint32_t color,
                 const ClipRect& clip);
    // A quad reading an arbitrary part of the atlas: uv per corner.
    void AddQuadUv(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], std::uint32_t color,
                   const ClipRect& clip);
    void AddText(DrawText text, const ClipRect& clip);
};

std::uint32_t PackPremultiplied(Color straight);
// The same with the alpha channel scaled by 1 − additive: 1 adds the colour to what is behind.
std::uint32_t PackBlended(Color straight, float additive);

// Builds the list of a scene. Keeps its scratch space between frames, so a frame allocates nothing
// once the field's size is reached.
class DrawListBuilder {
public:
    explicit DrawListBuilder(const Atlas& atlas) : atlas_(&atlas) {}

    void Build(const Scene& scene, const CameraView& view, DrawList& out);
    // A subtree that something else draws (the interface's canvases): its parts are not visited.
    void SkipSubtree(const Node* node);
    // The parts under `node` on sorting layers up to `maxLayer` draw only inside `clip` (a window of
    // the scene, such as a deep level's rows in play); one subtree at a time, kept until replaced.
    // A disabled clip or no node draws them everywhere again.
    void ClipSubtree(const Node* node, const ClipRect& clip, int maxLayer);

private:
    struct Item {
        int layer;
        int order;
        std::uint32_t sequence;
        std::uint8_t kind;
        bool clipped;
        const void* part;
    };

    void Collect(const Node& node, bool inClip);
    void Emit(const Item& item, DrawList& out);
    void EmitSprite(const Item& item, DrawList& out);
    void EmitMesh(const Item& item, DrawList& out);
    void EmitText(const Item& item, DrawList& out);
    void EmitParticles(const Item& item, DrawList& out);
    void EmitTrail(const Item& item, DrawList& out);
    // A quad of the region at four world corners, in one colour.
    void PushQuad(const AtlasRegion& region, const Vector2 (&corners)[4], std::uint32_t color, DrawList& out);
    bool OffScreen(float minX, float maxX, float minY, float maxY) const;
    // The call that the next triangles of this shader and texture go into.
    DrawCall& CallFor(Shader shader, int texture, const Item& item, DrawList& out);

    const Atlas* atlas_;
    std::vector<Item> items_;
    std::vector<Handle<Node>> skipped_;
    Handle<Node> clipNode_;
    ClipRect clip_;
    int clipMaxLayer_ = 0;
    CameraView view_;
    double now_ = 0.0;
};

}  // namespace cascade::render
