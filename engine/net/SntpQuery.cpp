#include "engine/net/SntpQuery.h"

#include <utility>

namespace engine::net {

SntpQuery::SntpQuery(std::string host, int port, uint8_t firstByte, std::chrono::milliseconds timeout)
    : worker_([this, host = std::move(host), port, firstByte, timeout] {
          result_ = SntpExchange::Query(host, port, firstByte, timeout, &cancel_);
          done_.store(true, std::memory_order_release);
      }) {}

SntpQuery::~SntpQuery() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

}  // namespace engine::net
