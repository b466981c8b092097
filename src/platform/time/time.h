// Frame time: scaled and unscaled deltas and totals, the time scale and the frame count.
#pragma once

#include <chrono>
#include <cstdint>

namespace cascade {

class Time {
public:
    float deltaTime = 0.0f;          // scaled time of the current frame, seconds
    float unscaledDeltaTime = 0.0f;  // real (or fixed-step) time of the current frame
    double time = 0.0;               // scaled time since the scene started
    double unscaledTime = 0.0;       // unscaled time since the scene started
    float timeScale = 1.0f;          // 0 pauses scaled time; unscaled time runs on
    std::int64_t frameCount = 0;     // frames begun so far

    // Starts a frame that lasted `unscaledDelta` seconds.
    void BeginFrame(float unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        unscaledTime += unscaledDelta;
        time += static_cast<double>(deltaTime);
        ++frameCount;
    }
};

// Where frame lengths come from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual float NextFrameDelta() = 0;
};

// Headless runs: every frame lasts exactly `step` seconds, as fast as the CPU allows, so a seeded
// level plays out identically everywhere.
class FixedClock final : public Clock {
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;
    explicit FixedClock(float step = kDefaultStep) : step_(step) {}
    float NextFrameDelta() override { return step_; }
    float step() const { return step_; }

private:
    float step_;
};

// Windowed runs: the wall time since the previous frame, capped so a stall (a debugger, a dragged
// window) does not make everything jump.
class RealClock final : public Clock {
public:
    explicit RealClock(float maxDelta = 0.1f) : maxDelta_(maxDelta) {}
    float NextFrameDelta() override {
        const auto now = std::chrono::steady_clock::now();
        float delta = 0.0f;
        if (started_) delta = std::chrono::duration<float>(now - last_).count();
        started_ = true;
        last_ = now;
        return delta > maxDelta_ ? maxDelta_ : delta;
    }

private:
    float maxDelta_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace cascade
