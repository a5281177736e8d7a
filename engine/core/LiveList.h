#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// The items of one kind that have something to do each frame, kept in the order they were made
// (a component's creationOrder), for the pass that walks them: an item joins when it gets
// something to do and leaves when it has nothing, so the pass never looks at the others. A pass
// calls exactly those a walk over every item would: made before the bound it is given, and on
// the list when reached, including one that joined during the pass further on.
template <class T>
class LiveList {
  public:
    static constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

    void Join(T* item, uint64_t order) {
        auto at = Find(order);
        if (at != slots_.end() && at->order == order) {
            // Back in the slot it left during this pass.
            at->item = item;
            return;
        }
        const size_t index = static_cast<size_t>(at - slots_.begin());
        slots_.insert(at, Slot{order, item});
        if (passing_ && index <= cursor_) ++cursor_;
    }

    void Leave(uint64_t order) {
        auto at = Find(order);
        if (at == slots_.end() || at->order != order) return;
        if (passing_) {
            at->item = nullptr;
            holes_ = true;
        } else {
            slots_.erase(at);
        }
    }

    void Set(T* item, uint64_t order, bool live) {
        if (live) {
            Join(item, order);
        } else {
            Leave(order);
        }
    }

    // Calls f on each item on the list made before end. A pass from inside a pass calls f on the
    // members as they stand when it begins, which f must check are still alive.
    template <class F>
    void ForEach(F&& f, uint64_t end = kNoBound) {
        if (passing_) {
            const std::vector<Slot> members = slots_;
            for (const Slot& s : members)
                if (s.order < end && s.item) f(*s.item);
            return;
        }
        passing_ = true;
        struct Done {
            LiveList& list;
            ~Done() {
                list.passing_ = false;
                if (!list.holes_) return;
                std::erase_if(list.slots_, [](const Slot& s) { return s.item == nullptr; });
                list.holes_ = false;
            }
        } done{*this};
        for (cursor_ = 0; cursor_ < slots_.size(); ++cursor_) {
            const Slot s = slots_[cursor_];
            if (s.order >= end) break;
            if (s.item) f(*s.item);
        }
    }

    size_t size() const { return slots_.size(); }

  private:
    struct Slot {
        uint64_t order;
        T* item;
    };

    typename std::vector<Slot>::iterator Find(uint64_t order) {
        return std::lower_bound(slots_.begin(), slots_.end(), order,
                                [](const Slot& s, uint64_t o) { return s.order < o; });
    }

    std::vector<Slot> slots_;
    size_t cursor_ = 0;
    bool passing_ = false;
    bool holes_ = false;
};

}  // namespace engine
