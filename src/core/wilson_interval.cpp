/*
 * Computes the interval in closed form and finds the trial count by searching over that same
 * formula. Both public functions clamp the rate to [0, 1] first, which keeps the square root in
 * Around real.
 */
#include "core/wilson_interval.h"

#include <algorithm>
#include <cmath>

namespace cascade {
namespace {

constexpr double kZ = 1.959963984540054;  // two-sided 95%

RateInterval Around(double p, double n) {
    const double z2 = kZ * kZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double spread = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // At p = 0 centre and spread are equal, so rounding alone could push low below 0; 0 of 10
    // gives about [0, 0.28].
    return {std::max(0.0, centre - spread), std::min(1.0, centre + spread)};
}

}  // namespace

RateInterval WilsonInterval(long long successes, long long trials) {
    if (trials <= 0) return {};
    const double n = static_cast<double>(trials);
    return Around(std::clamp(static_cast<double>(successes) / n, 0.0, 1.0), n);
}

long long TrialsForHalfWidth(double rate, double halfWidth) {
    const double p = std::clamp(rate, 0.0, 1.0);
    // The half-width shrinks as trials grow, so the least enough count is found by halving.
    long long low = 1, high = 1;
    while (Around(p, static_cast<double>(high)).HalfWidth() > halfWidth && high < (1LL << 40)) high *= 2;
    // For rate 0.5 and half-width 0.05, doubling stops at 512 and halving settles on 381.
    while (low < high) {
        const long long mid = low + (high - low) / 2;
        if (Around(p, static_cast<double>(mid)).HalfWidth() <= halfWidth) high = mid;
        else low = mid + 1;
    }
    return high;
}

}  // namespace cascade
