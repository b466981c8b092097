/*
 * Measures an unbroken run of true answers purely by the frame times passed in.
 */
#include "core/wait_with_delay.h"

#include <utility>

#include "core/errors.h"

namespace cascade {

WaitWithDelay::WaitWithDelay(std::function<bool()> predicate_, float delay_)
    : delay(delay_), predicate(std::move(predicate_)) {
    // Tests the member, since predicate_ has already been moved from.
    if (!predicate) throw ArgumentNullError("predicate");
}

bool WaitWithDelay::KeepWaiting(float currentFrameTime) {
    if (!predicate()) {
        lastTrue.reset();
        return true;
    }
    // With delay 2, a run begun at 5 still waits at 7 and ends after it.
    if (!lastTrue) lastTrue = currentFrameTime;
    return currentFrameTime <= *lastTrue + delay;
}

}  // namespace cascade
