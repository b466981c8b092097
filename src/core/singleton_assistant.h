// SingletonAssistant<T>: base of the managers. `main` refers to the instance of T that joined the
// running game's scene last; it reads as absent once that instance is destroyed, and a prototype
// (a node outside any scene) never becomes it.
#pragma once

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_state.h"

namespace cascade {

// Where the `main` instance of a class is kept: in the running world's state.
template <typename T>
struct MainInstance {
    Handle<T> instance;

    static T* Get() {
        if (!WorldState::HasCurrent()) return nullptr;
        const MainInstance* slot = WorldState::Current().Find<MainInstance>();
        return slot ? slot->instance.get() : nullptr;
    }
    static void Set(Scene& scene, T* instance) { scene.state().Get<MainInstance>().instance = instance; }
};

template <typename T>
class SingletonAssistant : public Part {
public:
    static T* main() { return MainInstance<T>::Get(); }

private:
    // The cast is safe here: the object is complete by the time it joins a scene.
    void JoinedScene() override { MainInstance<T>::Set(*scene(), static_cast<T*>(this)); }
};

}  // namespace cascade
