// GoalIconImage: the picture of a goal counter: the chip of a colour goal's colour, the piece a
// collection goal asks for, the ingredient or the gummy bear.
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
