/*
 * Turns a scene into flat vertex, index, text and call arrays for a back end to draw in order.
 * Build walks the node tree into a list of items, sorts them by layer, order and visiting
 * sequence, then emits each one, so the order of the calls is the painting order. The Add
 * functions append quads and text straight to a list, without sorting. Both routes extend the last
 * call when its state matches and open a new one otherwise. A call covers one unbroken run of
 * indices or texts, so only the last call may grow.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_parts.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/cached_cast.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace cascade::render {
namespace {

// Tells Emit which type to cast an item's untyped part pointer back to, so the value given in
// Collect must match the type of the pointer stored beside it.
enum Kind : std::uint8_t { kSprite, kMesh, kText, kParticles, kTrail };

// Clamps before rounding, so an overbright or negative channel saturates instead of wrapping in
// the byte; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

std::uint32_t PackPremultiplied(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(Channel(c.r * a)) | static_cast<std::uint32_t>(Channel(c.g * a)) << 8 |
           static_cast<std::uint32_t>(Channel(c.b * a)) << 16 | static_cast<std::uint32_t>(Channel(a)) << 24;
}

// Lowers only the stored alpha, not the colour. Under a premultiplied source-over blend the alpha
// decides how much of the background is removed, so additive 1 stores alpha 0 and purely adds
// light, while 0 equals PackPremultiplied. Values between mix the two, which lets glowing and
// ordinary quads share one call.
std::uint32_t PackBlended(Color c, float additive) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float kept = 1.0f - std::clamp(additive, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(Channel(c.r * a)) | static_cast<std::uint32_t>(Channel(c.g * a)) << 8 |
           static_cast<std::uint32_t>(Channel(c.b * a)) << 16 |
           static_cast<std::uint32_t>(Channel(a * kept)) << 24;
}

// The texture names are kept on purpose: an id is a position in that list, so ids handed out
// earlier stay valid from one build to the next.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    calls.clear();
    texts.clear();
    missingPictures = 0;
    particles = 0;
    trailSegments = 0;
}

// Finds the name by linear search and adds it at the end when it is new. Entries must not be
// reordered or removed while calls hold their ids.
int DrawList::TextureId(const std::string& name) {
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == name) return static_cast<int>(i);
    textures.push_back(name);
    return static_cast<int>(textures.size() - 1);
}

// A disabled rectangle stands for no limit, so the other one wins unchanged. Spans 0..100 and
// 60..160 give x 60 and width 100 - 60 = 40. Disjoint rectangles give a size of 0 but stay
// enabled, which means that nothing shows, not that nothing is clipped.
ClipRect ClipRect::Intersect(const ClipRect& other) const {
    if (!enabled) return other;
    if (!other.enabled) return *this;
    ClipRect r;
    r.enabled = true;
    r.x = std::max(x, other.x);
    r.y = std::max(y, other.y);
    r.width = std::max(0, std::min(x + width, other.x + other.width) - r.x);
    r.height = std::max(0, std::min(y + height, other.y + other.height) - r.y);
    return r;
}

// Half-open on both axes: x 10 with width 5 holds 10 but not 15, so a point on the edge shared by
// two adjacent rectangles belongs to just one of them.
bool ClipRect::Contains(Vector2 p) const {
    if (!enabled) return true;
    return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) &&
           p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + height);
}

namespace {

// Returns the call that the next quad's indices belong to. It must be fetched before those indices
// are pushed, because a new call takes the current index count as its start. The reference points
// into the calls vector and lasts only until another call is added.
DrawCall& AppendedCall(DrawList& list, int texture, const ClipRect& clip) {
    if (!list.calls.empty()) {
        DrawCall& last = list.calls.back();
        if (last.text < 0 && last.shader == Shader::Atlas && last.texture == texture && last.clip == clip)
            return last;
    }
    DrawCall call;
    call.shader = Shader::Atlas;
    call.texture = texture;
    call.firstIndex = static_cast<std::uint32_t>(list.indices.size());
    call.clip = clip;
    list.calls.push_back(call);
    return list.calls.back();
}

}  // namespace

// Corners run lower left, lower right, upper right, upper left. Since v grows downward in the
// texture, the two lower corners take v1.
void DrawList::AddQuad(const AtlasRegion& region, const Vector2 (&corners)[4], std::uint32_t color,
                       const ClipRect& clip) {
    const Vector2 uvs[4] = {
        {region.u0, region.v1}, {region.u1, region.v1}, {region.u1, region.v0}, {region.u0, region.v0}};
    AddQuadUv(corners, uvs, color, clip);
}

void DrawList::AddQuadUv(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], std::uint32_t color,
                         const ClipRect& clip) {
    // An enabled clip without area would hide the quad anyway, so no vertices and no call are
    // spent on it.
    if (clip.enabled && (clip.width <= 0 || clip.height <= 0)) return;
    DrawCall& call = AppendedCall(*this, TextureId(kAtlasTexture), clip);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, 0.0f, 0.0f, color});
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal. Indices are absolute positions in the
    // vertex array, hence the base.
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + k);
    call.indexCount += 6;
}

void DrawList::AddText(DrawText text, const ClipRect& clip) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    if (clip.enabled && (clip.width <= 0 || clip.height <= 0)) return;
    texts.push_back(std::move(text));
    const int index = static_cast<int>(texts.size() - 1);
    if (!calls.empty()) {
        DrawCall& last = calls.back();
        // Texts join only when the new index directly follows the call's run: a call with text 3
        // and textCount 2 covers 3 and 4, so index 5 may join it.
        if (last.shader == Shader::Text && last.text + last.textCount == index && last.clip == clip) {
            ++last.textCount;
            return;
        }
    }
    DrawCall call;
    call.shader = Shader::Text;
    call.text = index;
    call.textCount = 1;
    call.firstIndex = static_cast<std::uint32_t>(indices.size());
    call.clip = clip;
    calls.push_back(call);
}

// Rebuilds the list from nothing each time. The items hold raw pointers to parts, so the scene
// must not change between Collect and the last Emit.
void DrawListBuilder::Build(const Scene& scene, const CameraView& view, DrawList& out) {
    out.Clear();
    out.view = view;
    view_ = view;
    // One time is read for the whole build, so particles and trails are all sampled at the same
    // moment.
    now_ = scene.time().time;
    items_.clear();
    for (const auto& root : scene.roots()) Collect(*root, false);
    // The sequence number breaks ties between equal layers and orders, so such parts paint in tree
    // order: a node's own parts first, then its children, with later siblings on top.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items_) Emit(item, out);
}

// Adds to the skipped nodes rather than replacing them, and Build does not empty the list. Entries
// whose node is gone are dropped here, so repeated calls don't pile up dead handles.
void DrawListBuilder::SkipSubtree(const Node* node) {
    std::erase_if(skipped_, [](const Handle<Node>& n) { return !n; });
    if (node) skipped_.emplace_back(const_cast<Node*>(node));
}

// Holds a single clipped subtree; another call replaces the former one. Items on layers above
// maxLayer are drawn unclipped even inside the subtree.
void DrawListBuilder::ClipSubtree(const Node* node, const ClipRect& clip, int maxLayer) {
    clipNode_ = Handle<Node>(const_cast<Node*>(node));
    clip_ = clip;
    clipMaxLayer_ = maxLayer;
}

// Returning early prunes the whole subtree, so the children of an inactive, dying or skipped node
// are not visited. The clip flag is passed down by value: once set at the clip node it holds for
// all descendants, but not for siblings.
void DrawListBuilder::Collect(const Node& node, bool inClip) {
    if (!node.activeSelf() || node.isBeingDestroyed()) return;
    for (const Handle<Node>& skipped : skipped_)
        if (skipped.get() == &node) return;
    inClip = inClip || (clip_.enabled && clipNode_.get() == &node);
    const auto add = [&](int layer, int order, std::uint8_t kind, const void* part) {
        // Taken from the item count, so it grows with each item added and is unique within a
        // build.
        const auto sequence = static_cast<std::uint32_t>(items_.size());
        items_.push_back({layer, order, sequence, kind, inClip && layer <= clipMaxLayer_, part});
    };
    for (const auto& part : node.parts()) {
        if (!part->enabled()) continue;
        if (const auto* sprite = CachedCast<const Sprite>(part.get())) {
            add(sprite->sortingLayerID, sprite->sortingOrder, kSprite, sprite);
        } else if (const auto* mesh = CachedCast<const MeshRenderer>(part.get())) {
            add(mesh->sortingLayerID, mesh->sortingOrder, kMesh, mesh);
        } else if (const auto* text = CachedCast<const WorldText>(part.get())) {
            add(text->sortingLayerID, text->sortingOrder, kText, text);
        } else if (const auto* emitter = CachedCast<const ParticleSystem>(part.get())) {
            if (emitter->IsPlaying())
                add(emitter->sortingLayerID, emitter->sortingOrder, kParticles, emitter);
        } else if (const auto* trail = CachedCast<const TrailRenderer>(part.get())) {
            // A ribbon needs two points to have a direction and a length. EmitTrail checks again
            // after dropping the points that have faded.
            if (trail->points().size() >= 2) add(trail->sortingLayerID, trail->sortingOrder, kTrail, trail);
        }
    }
    for (const auto& child : node.children()) Collect(*child, inClip);
}

void DrawListBuilder::Emit(const Item& item, DrawList& out) {
    switch (item.kind) {
        case kSprite:
            EmitSprite(item, out);
            break;
        case kMesh:
            EmitMesh(item, out);
            break;
        case kParticles:
            EmitParticles(item, out);
            break;
        case kTrail:
            EmitTrail(item, out);
            break;
        // Reached by kText, the one kind without a case of its own.
        default:
            EmitText(item, out);
            break;
    }
}

// Layer and order are not compared: items arrive already sorted, so joining neighbours from
// different layers keeps the painting order. A joined call therefore carries the layer and order
// of its first item only. Text calls are ruled out because they count texts, not indices.
DrawCall& DrawListBuilder::CallFor(Shader shader, int texture, const Item& item, DrawList& out) {
    const ClipRect clip = item.clipped ? clip_ : ClipRect{};
    if (!out.calls.empty()) {
        DrawCall& last = out.calls.back();
        if (last.text < 0 && last.shader == shader && last.texture == texture && last.clip == clip)
            return last;
    }
    DrawCall call;
    call.shader = shader;
    call.texture = texture;
    call.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    call.layer = item.layer;
    call.order = item.order;
    call.clip = clip;
    out.calls.push_back(call);
    return out.calls.back();
}

void DrawListBuilder::EmitSprite(const Item& item, DrawList& out) {
    const auto& sprite = *static_cast<const Sprite*>(item.part);
    const AtlasRegion* region = atlas_->Find(sprite.PictureName());
    if (!region) {
        // Counted before the alpha and screen tests, so a missing picture is reported even for a
        // sprite that would not be seen.
        ++out.missingPictures;
        return;
    }
    if (sprite.color.a <= 0.0f) return;
    const cascade::Affine2 world = sprite.node()->localToWorld();
    const float hx = sprite.size.x * 0.5f, hy = sprite.size.y * 0.5f;
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Vector2 placed[4];
    // The bounds are taken from the transformed corners, so a rotated or scaled sprite is tested
    // by the box that encloses it in the world.
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        placed[i] = world.Apply(Vector3(corners[i])).xy();
        minX = std::min(minX, placed[i].x);
        maxX = std::max(maxX, placed[i].x);
        minY = std::min(minY, placed[i].y);
        maxY = std::max(maxY, placed[i].y);
    }
    if (OffScreen(minX, maxX, minY, maxY)) return;
    DrawCall& call = CallFor(Shader::Atlas, out.TextureId(kAtlasTexture), item, out);
    PushQuad(*region, placed, PackPremultiplied(sprite.color), out);
    call.indexCount += 6;
}

// The comparisons are strict, so a box that just touches the edge of the view is still drawn.
bool DrawListBuilder::OffScreen(float minX, float maxX, float minY, float maxY) const {
    return maxX < view_.centre.x - view_.halfWidth() || minX > view_.centre.x + view_.halfWidth() ||
           maxY < view_.centre.y - view_.halfHeight || minY > view_.centre.y + view_.halfHeight;
}

void DrawListBuilder::PushQuad(const AtlasRegion& region, const Vector2 (&corners)[4], std::uint32_t color,
                               DrawList& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Texture v grows downward from the picture's top row.
    const float us[4] = {region.u0, region.u1, region.u1, region.u0};
    const float vs[4] = {region.v1, region.v1, region.v0, region.v0};
    for (int i = 0; i < 4; ++i)
        out.vertices.push_back({corners[i].x, corners[i].y, us[i], vs[i], 0.0f, 0.0f, color});
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + k);
}

void DrawListBuilder::EmitParticles(const Item& item, DrawList& out) {
    const auto& emitter = *static_cast<const ParticleSystem*>(item.part);
    const AtlasRegion* region = atlas_->Find(emitter.picture);
    if (!region) {
        ++out.missingPictures;
        return;
    }
    DrawCall* call = nullptr;
    emitter.ForEachAlive(now_, [&](const ParticleSample& p) {
        float hx = p.size * 0.5f;
        const float hy = hx;
        Vector2 along{1.0f, 0.0f};
        const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
        // A stretched particle lies along its motion, longer the faster it goes.
        if (emitter.stretch > 0.0f && speed > 1e-4f) {
            along = {p.velocity.x / speed, p.velocity.y / speed};
            // The length becomes size + speed * stretch while the width stays at size: size 0.2,
            // speed 4 and stretch 0.1 give hx = 0.1 + 0.2 = 0.3, a quad 0.6 long and 0.2 wide.
            hx += 0.5f * speed * emitter.stretch;
        }
        const Vector2 across{-along.y, along.x};
        const float reach = std::max(hx, hy);
        if (OffScreen(p.position.x - reach, p.position.x + reach, p.position.y - reach, p.position.y + reach))
            return;
        const Vector2 corners[4] = {
            {p.position.x - along.x * hx - across.x * hy, p.position.y - along.y * hx - across.y * hy},
            {p.position.x + along.x * hx - across.x * hy, p.position.y + along.y * hx - across.y * hy},
            {p.position.x + along.x * hx + across.x * hy, p.position.y + along.y * hx + across.y * hy},
            {p.position.x - along.x * hx + across.x * hy, p.position.y - along.y * hx + across.y * hy}};
        // The call is fetched at the first visible particle, so an emitter wholly off screen
        // leaves no empty call. The pointer stays valid through the loop because PushQuad adds
        // vertices and indices but no calls.
        if (!call) call = &CallFor(Shader::Atlas, out.TextureId(kAtlasTexture), item, out);
        PushQuad(*region, corners, PackBlended(p.color, emitter.additive), out);
        call->indexCount += 6;
        ++out.particles;
    });
}

void DrawListBuilder::EmitTrail(const Item& item, DrawList& out) {
    const auto& trail = *static_cast<const TrailRenderer*>(item.part);
    const AtlasRegion* region = atlas_->Find(trail.picture);
    if (!region) {
        ++out.missingPictures;
        return;
    }
    const std::vector<TrailRenderer::Point>& points = trail.points();
    // The floor keeps the division by fade below defined when fadeTime is zero or negative.
    const double fade = std::max(static_cast<double>(trail.fadeTime), 1e-6);
    // The first point still alive; older ones have faded out.
    std::size_t first = 0;
    while (first < points.size() && now_ - points[first].time >= fade) ++first;
    if (points.size() - first < 2) return;
    const Color base = trail.color;
    // The picture's middle column across the ribbon: a soft dot gives soft edges.
    const float u = 0.5f * (region->u0 + region->u1);
    DrawCall& call = CallFor(Shader::Atlas, out.TextureId(kAtlasTexture), item, out);
    const auto start = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = first; i < points.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // bends; at either end the point stands in for the missing neighbour. Coinciding
        // neighbours have no direction, so +x is used instead of dividing by zero.
        const Vector2 prev = points[i > first ? i - 1 : i].position;
        const Vector2 next = points[i + 1 < points.size() ? i + 1 : i].position;
        Vector2 d{next.x - prev.x, next.y - prev.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        d = length > 1e-6f ? Vector2{d.x / length, d.y / length} : Vector2{1.0f, 0.0f};
        const float age = static_cast<float>(std::clamp((now_ - points[i].time) / fade, 0.0, 1.0));
        // Width goes linearly from full at age 0 to endWidth times full at age 1. With width 0.4,
        // endWidth 0.25 and age 0.5, half = 0.2 * (1 - 0.375) = 0.125.
        const float half = 0.5f * trail.width * (1.0f + (trail.endWidth - 1.0f) * age);
        Color c = base;
        c.a *= 1.0f - age;
        const std::uint32_t packed = PackBlended(c, trail.additive);
        const Vector2 p = points[i].position;
        // Each point adds two vertices, the left side of the travel direction first and then the
        // right. The index loop below relies on this pairing.
        out.vertices.push_back({p.x - d.y * half, p.y + d.x * half, u, region->v0, 0.0f, 0.0f, packed});
        out.vertices.push_back({p.x + d.y * half, p.y - d.x * half, u, region->v1, 0.0f, 0.0f, packed});
    }
    const auto count = static_cast<std::uint32_t>(points.size() - first);
    // Joins each pair of vertices to the next one, so n points give n - 1 segments. With start 10,
    // the first segment uses vertices 10, 11, 13 and 13, 12, 10.
    for (std::uint32_t k = 0; k + 1 < count; ++k) {
        const std::uint32_t a = start + 2 * k;
        for (std::uint32_t v : {a, a + 1, a + 3, a + 3, a + 2, a}) out.indices.push_back(v);
        call.indexCount += 6;
        ++out.trailSegments;
    }
}

void DrawListBuilder::EmitMesh(const Item& item, DrawList& out) {
    const auto& renderer = *static_cast<const MeshRenderer*>(item.part);
    // The geometry comes from the MeshFilter on the same node; without one, or with no triangles,
    // nothing is drawn and no call is opened.
    const auto* filter = renderer.node()->GetPart<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty()) return;
    const Mesh& mesh = *filter->mesh;
    const Material* material = renderer.material.get();
    const Shader shader = material && material->name == kSurfaceMaterial ? Shader::Surface : Shader::Atlas;
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the function.
    const std::string& texture =
        material && !material->texture.empty() ? material->texture : std::string(kAtlasTexture);
    DrawCall& call = CallFor(shader, out.TextureId(texture), item, out);
    const cascade::Affine2 world = renderer.node()->localToWorld();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const std::size_t count = mesh.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 p = world.Apply(mesh.vertices[i]).xy();
        // Coordinate arrays shorter than the vertex array are allowed; the vertices beyond them
        // get (0, 0).
        const Vector2 uv0 = i < mesh.uv0.size() ? mesh.uv0[i] : Vector2{};
        const Vector2 uv1 = i < mesh.uv1.size() ? mesh.uv1[i] : Vector2{};
        out.vertices.push_back({p.x, p.y, uv0.x, uv0.y, uv1.x, uv1.y, 0xffffffffu});
    }
    // Counts only the indices really pushed, so skipped triangles don't make the call run past its
    // own indices.
    std::uint32_t added = 0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        // A triangle naming a missing vertex is skipped rather than read out of bounds.
        if (mesh.triangles[t] >= count || mesh.triangles[t + 1] >= count || mesh.triangles[t + 2] >= count)
            continue;
        for (std::size_t k = 0; k < 3; ++k) out.indices.push_back(base + mesh.triangles[t + k]);
        added += 3;
    }
    call.indexCount += added;
}

void DrawListBuilder::EmitText(const Item& item, DrawList& out) {
    const auto& text = *static_cast<const WorldText*>(item.part);
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const Vector3 at = text.node()->position();
    // Only the vertical scale sizes the text, and its sign is dropped so that a mirrored node
    // still gives a positive height: height 2 under scale -0.5 gives 1.
    const float scale = std::fabs(text.node()->lossyScale().y);
    out.texts.push_back({text.text, at.xy(), text.height * scale, text.anchor, text.color, text.bold});
    const int index = static_cast<int>(out.texts.size() - 1);
    const ClipRect clip = item.clipped ? clip_ : ClipRect{};
    if (!out.calls.empty()) {
        DrawCall& last = out.calls.back();
        if (last.shader == Shader::Text && last.text + last.textCount == index && last.clip == clip) {
            ++last.textCount;
            return;
        }
    }
    DrawCall call;
    call.shader = Shader::Text;
    call.text = index;
    call.textCount = 1;
    call.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    call.layer = item.layer;
    call.order = item.order;
    call.clip = clip;
    out.calls.push_back(call);
}

}  // namespace cascade::render
