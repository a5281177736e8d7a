#pragma once

#include <deque>
#include <mutex>

#include "foundations/RequestData.h"

// The process-wide first-in-first-out queue of requests waiting to be sent.
class RequestQueue {
  public:
    static RequestQueue Instance;

    void EnqueueRequest(RequestData request);
    // The oldest entry, or an empty record when nothing waits.
    RequestData DequeueRequest();
    int QueueSize() const;
    void Clear();

  private:
    static std::mutex _requestsLock;
    std::deque<RequestData> _requests;
};
