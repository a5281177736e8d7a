#pragma once

#include <string>

namespace engine::net {

enum class HttpError {
    None,
    // No answer: name lookup, connection, TLS, time-out, or a request that could not be made.
    ConnectionError,
    // The server answered with a status of 400 or more.
    ProtocolError,
    // The answer could not be taken in (too large, or broken on the way).
    DataProcessingError,
};

struct HttpResponse {
    HttpError error = HttpError::None;
    // For a failure: curl's description, or the status line for an HTTP error status.
    std::string errorText;
    long status = 0;
    std::string body;

    bool ok() const { return error == HttpError::None; }
};

}  // namespace engine::net
