#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Head, Post };

struct FormField {
    std::string name;
    std::string value;
};

// What to send. A POST carries either multipart form sections (`form` present, possibly empty)
// or `body` as it is, with `contentType`.
struct HttpRequest {
    static constexpr size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::vector<FormField>> form;
    std::string body;
    std::string contentType;
    // Whole transfer, connection included; zero waits as long as the server keeps it open.
    std::chrono::milliseconds timeout{0};
    // A longer reply is cut off and fails, so a broken or hostile server cannot fill memory.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // When set, every poll writes the share of the body received so far (0 to 1; 0 while the
    // length is unknown). The transfer's end leaves the last value.
    std::shared_ptr<float> progress;
};

}  // namespace engine::net
