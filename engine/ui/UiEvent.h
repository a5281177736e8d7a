#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

// A list of listeners called in the order they were added. An invocation calls the listeners
// present when it began: listeners added or removed meanwhile take effect from the next one.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    bool RemoveListener(ListenerId id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (auto& entry : snapshot)
            if (entry.call) entry.call(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
