#include "view/goal_icon_image.h"

#include "art/picture_names.h"
#include "content/slot_piece.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "session/goals/collection_goal.h"
#include "session/goals/gummy_bear_goal.h"
#include "session/goals/ingredients_goal.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"
#include "view/layer_sprite.h"

namespace cascade {

CASCADE_REGISTER_PART(GoalIconImage, UiImage, CASCADE_NO_FIELDS)

namespace {

// The picture a piece shows of itself: its "Icon" node's when it has one (authored for panels),
// else its first plain sprite's. Layered sprites name a family of pictures, not one.
std::string_view PiecePicture(const Node& piece) {
    if (const Node* icon = piece.Find("Icon"))
        if (const Sprite* sprite = icon->GetPart<Sprite>()) return sprite->picture;
    for (const auto& child : piece.children())
        if (const Sprite* sprite = child->GetPart<Sprite>(); sprite && !dynamic_cast<const LayerSprite*>(sprite))
            return sprite->picture;
    return {};
}

}  // namespace

std::string_view GoalIconImage::PictureName() const {
    if (const auto* colored = node()->GetPartInParent<TargetCounterColor>()) return art::names::ChipPictureName(colored->color());
    if (!picture.empty()) return picture;
    const auto* counter = node()->GetPartInParent<TargetCounter>();
    const ILevelGoal* goal = counter ? counter->mode.get() : nullptr;
    if (const auto* collection = dynamic_cast<const CollectionGoal*>(goal)) {
        const ISlotContent* target = collection->target.get();
        return target && target->node() ? PiecePicture(*target->node()) : std::string_view();
    }
    if (dynamic_cast<const IngredientsGoal*>(goal)) return art::names::kIngredient;
    if (dynamic_cast<const GummyBearGoal*>(goal)) return art::names::kGummyBear;
    return picture;
}

}  // namespace cascade
