// LayerSprite: the picture of a layered piece. It draws `picture` + "_" + the layer count of the
// piece above it ("glass_2"), so each count has its own drawing and a piece reads at a glance.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/sprite.h"

namespace cascade {

class LayerSprite : public Sprite {
    CASCADE_PART(LayerSprite)
public:
    // The layer's picture; `picture` for a piece without layers.
    std::string_view PictureName() const override;

private:
    mutable std::string name_;
};

}  // namespace cascade
