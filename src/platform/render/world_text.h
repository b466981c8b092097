// WorldText: a line of text placed in the world like a sprite: `height` world units tall, its
// anchor point (0..1 across and up its box) on the node, tinted by `color`. The back end lays the
// glyphs out with its font; the draw list carries the text itself.
#pragma once

#include <string>

#include "platform/animation/tintable.h"
#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class WorldText : public Part, public ITintable {
    CASCADE_PART(WorldText)
public:
    std::string text;
    float height = 0.4f;
    Vector2 anchor{0.5f, 0.5f};
    Color color = Color::white();
    bool bold = true;
    int sortingLayerID = 0;
    int sortingOrder = 0;

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }
};

}  // namespace cascade
