// The 95% Wilson score interval of a rate seen in a number of trials, and how many trials would
// narrow it to a chosen half-width: what a designer needs to trust a level's win rate.
#pragma once

namespace cascade {

struct RateInterval {
    double low = 0.0;
    double high = 1.0;
    double HalfWidth() const { return (high - low) / 2; }
};

// `successes` of `trials` (0 trials give [0, 1]).
RateInterval WilsonInterval(long long successes, long long trials);

// The fewest trials at which the interval around `rate` has a half-width of at most `halfWidth`
// (from 1; `halfWidth` must be above 0).
long long TrialsForHalfWidth(double rate, double halfWidth);

}  // namespace cascade
