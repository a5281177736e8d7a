#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

// HTTP over one libcurl multi handle. Nothing blocks: Send hands a transfer to curl and Poll,
// called once a frame on the main thread (as a runtime System at the end of the frame), moves
// every transfer along and calls back those that have ended, each exactly once. TLS peers and
// host names are verified; only http and https are spoken, redirects included.
class HttpClient final : public System {
  public:
    using TransferId = uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    // Drops every transfer still running without calling it back.
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The completion runs from a later Poll, never from inside Send.
    TransferId Send(HttpRequest request, Completion completion);
    // Ends a transfer without calling it back.
    void Abort(TransferId id);
    size_t inFlight() const { return transfers_.size() + refused_.size(); }

    void Poll();
    void OnEndOfFrame() override { Poll(); }
    // Between frames: moves the transfers along for up to waitMs without calling any back;
    // true once none is still under way.
    bool Settle(int waitMs);

  private:
    struct Transfer;

    std::unique_ptr<Transfer> Prepare(TransferId id, HttpRequest request, Completion completion,
                                      std::string& problem);
    static HttpResponse Finish(Transfer& transfer, int curlCode);
    static std::optional<HttpRequest> Redirect(Transfer& transfer, HttpResponse& response);
    bool Resend(Transfer& transfer, HttpRequest request);
    static void Deliver(Transfer& transfer, const HttpResponse& response);
    static void ReportProgress(Transfer& transfer);
    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);
    static size_t OnHeader(char* data, size_t size, size_t count, void* transfer);

    void* multi_ = nullptr;
    TransferId nextId_ = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
    // Requests that could not be handed to curl; they fail at the next Poll.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> refused_;
};

}  // namespace engine::net
