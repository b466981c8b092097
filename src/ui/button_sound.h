// ButtonSound: a click sound ("UIButton") for the button on the same object. Any part that can be
// clicked (IClickable) serves as the button.
#pragma once

#include "core/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class IClickable {
public:
    virtual ~IClickable() = default;
    virtual Event<>& onClick() = 0;
};

class ButtonSound : public Part {
    CASCADE_PART(ButtonSound)
public:
    static constexpr const char* kSoundName = "UIButton";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Handle<IClickable> button_;
    int listener_ = 0;
};

}  // namespace cascade
