#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/NetworkActivity.h"
#include "engine/net/SntpExchange.h"

namespace engine::net {

// One SntpExchange::Query on a worker thread, so that the frame loop goes on while the name
// lookup and the wait for the reply take their time. The result is read on the owner's thread
// once done() says so.
class SntpQuery {
  public:
    SntpQuery(std::string host, int port, uint8_t firstByte, std::chrono::milliseconds timeout);
    // Cancels the wait and lets the worker go: it ends on its own (a name lookup in progress
    // first runs out) and touches nothing but the state it shares with this query.
    ~SntpQuery();
    SntpQuery(const SntpQuery&) = delete;
    SntpQuery& operator=(const SntpQuery&) = delete;

    bool done() const { return shared_->done.load(std::memory_order_acquire); }
    // Only once done().
    const SntpExchange::Result& result() const { return shared_->result; }

  private:
    struct Shared {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        SntpExchange::Result result;
    };

    NetworkActivity::Token activity_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine::net
