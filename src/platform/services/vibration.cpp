#include "platform/services/vibration.h"

#include "platform/log.h"

namespace cascade {
namespace {
std::atomic<Vibrator*> gVibrator{nullptr};
}  // namespace

void DesktopVibrator::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    calls_.fetch_add(1);
    totalMilliseconds_.fetch_add(milliseconds);
    last_.store(milliseconds);
    Log::Debug("Vibrate {} ms (no vibrator on this device)", milliseconds);
}

void DesktopVibrator::Reset() {
    calls_.store(0);
    totalMilliseconds_.store(0);
    last_.store(0);
}

DesktopVibrator& DesktopVibrator::instance() {
    static DesktopVibrator desktopVibrator;
    return desktopVibrator;
}

Vibrator& VibratorService::current() {
    Vibrator* set = gVibrator.load(std::memory_order_acquire);
    return set ? *set : DesktopVibrator::instance();
}

void VibratorService::SetCurrent(Vibrator* vibrator) {
    gVibrator.store(vibrator, std::memory_order_release);
}

}  // namespace cascade
