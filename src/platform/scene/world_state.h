// WorldState: the mutable state of one running game, kept by its scene. Each subsystem declares a
// plain struct of what it keeps between frames and reaches it through `WorldState::Of<T>()`; the
// struct is made on first use and destroyed with the scene, so two games in a row in one process
// start from the same nothing as two processes do.
//
//   struct SlotIndexState { std::unordered_map<int2, Slot*> slots; };
//   auto& index = WorldState::Of<SlotIndexState>().slots;
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cascade {

class WorldState {
public:
    WorldState() = default;
    ~WorldState() { Clear(); }
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // This world's T, made on first use.
    template <typename T>
    T& Get() {
        const std::size_t id = TypeId<T>();
        if (id < slots_.size() && slots_[id]) return static_cast<Holder<T>*>(slots_[id].get())->value;
        return Make<T>(id);
    }
    // This world's T when it was made already; nullptr otherwise.
    template <typename T>
    T* Find() const {
        const std::size_t id = TypeId<T>();
        return id < slots_.size() && slots_[id] ? &static_cast<Holder<T>*>(slots_[id].get())->value : nullptr;
    }

    // The running world's T: that of the active scene. Throws when no scene exists, as game state
    // outside a game is a programming error.
    template <typename T>
    static T& Of() {
        return Current().Get<T>();
    }
    static WorldState& Current() {
        if (!current_) NoGame();
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }
    // The running world's T when there is a world and it made one; nullptr otherwise.
    template <typename T>
    static T* FindCurrent() {
        return current_ ? current_->Find<T>() : nullptr;
    }

    // Destroys every state, newest first (a later state may refer to an earlier one).
    void Clear() {
        while (!order_.empty()) {
            const std::size_t id = order_.back();
            order_.pop_back();
            slots_[id].reset();
        }
    }

private:
    friend class Scene;

    [[noreturn]] static void NoGame();
    // The active scene's state: the one context the game's code reads, kept in step by Scene.
    static inline WorldState* current_ = nullptr;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        T value = T();
    };

    static std::size_t NextTypeId();
    // Set before main runs; only used once a scene exists.
    template <typename T>
    static inline const std::size_t typeId_ = NextTypeId();
    template <typename T>
    static std::size_t TypeId() {
        return typeId_<T>;
    }

    template <typename T>
    T& Make(std::size_t id) {
        if (id >= slots_.size()) slots_.resize(id + 1);
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        slots_[id] = std::move(holder);
        order_.push_back(id);
        return value;
    }

    std::vector<std::unique_ptr<HolderBase>> slots_;
    std::vector<std::size_t> order_;
};

}  // namespace cascade
