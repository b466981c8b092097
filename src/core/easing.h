// Timing curves of animations, t in 0..1.
#pragma once

namespace cascade::EasingFunctions {

// Accelerates through the first half, decelerates through the second: 2t^2, then (4 - 2t)t - 1.
constexpr float easeInOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

}  // namespace cascade::EasingFunctions
