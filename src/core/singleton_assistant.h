// SingletonAssistant<T>: base of the managers. `main` refers to the instance of T made last; it reads
// as absent once that instance is destroyed.
#pragma once

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

template <typename T>
class SingletonAssistant : public Part {
public:
    // The cast waits until it is asked for: while the base is being built the object is not a T yet.
    static T* main() { return static_cast<T*>(main_.get()); }

protected:
    SingletonAssistant() { main_ = Handle<Part>(this); }

private:
    static inline Handle<Part> main_;
};

}  // namespace cascade
