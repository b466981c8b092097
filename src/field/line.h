// Line: draws a polyline of a given thickness through a list of points as one mesh — the chain being
// drawn in the chain rule, the path on the level map. Changes mark the line; a marked line is rebuilt
// once, late in the frame, however many changes it had. The node also carries a MeshFilter (added
// when missing).
//
//   line->AddPoint({0, 0});
//   line->AddPoint({1, 0});   // rebuilt at the end of this frame's updates
#pragma once

#include <memory>
#include <vector>

#include "field/mesh_builder.h"
#include "platform/math.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_parts.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Line : public Part {
    CASCADE_PART(Line)
public:
    enum class ConnectionType : int {
        Thread = 0,  // one continuous strip with mitred joins
        Chain = 1,   // one quad per span, spans joined end to end
        Brick = 2,   // one quad for every second span only
    };
    // Three vertex indices.
    struct Triangle {
        int a = 0, b = 0, c = 0;
    };

    // Curve steps per span are capped here, so a mistyped setting cannot stall a frame.
    static constexpr int maxSmooth = 256;

    ConnectionType type = ConnectionType::Thread;
    int smooth = 0;             // curve steps per span; smoothing is on from 2
    float smoothPower = 0.33f;  // curve handle length as a fraction of the span
    std::vector<Vector2> points;
    float Thickness = 1.0f;  // designed thickness, taken as `thickness` when the part is created
    bool changed = true;     // rebuild at the end of this frame's updates

    float thickness() const { return _thickness; }
    bool loop() const { return _loop; }
    // A different value marks the line changed.
    void SetThickness(float value);
    void SetLoop(bool value);

    // Each marks the line changed.
    void AddPoint(Vector2 point);
    void Clear();
    // Replaces point `id` when it is within the list and differs; then marks the line changed.
    void ChangePoint(int id, Vector2 point);

    // Rebuilds the mesh now.
    void Refresh();
    // Point i of `list` with the ends extended: (0, 0) for an empty list, the only point for a list of
    // one; before the start the last point when looping, else 2 p0 - p1; past the end the first point
    // when looping, else 2 p(last) - p(last - 1).
    Vector2 GetPoint(int i, const std::vector<Vector2>& list) const;

    // The built mesh: absent before the first rebuild; named "Line_" + the node's hash code.
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    MeshFilter* filter() { return FindOrAddPart(node(), _filter); }

protected:
    void OnCreate() override { _thickness = Thickness; }
    void LateUpdate() override;

private:
    std::vector<Vector2> CurvePoints() const;
    Vector2 JoinOffset(Vector2 previous, Vector2 at, Vector2 next) const;
    void BuildThread(Mesh& mesh) const;
    void BuildQuads(Mesh& mesh) const;

    float _thickness = 1.0f;
    bool _loop = false;
    Handle<MeshFilter> _filter;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace cascade
