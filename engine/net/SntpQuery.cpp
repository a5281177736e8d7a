/*
 * Runs the blocking time query on a detached worker that keeps the shared state alive through its
 * own pointer, even after the owner is gone.
 */
#include "engine/net/SntpQuery.h"

#include <thread>
#include <utility>

namespace engine::net {

SntpQuery::SntpQuery(std::string host, int port, uint8_t firstByte, std::chrono::milliseconds timeout)
    : shared_(std::make_shared<Shared>()) {
    NetworkActivity::BeginSettling();
    std::thread([shared = shared_, host = std::move(host), port, firstByte, timeout] {
        shared->result = SntpExchange::Query(host, port, firstByte, timeout, &shared->cancel);
        // Stored after the result, so a reader that sees done also sees the result.
        shared->done.store(true, std::memory_order_release);
        NetworkActivity::EndSettling();
    }).detach();
}

SntpQuery::~SntpQuery() {
    shared_->cancel.store(true);
}

}  // namespace engine::net
