// Vibration: the game's channel to the device's vibrator. A request waits until the end of the frame
// and at most one vibration starts per frame (the longest asked for); the device is the running
// game's Vibrator (platform/services), which on a desktop only logs at debug level.
//
//   Vibration::Vibrate(40);
#pragma once

#include <cstdint>
#include <optional>

#include "core/singleton_assistant.h"

namespace cascade {

class Vibration : public SingletonAssistant<Vibration> {
    CASCADE_PART(Vibration)
public:
    // A request of `milliseconds`; with no Vibration in the game, straight to the device.
    static void Vibrate(int milliseconds);

    std::optional<std::int64_t> vibrationTime;

protected:
    void LateUpdate() override;
};

}  // namespace cascade
