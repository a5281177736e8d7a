/*
 * Keeps waiting requests in a deque and hands them out oldest first. Each method takes the same
 * mutex, so threads can add and remove entries concurrently. The static reset empties the queue,
 * and the state dump reports its length.
 */
#include "foundations/RequestQueue.h"

#include "engine/core/StateDump.h"
#include "engine/core/Statics.h"

RequestQueue RequestQueue::Instance;
std::mutex RequestQueue::_requestsLock;

namespace {
engine::StaticReset reset([] { RequestQueue::Instance.Clear(); });

struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("RequestQueue", [] {
            return nlohmann::json{{"QueueSize", RequestQueue::Instance.QueueSize()}};
        });
    }
} dumpRegistration;
}  // namespace

void RequestQueue::EnqueueRequest(RequestData request) {
    std::lock_guard lock(_requestsLock);
    _requests.push_back(std::move(request));
}

RequestData RequestQueue::DequeueRequest() {
    std::lock_guard lock(_requestsLock);
    if (_requests.empty()) return {};
    // The record is moved out before pop_front destroys its slot.
    RequestData oldest = std::move(_requests.front());
    _requests.pop_front();
    return oldest;
}

int RequestQueue::QueueSize() const {
    // The count may be outdated once the lock is released.
    std::lock_guard lock(_requestsLock);
    return static_cast<int>(_requests.size());
}

void RequestQueue::Clear() {
    std::lock_guard lock(_requestsLock);
    _requests.clear();
}
