/*
 * Builds the picture name from the nearest layered part, searching from its own node up through
 * the parents.
 */
#include "view/layer_sprite.h"

#include "content/capabilities.h"
#include "platform/scene/node.h"

namespace cascade {

CASCADE_REGISTER_PART(LayerSprite, Sprite, CASCADE_NO_FIELDS)

std::string_view LayerSprite::PictureName() const {
    for (const Node* n = node(); n; n = n->parent()) {
        if (const auto* layered = n->GetPart<ILayered>()) {
            // The returned view points into name_, so the next call may invalidate it. Counts
            // below 1 are drawn as 1.
            name_ = picture + "_" + std::to_string(layered->layer() < 1 ? 1 : layered->layer());
            return name_;
        }
    }
    return picture;
}

}  // namespace cascade
