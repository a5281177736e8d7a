#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/LiveList.h"

namespace engine::anim {

// The engine's live list with orders of its own: an instance takes the next order when it is
// made, and a pass steps only the instances made before it began.
template <class T>
class LiveList : public engine::LiveList<T> {
  public:
    // The order of an instance being made; it keeps it for life.
    uint64_t NewOrder() { return made_++; }

    template <class F>
    void ForEach(F&& f) {
        engine::LiveList<T>::ForEach(std::forward<F>(f), made_);
    }

  private:
    uint64_t made_ = 0;
};

}  // namespace engine::anim
