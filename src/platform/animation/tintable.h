// ITintable: a part whose drawing takes a tint colour (sprites, texts, meshes). Colour tracks of
// animation clips set it. TintState is the plain holder of a tint for nodes that draw nothing yet.
#pragma once

#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ITintable {
public:
    virtual ~ITintable() = default;
    virtual Color tint() const = 0;
    virtual void SetTint(Color color) = 0;
};

class TintState : public Part, public ITintable {
    CASCADE_PART(TintState)
public:
    Color color = Color::white();

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }
};

}  // namespace cascade
