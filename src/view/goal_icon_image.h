// GoalIconImage: the picture of a colour goal's counter, the chip of the counter's colour.
#pragma once

#include <string_view>

#include "platform/scene/part_class.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

class GoalIconImage : public UiImage {
    CASCADE_PART(GoalIconImage)
public:
    std::string_view PictureName() const override;
};

}  // namespace cascade
