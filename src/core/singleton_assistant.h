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
    static T* main() { return main_.get(); }

protected:
    SingletonAssistant() { main_ = Handle<T>(static_cast<T*>(this)); }

private:
    static inline Handle<T> main_;
};

}  // namespace cascade
