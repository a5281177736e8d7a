/*
 * Runs HTTP transfers through curl's multi interface and turns each outcome into an HttpResponse.
 * Send has Prepare build a Transfer and files it in transfers_, or in refused_ when it could not
 * start. Poll drives curl, takes ended transfers out of the map and passes them through Finish and
 * Redirect; a redirect that is followed goes back in through Resend, and the rest reach Deliver. A
 * Transfer owns what its curl handle points at, so it has to leave the multi handle before it is
 * destroyed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/net/NetworkActivity.h"

namespace engine::net {

struct HttpClient::Transfer {
    TransferId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    Completion completion;
    size_t maxBodyBytes = 0;
    // Shared with whoever made the request, so the float stays valid for ReportProgress even if
    // the other holder lets go.
    std::shared_ptr<float> progress;
    bool tooLarge = false;
    std::string body;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Counted from the send until the reply has been handed over.
    NetworkActivity::Token activity;
    // Kept for a redirect, which is sent again as a new transfer; the redirects taken so far.
    HttpRequest request;
    long redirects = 0;

    // The easy handle goes first because it still refers to the mime parts and the header list.
    // Members may be null when Prepare stopped early.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
constexpr long kMaxRedirects = 32;
constexpr const char* kProtocols = "http,https";

// A throw leaves the once_flag unset, so the next HttpClient tries the start again instead of
// going on without curl.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("CUSTOM ERROR! libcurl could not start");
    });
}

// A CR or LF inside a header would end its line early and turn the remainder into a header of its
// own.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Scheme, host and port of a URL as curl reads them; empty when it cannot read the URL.
std::string Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = std::string(scheme) + "://" + host + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}
}  // namespace

// Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR;
// tooLarge lets Finish tell this case from other write errors. With a limit of 10 and 8 bytes
// held, a piece of 2 is kept and a piece of 3 is refused whole.
size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Keeps the last status line, so a redirect's final answer is the one reported.
size_t HttpClient::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        // Copied into a string, as curl's buffer is only good during this call.
        transfer.statusLine = line;
    }
    return size * count;
}

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("CUSTOM ERROR! libcurl could not make a multi handle");
    NetworkActivity::AddSettler(this, [this](int waitMs) { return Settle(waitMs); });
}

// Waits for at most waitMs, less if a socket becomes active, then does one round of work. Ended
// transfers stay in transfers_ until Poll reads their messages, so true can be returned while the
// map is not empty. Entries in refused_ are not waited for.
bool HttpClient::Settle(int waitMs) {
    if (transfers_.empty()) return true;
    curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl_multi_perform(multi_, &running);
    return running == 0;
}

HttpClient::~HttpClient() {
    // The settler captured this, so it is withdrawn before anything it uses is taken down.
    NetworkActivity::RemoveSettler(this);
    // Each easy handle leaves the multi handle before clear() destroys it, and the multi handle
    // itself is cleaned up last.
    for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

// An id is returned even for a request that could not start. Its failure waits in refused_ so that
// the caller hears of it through the completion, as with any other error.
HttpClient::TransferId HttpClient::Send(HttpRequest request, Completion completion) {
    TransferId id = nextId_++;
    std::string problem;
    std::unique_ptr<Transfer> transfer = Prepare(id, std::move(request), std::move(completion), problem);
    if (problem.empty() && curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK)
        problem = "the transfer could not be started";
    if (!problem.empty()) {
        refused_.emplace_back(std::move(transfer), HttpResponse{HttpError::ConnectionError, problem});
        return id;
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// Sets problem when the request cannot go out, yet still returns the Transfer, because it carries
// the completion that has to be told. The caller adds the handle to the multi handle only while
// problem is empty.
std::unique_ptr<HttpClient::Transfer> HttpClient::Prepare(TransferId id, HttpRequest request,
                                                          Completion completion, std::string& problem) {
    auto t = std::make_unique<Transfer>();
    // The full copy is taken before progress is moved out below, so a request resent for a
    // redirect still reports to the same float.
    t->request = request;
    t->id = id;
    t->completion = std::move(completion);
    t->maxBodyBytes = request.maxBodyBytes;
    t->progress = std::move(request.progress);
    t->easy = curl_easy_init();
    if (!t->easy) {
        problem = "the transfer could not be made";
        return t;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    // Redirects are followed here, one transfer each, only within the same scheme and host.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A request goes out once: curl would send it again on a new connection when a reused one
    // turns out dead, and the server may have taken the first. A POST gets a connection of its own.
    if (request.method == HttpMethod::Post) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The limit covers one whole transfer, and each redirect followed starts with a fresh one.
    // Zero means no limit to curl.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    // curl keeps these raw pointers. They stay valid when the unique_ptr moves between containers,
    // since the Transfer itself does not move.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    for (const auto& [name, value] : request.headers) {
        // A colon in the name would shift where the name ends: "A:B" with value "c" would be read
        // as header A with value "B: c".
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            problem = "the request header '" + name + "' is not a single name and value";
            return t;
        }
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    // For a form curl writes the multipart type itself, including the boundary it picked, so no
    // type is added here.
    if (request.method == HttpMethod::Post && !request.form && !request.contentType.empty())
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    switch (request.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post:
            if (request.form) {
                t->mime = curl_mime_init(e);
                for (const FormField& field : *request.form) {
                    curl_mimepart* part = curl_mime_addpart(t->mime);
                    curl_mime_name(part, field.name.c_str());
                    curl_mime_data(part, field.value.data(), field.value.size());
                }
                curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
            } else {
                // The size has to be set before COPYPOSTFIELDS, which otherwise measures the body
                // up to its first zero byte. The copying option is needed because request ends
                // with this function.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            }
            break;
    }
    return t;
}

// A running transfer is detached from curl before it is erased. A refused one is not in the multi
// handle, so dropping its entry is enough.
void HttpClient::Abort(TransferId id) {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
        return;
    }
    std::erase_if(refused_, [id](const auto& entry) { return entry.first->id == id; });
}

void HttpClient::Poll() {
    // Nothing under way: curl has nothing to do and nothing to tell.
    if (transfers_.empty() && refused_.empty()) return;
    // Taking the refused entries into a local list keeps the delivery loop steady: a Send from a
    // callback that is refused lands in refused_ and waits for the next Poll.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> ended = std::move(refused_);
    refused_.clear();
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Read now, because the message is no longer valid once its handle has been removed from
        // the multi handle.
        int code = message->data.result;
        curl_multi_remove_handle(multi_, message->easy_handle);
        auto it = transfers_.find(raw->id);
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        HttpResponse response = Finish(*transfer, code);
        if (std::optional<HttpRequest> next = Redirect(*transfer, response)) {
            // A resent request has taken the completion with it, so there is nothing to deliver
            // yet. When resending fails, Resend gives the completion back and the failure is
            // delivered below.
            if (Resend(*transfer, std::move(*next))) continue;
            response = HttpResponse{HttpError::ConnectionError, "the redirect could not be followed"};
        }
        ended.emplace_back(std::move(transfer), std::move(response));
    }
    // Runs before the callbacks, which may add to or erase from the map being walked.
    for (auto& [id, transfer] : transfers_) ReportProgress(*transfer);
    // Called back only after curl is done with its list, so a callback may send or abort freely.
    for (auto& [transfer, response] : ended) Deliver(*transfer, response);
}

// The request a redirect answer leads to, none when the answer is no redirect. A redirect that
// would change the scheme or the host, or send a body again, is not followed: the answer fails.
std::optional<HttpRequest> HttpClient::Redirect(Transfer& transfer, HttpResponse& response) {
    // A 3xx answer without a redirect target, such as a 304, passes through as an ordinary reply.
    if (!response.ok() || response.status < 300 || response.status >= 400) return std::nullopt;
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || !*location) return std::nullopt;
    // The string belongs to the easy handle, so it is copied. curl has already resolved a relative
    // Location against the request's URL.
    const std::string target = location;
    std::string refusal;
    if (transfer.request.method == HttpMethod::Post)
        refusal = "a redirect of a POST is not followed";
    else if (Origin(target).empty() || Origin(target) != Origin(transfer.request.url))
        refusal = "a redirect to another scheme or host is not followed";
    else if (transfer.redirects >= kMaxRedirects)
        refusal = "more than " + std::to_string(kMaxRedirects) + " redirects";
    if (!refusal.empty()) {
        response =
            HttpResponse{HttpError::ConnectionError, refusal + " (" + std::to_string(response.status) + ")"};
        // A refused redirect counts as a connection failure, so its status is kept only in the
        // text, as in "... is not followed (302)".
        response.status = 0;
        return std::nullopt;
    }
    HttpRequest next = transfer.request;
    next.url = target;
    return next;
}

// The redirect's request goes out under the same id, with the same completion.
bool HttpClient::Resend(Transfer& transfer, HttpRequest request) {
    std::string problem;
    std::unique_ptr<Transfer> next =
        Prepare(transfer.id, std::move(request), std::move(transfer.completion), problem);
    next->redirects = transfer.redirects + 1;
    if (!problem.empty() || curl_multi_add_handle(multi_, next->easy) != CURLM_OK) {
        // Prepare was given the completion, so it is taken back before next is destroyed;
        // otherwise Poll would have nobody to tell.
        transfer.completion = std::move(next->completion);
        return false;
    }
    transfers_.emplace(next->id, std::move(next));
    return true;
}

void HttpClient::ReportProgress(Transfer& transfer) {
    if (!transfer.progress) return;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // curl gives -1 when the reply names no length, and an empty reply gives 0; neither can be
    // divided by, so progress stays at 0. Otherwise 250 bytes of 1000 give 0.25.
    if (length <= 0) {
        *transfer.progress = 0;
        return;
    }
    const double share = static_cast<double>(transfer.body.size()) / static_cast<double>(length);
    *transfer.progress = static_cast<float>(std::min(share, 1.0));
}

HttpResponse HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpResponse response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    auto code = static_cast<CURLcode>(curlCode);
    // curl reports CURLE_OK for a 404, as the exchange itself worked, so the status has to be
    // checked here.
    if (code == CURLE_OK && response.status >= 400) {
        response.error = HttpError::ProtocolError;
        response.errorText = transfer.statusLine.empty() ? "HTTP error " + std::to_string(response.status)
                                                         : transfer.statusLine;
    } else if (transfer.tooLarge) {
        response.error = HttpError::DataProcessingError;
        // Tested ahead of the curl code, since stopping in OnBody also shows up as
        // CURLE_WRITE_ERROR and would get a vaguer text.
        response.errorText = "the reply is longer than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING
                             ? HttpError::DataProcessingError
                             : HttpError::ConnectionError;
        response.errorText = curl_easy_strerror(code);
        if (transfer.errorBuffer[0] != '\0') response.errorText += std::string(": ") + transfer.errorBuffer;
    }
    // A failed response carries no body, so whatever arrived before the failure goes away with the
    // Transfer.
    if (response.ok()) response.body = std::move(transfer.body);
    return response;
}

// Exceptions stop here, so one failing handler does not keep the remaining replies of the same
// Poll from being delivered.
void HttpClient::Deliver(Transfer& transfer, const HttpResponse& response) {
    if (!transfer.completion) return;
    try {
        transfer.completion(response);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("HTTP reply handler failed: ") + e.what());
    } catch (...) {
        Debug::LogError("HTTP reply handler failed: unknown exception");
    }
}

}  // namespace engine::net
