// Base of everything a handle can point at: scene nodes and parts.
#pragma once

#include <memory>

namespace cascade {

class Object;

// Shared by an object and every handle to it; the object clears it when it dies.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->object = nullptr; }

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return life_; }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace cascade
