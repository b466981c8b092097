/*
 * Registers UiImage as a Part and binds each of its public data members to a field name; a member
 * added later needs its own entry here.
 */
#include "ui/toolkit/ui_image.h"
#include "platform/scene/node.h"

namespace cascade {

CASCADE_REGISTER_PART(UiImage, Part, [](auto& fields) {
    fields.Add("picture", &UiImage::picture)
        .Add("color", &UiImage::color)
        .Add("type", &UiImage::type)
        .Add("border", &UiImage::border)
        .Add("cornerSize", &UiImage::cornerSize)
        .Add("fillAmount", &UiImage::fillAmount)
        .Add("fillInner", &UiImage::fillInner)
        .Add("raycastTarget", &UiImage::raycastTarget);
})

}  // namespace cascade
