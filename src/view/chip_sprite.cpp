/*
 * Looks for the colour from the sprite's own node upward, so the nearest coloured part decides.
 */
#include "view/chip_sprite.h"

#include "art/picture_names.h"
#include "content/capabilities.h"
#include "platform/scene/node.h"

namespace cascade {

CASCADE_REGISTER_PART(ChipSprite, Sprite, CASCADE_NO_FIELDS)

std::string_view ChipSprite::PictureName() const {
    for (const Node* n = node(); n; n = n->parent()) {
        if (const auto* colored = n->GetPart<IColored>()) {
            // A colour without a picture name also ends the search, giving `picture`.
            const std::string_view name = art::names::ChipPictureName(colored->color());
            return name.empty() ? std::string_view(picture) : name;
        }
    }
    return picture;
}

}  // namespace cascade
