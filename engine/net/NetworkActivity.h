#pragma once

#include <atomic>

namespace engine::net {

// Counts the network operations under way (HTTP transfers, time exchanges), from their start
// until their outcome has been handed over. A headless run reads it to keep game time from
// running ahead of the wall clock while an answer is awaited.
class NetworkActivity {
  public:
    static int Outstanding() { return count_.load(std::memory_order_acquire); }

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
};

}  // namespace engine::net
