#pragma once

#include <functional>
#include <string>
#include <vector>

// An event that carries one sound clip, by its name. The quiz declares the type; nothing raises
// or listens to one yet.
class SoundEvent {
  public:
    using Call = std::function<void(const std::string& clip)>;

    void AddListener(Call call) { listeners_.push_back(std::move(call)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(const std::string& clip) const {
        const std::vector<Call> listeners = listeners_;
        for (const Call& listener : listeners)
            if (listener) listener(clip);
    }
    size_t ListenerCount() const { return listeners_.size(); }

  private:
    std::vector<Call> listeners_;
};
