#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_parts.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/cached_cast.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace cascade::render {
namespace {

enum Kind : std::uint8_t { kSprite, kMesh, kText };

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

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    calls.clear();
    texts.clear();
    missingPictures = 0;
}

int DrawList::TextureId(const std::string& name) {
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == name) return static_cast<int>(i);
    textures.push_back(name);
    return static_cast<int>(textures.size() - 1);
}

void DrawListBuilder::Build(const Scene& scene, const CameraView& view, DrawList& out) {
    out.Clear();
    out.view = view;
    view_ = view;
    items_.clear();
    for (const auto& root : scene.roots()) Collect(*root);
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const Item& item : items_) Emit(item, out);
}

void DrawListBuilder::Collect(const Node& node) {
    if (!node.activeSelf() || node.isBeingDestroyed()) return;
    for (const auto& part : node.parts()) {
        if (!part->enabled()) continue;
        const auto sequence = static_cast<std::uint32_t>(items_.size());
        if (const auto* sprite = CachedCast<const Sprite>(part.get())) {
            items_.push_back({sprite->sortingLayerID, sprite->sortingOrder, sequence, kSprite, sprite});
        } else if (const auto* mesh = CachedCast<const MeshRenderer>(part.get())) {
            items_.push_back({mesh->sortingLayerID, mesh->sortingOrder, sequence, kMesh, mesh});
        } else if (const auto* text = CachedCast<const WorldText>(part.get())) {
            items_.push_back({text->sortingLayerID, text->sortingOrder, sequence, kText, text});
        }
    }
    for (const auto& child : node.children()) Collect(*child);
}

void DrawListBuilder::Emit(const Item& item, DrawList& out) {
    switch (item.kind) {
        case kSprite: EmitSprite(item, out); break;
        case kMesh: EmitMesh(item, out); break;
        default: EmitText(item, out); break;
    }
}

DrawCall& DrawListBuilder::CallFor(Shader shader, int texture, const Item& item, DrawList& out) {
    if (!out.calls.empty()) {
        DrawCall& last = out.calls.back();
        if (last.text < 0 && last.shader == shader && last.texture == texture) return last;
    }
    DrawCall call;
    call.shader = shader;
    call.texture = texture;
    call.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    call.layer = item.layer;
    call.order = item.order;
    out.calls.push_back(call);
    return out.calls.back();
}

void DrawListBuilder::EmitSprite(const Item& item, DrawList& out) {
    const auto& sprite = *static_cast<const Sprite*>(item.part);
    const AtlasRegion* region = atlas_->Find(sprite.PictureName());
    if (!region) {
        ++out.missingPictures;
        return;
    }
    if (sprite.color.a <= 0.0f) return;
    const cascade::Affine2 world = sprite.node()->localToWorld();
    const float hx = sprite.size.x * 0.5f, hy = sprite.size.y * 0.5f;
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Vector2 placed[4];
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        placed[i] = world.Apply(Vector3(corners[i])).xy();
        minX = std::min(minX, placed[i].x);
        maxX = std::max(maxX, placed[i].x);
        minY = std::min(minY, placed[i].y);
        maxY = std::max(maxY, placed[i].y);
    }
    // Off the screen: nothing to draw.
    if (maxX < view_.centre.x - view_.halfWidth() || minX > view_.centre.x + view_.halfWidth() ||
        maxY < view_.centre.y - view_.halfHeight || minY > view_.centre.y + view_.halfHeight)
        return;
    DrawCall& call = CallFor(Shader::Atlas, out.TextureId(kAtlasTexture), item, out);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const std::uint32_t color = PackPremultiplied(sprite.color);
    // Texture v grows downward from the picture's top row.
    const float us[4] = {region->u0, region->u1, region->u1, region->u0};
    const float vs[4] = {region->v1, region->v1, region->v0, region->v0};
    for (int i = 0; i < 4; ++i) out.vertices.push_back({placed[i].x, placed[i].y, us[i], vs[i], 0.0f, 0.0f, color});
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + k);
    call.indexCount += 6;
}

void DrawListBuilder::EmitMesh(const Item& item, DrawList& out) {
    const auto& renderer = *static_cast<const MeshRenderer*>(item.part);
    const auto* filter = renderer.node()->GetPart<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty()) return;
    const Mesh& mesh = *filter->mesh;
    const Material* material = renderer.material.get();
    const Shader shader = material && material->name == kSurfaceMaterial ? Shader::Surface : Shader::Atlas;
    const std::string& texture = material && !material->texture.empty() ? material->texture : std::string(kAtlasTexture);
    DrawCall& call = CallFor(shader, out.TextureId(texture), item, out);
    const cascade::Affine2 world = renderer.node()->localToWorld();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const std::size_t count = mesh.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 p = world.Apply(mesh.vertices[i]).xy();
        const Vector2 uv0 = i < mesh.uv0.size() ? mesh.uv0[i] : Vector2{};
        const Vector2 uv1 = i < mesh.uv1.size() ? mesh.uv1[i] : Vector2{};
        out.vertices.push_back({p.x, p.y, uv0.x, uv0.y, uv1.x, uv1.y, 0xffffffffu});
    }
    std::uint32_t added = 0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        // A triangle naming a missing vertex is skipped rather than read out of bounds.
        if (mesh.triangles[t] >= count || mesh.triangles[t + 1] >= count || mesh.triangles[t + 2] >= count) continue;
        for (std::size_t k = 0; k < 3; ++k) out.indices.push_back(base + mesh.triangles[t + k]);
        added += 3;
    }
    call.indexCount += added;
}

void DrawListBuilder::EmitText(const Item& item, DrawList& out) {
    const auto& text = *static_cast<const WorldText*>(item.part);
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const Vector3 at = text.node()->position();
    const float scale = std::fabs(text.node()->lossyScale().y);
    out.texts.push_back({text.text, at.xy(), text.height * scale, text.anchor, text.color, text.bold});
    const int index = static_cast<int>(out.texts.size() - 1);
    if (!out.calls.empty()) {
        DrawCall& last = out.calls.back();
        if (last.shader == Shader::Text && last.text + last.textCount == index) {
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
    out.calls.push_back(call);
}

}  // namespace cascade::render
