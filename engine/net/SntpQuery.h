#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/NetworkActivity.h"
#include "engine/net/SntpExchange.h"

namespace engine::net {

// One SntpExchange::Query on a worker thread, so that the frame loop goes on while the name
// lookup and the wait for the reply take their time. The result is read on the owner's thread
// once done() says so.
class SntpQuery {
  public:
    SntpQuery(std::string host, int port, uint8_t firstByte, std::chrono::milliseconds timeout);
    // Cancels a wait still running and joins the worker (a name lookup in progress ends first).
    ~SntpQuery();
    SntpQuery(const SntpQuery&) = delete;
    SntpQuery& operator=(const SntpQuery&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Only once done().
    const SntpExchange::Result& result() const { return result_; }
    // Ends the wait for a reply within a few milliseconds; done() follows.
    void Cancel() { cancel_.store(true); }

  private:
    NetworkActivity::Token activity_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    SntpExchange::Result result_;
    std::thread worker_;
};

}  // namespace engine::net
