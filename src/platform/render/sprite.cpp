/*
 * Registers Sprite with Part as its base, pairing each listed member with the name it goes by.
 */
#include "platform/render/sprite.h"

namespace cascade {

CASCADE_REGISTER_PART(Sprite, Part, [](auto& fields) {
    fields.Add("picture", &Sprite::picture)
        .Add("color", &Sprite::color)
        .Add("size", &Sprite::size)
        .Add("sortingLayerID", &Sprite::sortingLayerID)
        .Add("sortingOrder", &Sprite::sortingOrder);
})

}  // namespace cascade
