#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Live instances of a component type in creation order. Instances add themselves when built and
// remove themselves when freed, so the list never holds a dangling pointer.
template <class T>
class InstanceRegistry {
  public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }

    // A copy that survives instances being created or freed while it is walked.
    std::vector<Ref<T>> Snapshot() const {
        std::vector<Ref<T>> out;
        out.reserve(items_.size());
        for (T* item : items_) out.emplace_back(item);
        return out;
    }

  private:
    std::vector<T*> items_;
};

}  // namespace engine
