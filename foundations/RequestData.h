#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

// The outcome of a queued request: {1: body}, {-1: the offline text} or {-2: the error}.
using ReplyMap = std::map<int, std::string>;
using ReplyCallback = std::function<void(const ReplyMap&)>;
using RequestHeaders = std::map<std::string, std::string>;

// One queued request, copied into and out of the queue. An empty record (no url, no callback)
// stands for "nothing was waiting".
struct RequestData {
    static constexpr int kPost = 1;
    static constexpr int kGet = 0;

    std::string url;
    // 1: multipart-form POST; anything else: GET.
    int type = kGet;
    std::vector<engine::net::FormField> postFields;
    RequestHeaders customHeaders;
    ReplyCallback callBack;
    // Seconds.
    int timeout = 0;
    // Longest body taken in; 0: the request layer's own limit.
    size_t maxBodyBytes = 0;
    // When set, the share of the body received so far, written every frame.
    std::shared_ptr<float> progress;
};
