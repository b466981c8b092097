// UiImage: an atlas picture filling its RectTransform's box, tinted by `color`. Three kinds:
//  - Simple: the picture stretched over the box;
//  - Sliced: nine-slice, the picture's `border` pixels on each side kept at `cornerSize` canvas
//    units whatever the box's size (the edges stretch along, the middle both ways), so one rounded
//    frame serves every panel and button;
//  - Radial: a ring of the picture filled clockwise from the top to `fillAmount` (0..1), between
//    `fillInner` and the edge (fractions of the radius): the score gauge.
// `raycastTarget` makes it take presses, so nothing under it (the field) sees them.
#pragma once

#include <string>
#include <string_view>

#include "platform/animation/tintable.h"
#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class UiImage : public Part, public ITintable {
    CASCADE_PART(UiImage)
public:
    enum class Type { Simple = 0, Sliced = 1, Radial = 2 };

    std::string picture;
    Color color = Color::white();
    Type type = Type::Simple;
    float border = 0.0f;      // picture pixels of each edge that a sliced image keeps
    float cornerSize = 0.0f;  // canvas units those edges draw at (0: `border`)
    float fillAmount = 1.0f;
    float fillInner = 0.0f;
    bool raycastTarget = false;

    virtual std::string_view PictureName() const { return picture; }

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }
};

}  // namespace cascade
