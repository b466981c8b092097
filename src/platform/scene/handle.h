// Handle<T>: a non-owning reference to a node or part that reads as absent once the target is
// destroyed. Use it for every reference between scene objects; raw pointers may dangle.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/scene/cached_cast.h"
#include "platform/scene/object.h"

namespace cascade {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Handle(T* target) { Reset(target); }  // NOLINT: reads like a pointer

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : life_(other.life_), target_(other.target_) {}  // NOLINT

    T* get() const { return life_ && life_->object ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they point at the same live object (or both are absent).
    template <typename U>
    bool operator==(const Handle<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset(T* target = nullptr) {
        target_ = target;
        life_.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            life_ = static_cast<const Object*>(target)->life();
        } else {
            // An interface type: the object behind it must be an Object.
            const auto* object = dynamic_cast<const Object*>(target);
            if (object) life_ = object->life();
            else target_ = nullptr;
        }
    }

    // The object this handle was last set to, even if it died; for bookkeeping only.
    const ObjectLife* lifeToken() const { return life_.get(); }

private:
    template <typename U>
    friend class Handle;

    std::shared_ptr<ObjectLife> life_;
    T* target_ = nullptr;
};

// Casts along the class tree; absent when the object is not of the class.
template <typename T, typename U>
Handle<T> HandleCast(const Handle<U>& from) {
    return Handle<T>(CachedCast<T>(from.get()));
}

}  // namespace cascade
