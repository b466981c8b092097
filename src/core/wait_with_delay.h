// WaitWithDelay: a wait that ends once its predicate has held, check after check, for longer than
// `delay` seconds. One false answer starts the count again. A routine waits on it through the
// engine's WaitFor, which asks KeepWaiting once per frame.
#pragma once

#include <functional>
#include <optional>

namespace cascade {

class WaitWithDelay {
public:
    std::optional<float> lastTrue;  // frame time of the first true answer of the current run
    float delay = 0.0f;             // seconds
    std::function<bool()> predicate;

    // Throws ArgumentNullError for an empty predicate.
    WaitWithDelay(std::function<bool()> predicate, float delay);

    // False predicate: forget the run, keep waiting. True: keep waiting while the frame time is
    // at most the run's start plus the delay.
    bool KeepWaiting(float currentFrameTime);
};

}  // namespace cascade
