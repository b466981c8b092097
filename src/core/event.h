// Event<Args...>: a list of listeners called in the order they were added, synchronously, inside
// Invoke. Invoke works on a snapshot, so a listener may add or remove listeners safely: the list is
// shared until it changes, so raising an event costs no copy.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cascade {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
        next->emplace_back(id, std::move(listener));
        listeners_ = std::move(next);
        return id;
    }
    void RemoveListener(int id) {
        if (!listeners_) return;
        auto next = std::make_shared<List>(*listeners_);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        listeners_ = next->empty() ? nullptr : std::move(next);
    }
    void RemoveAllListeners() { listeners_.reset(); }
    std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        if (!listeners_) return;
        const std::shared_ptr<const List> snapshot = listeners_;
        for (const auto& [id, listener] : *snapshot) listener(args...);
    }

private:
    using List = std::vector<std::pair<int, Listener>>;
    std::shared_ptr<const List> listeners_;
    int nextId_ = 1;
};

}  // namespace cascade
