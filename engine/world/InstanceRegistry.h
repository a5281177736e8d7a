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

    // Calls f on every instance there was when the walk began and that has not been destroyed
    // since. Instances may be created or destroyed meanwhile: the memory of a destroyed one is
    // kept until the end of the frame, so it can still be asked. No reference counts are taken.
    template <class F>
    void ForEachLive(F&& f) {
        std::vector<T*> nested;
        std::vector<T*>& walk = walking_ ? nested : scratch_;
        walk.assign(items_.begin(), items_.end());
        const bool outer = !walking_;
        walking_ = true;
        struct Done {
            bool& walking;
            bool outer;
            ~Done() {
                if (outer) walking = false;
            }
        } done{walking_, outer};
        for (T* item : walk)
            if (!item->destroyed()) f(*item);
    }

  private:
    std::vector<T*> items_;
    std::vector<T*> scratch_;
    bool walking_ = false;
};

}  // namespace engine
