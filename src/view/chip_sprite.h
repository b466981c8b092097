// ChipSprite: the picture of a coloured piece. It draws the atlas picture of the colour of the piece
// above it (each colour has its own shape as well as its own hue), so the colour tint the piece's
// presentation sends keeps only its alpha: the picture carries the colour already.
#pragma once

#include <string_view>

#include "platform/render/sprite.h"

namespace cascade {

class ChipSprite : public Sprite {
    CASCADE_PART(ChipSprite)
public:
    // The colour's picture; `picture` for a piece without a physical colour.
    std::string_view PictureName() const override;
    void SetTint(Color value) override { color.a = value.a; }
};

}  // namespace cascade
