#pragma once

#include <atomic>
#include <functional>
#include <map>

namespace engine::net {

// Counts the network operations under way (HTTP transfers, time exchanges), from their start
// until their outcome has been handed over. A headless run reads it to keep game time from
// running ahead of the wall clock while an answer is awaited.
class NetworkActivity {
  public:
    static int Outstanding() { return count_.load(std::memory_order_acquire); }
    // Operations whose worker is still waiting for its answer. Once none is, every answer under
    // way is in hand and will be taken by the next frame.
    static int Unsettled() { return unsettled_.load(std::memory_order_acquire); }
    static void BeginSettling() { unsettled_.fetch_add(1, std::memory_order_acq_rel); }
    static void EndSettling() { unsettled_.fetch_sub(1, std::memory_order_acq_rel); }

    // A client that moves its own answers along between frames (main thread only): it waits up
    // to the given milliseconds for progress and says whether none is still under way.
    using Settler = std::function<bool(int waitMs)>;
    static void AddSettler(const void* owner, Settler settler) { settlers_[owner] = std::move(settler); }
    static void RemoveSettler(const void* owner) { settlers_.erase(owner); }
    // True once every answer under way is in hand, ready for the next frame to take.
    static bool Settle(int waitMs) {
        bool settled = true;
        for (auto& [owner, settler] : settlers_) settled = settler(waitMs) && settled;
        return settled && Unsettled() == 0;
    }

    // Counts one operation for its lifetime.
    class Token {
      public:
        Token() { count_.fetch_add(1, std::memory_order_acq_rel); }
        ~Token() { count_.fetch_sub(1, std::memory_order_acq_rel); }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
    };

  private:
    static inline std::atomic<int> count_{0};
    static inline std::atomic<int> unsettled_{0};
    static inline std::map<const void*, Settler> settlers_;
};

}  // namespace engine::net
