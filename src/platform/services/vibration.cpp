/*
 * Holds one vibration state per world: a built-in desktop vibrator, which counts requests, and a
 * pointer that overrides it while set.
 */
#include "platform/services/vibration.h"

#include "platform/log.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {
struct VibrationState {
    DesktopVibrator desktop;
    Vibrator* current = nullptr;
};
VibrationState& State() { return WorldState::Of<VibrationState>(); }
}  // namespace

void DesktopVibrator::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Each counter is atomic by itself, but the three are not updated as a unit: another thread
    // may read the new count beside the old sum.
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

DesktopVibrator& DesktopVibrator::instance() { return State().desktop; }

Vibrator& VibratorService::current() {
    VibrationState& state = State();
    return state.current ? *state.current : state.desktop;
}

void VibratorService::SetCurrent(Vibrator* vibrator) { State().current = vibrator; }

}  // namespace cascade
