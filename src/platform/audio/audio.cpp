#include "platform/audio/audio.h"

#include <atomic>

#include "platform/audio/silent_audio.h"

namespace cascade {
namespace {
std::atomic<AudioOutput*> gOutput{nullptr};
}  // namespace

SilentAudio& Audio::silent() {
    static SilentAudio silentOutput;
    return silentOutput;
}

AudioOutput& Audio::output() {
    AudioOutput* current = gOutput.load(std::memory_order_acquire);
    return current ? *current : silent();
}

void Audio::SetOutput(AudioOutput* output) {
    gOutput.store(output, std::memory_order_release);
}

}  // namespace cascade
