#include "platform/audio/audio.h"

#include "platform/audio/silent_audio.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {
// A game plays through its own output; without one set, it records into a silent one.
struct AudioState {
    SilentAudio silent{SilentAudio::kDefaultRemembered};
    AudioOutput* output = nullptr;
};
AudioState& State() { return WorldState::Of<AudioState>(); }
}  // namespace

SilentAudio& Audio::silent() { return State().silent; }

AudioOutput& Audio::output() {
    AudioState& state = State();
    return state.output ? *state.output : state.silent;
}

void Audio::SetOutput(AudioOutput* output) { State().output = output; }

}  // namespace cascade
