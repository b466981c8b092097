#include "view/goal_icon_image.h"

#include "art/picture_names.h"
#include "platform/scene/node.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

CASCADE_REGISTER_PART(GoalIconImage, UiImage, CASCADE_NO_FIELDS)

std::string_view GoalIconImage::PictureName() const {
    const auto* counter = node()->GetPartInParent<TargetCounterColor>();
    return counter ? art::names::ChipPictureName(counter->color()) : std::string_view(picture);
}

}  // namespace cascade
