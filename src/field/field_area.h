// FieldArea: the invisible interface rectangle where the field must appear on the screen. The game
// camera frames the session's active area into it.
//
// The rectangle stretches over its parent (the interface canvas, as large as the screen in pixels)
// less the authored margins, in interface units; the margins leave room for the bars around the field.
#pragma once

#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class FieldArea : public Part {
    CASCADE_PART(FieldArea)
public:
    // Authored margins from the parent's edges.
    float marginLeft = 0.0f;
    float marginRight = 0.0f;
    float marginTop = 0.0f;
    float marginBottom = 0.0f;

    // Of the current rectangle, refreshed by UpdateParameters: its offset from the centre of its
    // parent, its size, and its parent's size.
    static Vector2& position();
    static Vector2& size();
    static Vector2& screen_size();

    // The rectangle enabled last; when it is gone, the first active one in the scene.
    static FieldArea* main();

    void UpdateParameters();

protected:
    void OnEnable() override;

};

}  // namespace cascade
