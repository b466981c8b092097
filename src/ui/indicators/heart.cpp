#include "ui/indicators/heart.h"
#include "platform/scene/node.h"

#include <algorithm>

#include "profile/current_user.h"
#include "profile/item_id.h"
#include "profile/life_system_task.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

CASCADE_REGISTER_PART(Heart, Part, [](auto& fields) { fields.Add("number", &Heart::number); })

float Heart::Alpha(int number, int lives, bool full, float progression) {
    // Hearts 1 to `lives` are held; the one after them is the life on its way.
    if (full || number <= lives) return 1.0f;
    // With 3 lives and progress 0.4, hearts 1 to 3 are at 1, heart 4 is at 0.4 and heart 5 is at
    // 0.
    if (number == lives + 1) return std::clamp(progression, 0.0f, 1.0f);
    return 0.0f;
}

void Heart::OnCreate() {
    if (!image) image = GetPart<UiImage>();
    if (UiImage* picture = image.get()) {
        color = picture->color;
        // The authored alpha is dropped, as Refresh sets its own.
        color.a = 1.0f;
        picture->color = color;
    }
}

void Heart::Refresh() {
    UiImage* picture = image.get();
    CurrentUser* user = CurrentUser::main();
    if (!picture || !user) return;
    const LifeSystemTask* task = user->lifeSystem.get();
    const bool full = !task || task->IsFull();
    // Without a running refill (the trusted time unknown, or the refill not begun yet) the life on
    // its way has made no progress.
    const float progression = task && task->nextLifeTime ? task->GetLifeProgression() : 0.0f;
    color.a = Alpha(number, (*user)[ItemID::life], full, progression);
    picture->color = color;
}

}  // namespace cascade
