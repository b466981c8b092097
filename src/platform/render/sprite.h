// Sprite: a node drawn as one picture of the atlas, centred on the node, `size` world units wide and
// tall before the node's scale, multiplied by its tint. Colour tracks of clips set the tint.
#pragma once

#include <string>
#include <string_view>

#include "platform/animation/tintable.h"
#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Sprite : public Part, public ITintable {
    CASCADE_PART(Sprite)
public:
    std::string picture;  // the atlas picture's name; nothing is drawn when it is not in the atlas
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // The picture drawn this frame; a game part may choose it from the state of its piece.
    virtual std::string_view PictureName() const { return picture; }

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }
};

}  // namespace cascade
