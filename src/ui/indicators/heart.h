// Heart: one of the life hearts. Opaque while the player holds its life (or the lives are full),
// filling in with the refill's progress when it is the next life to come, clear otherwise.
#pragma once

#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class UiImage;

class Heart : public Part {
    CASCADE_PART(Heart)
public:
    int number = 1;
    Handle<UiImage> image;
    Color color = Color::white();

    // The alpha for `lives` held, whether the lives are full and the next life's progress (0..1).
    static float Alpha(int number, int lives, bool full, float progression);

    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};

}  // namespace cascade
