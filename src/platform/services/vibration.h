// Vibrator: the device's vibration motor. A desktop has none, so DesktopVibrator only logs each
// request at debug level and counts them; phones get their own implementation.
//
//   VibratorService::current().Vibrate(40);
#pragma once

#include <atomic>
#include <cstdint>

namespace cascade {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Runs the motor for `milliseconds`; zero or less does nothing.
    virtual void Vibrate(int milliseconds) = 0;
    // Whether the device can vibrate at all (settings may hide the option when not).
    virtual bool hasVibrator() const = 0;
};

// Counts with atomics, so any thread may call it.
class DesktopVibrator final : public Vibrator {
public:
    // The built-in one, current by default.
    static DesktopVibrator& instance();

    void Vibrate(int milliseconds) override;
    bool hasVibrator() const override { return false; }

    // Requests with a positive duration, and the sum and last of their durations.
    std::int64_t callCount() const { return calls_.load(); }
    std::int64_t totalMilliseconds() const { return totalMilliseconds_.load(); }
    int lastMilliseconds() const { return last_.load(); }
    void Reset();

private:
    std::atomic<std::int64_t> calls_{0};
    std::atomic<std::int64_t> totalMilliseconds_{0};
    std::atomic<int> last_{0};
};

// The running game's vibrator (kept in its world).
class VibratorService {
public:
    // The built-in DesktopVibrator unless another was set.
    static Vibrator& current();
    // The caller keeps `vibrator` alive while it is current; nullptr restores the desktop one.
    static void SetCurrent(Vibrator* vibrator);
};

}  // namespace cascade
