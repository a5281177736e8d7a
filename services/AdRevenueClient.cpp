/*
 * Reports one paid ad impression as a form POST and logs how it went. FormFields sets the names
 * and order, FormBody encodes them, and Request adds the address, key header and time-out.
 * SendAdRevenue logs the fields, sends the request through the caller's client, waits for the
 * answer and logs success or error. The outcome goes to the logs alone; the caller gets no result
 * back.
 */
#include "services/AdRevenueClient.h"

#include <cctype>
#include <chrono>
#include <memory>
#include <optional>

#include "foundations/DebugLogger.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "services/ServicesSettings.h"

namespace {
const std::string kSeparator(31, '=');

std::string ErrorName(engine::net::HttpError error) {
    switch (error) {
        case engine::net::HttpError::None:
            return "Success";
        case engine::net::HttpError::ConnectionError:
            return "ConnectionError";
        case engine::net::HttpError::ProtocolError:
            return "ProtocolError";
        case engine::net::HttpError::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached just for a value outside the listed ones, which is then named as a connection error.
    return "ConnectionError";
}

bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

// Encodes byte by byte in the form style, where a space becomes "+": "a b&c" gives "a+b%26c". A
// character of several UTF-8 bytes gives one escape per byte, so "é" becomes "%C3%A9". The bytes
// are unsigned so that the shift yields an index from 0 to 15.
std::string Encode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

// The path brings its own leading slash, so a host setting that ended in one would give a double
// slash.
std::string AdRevenueClient::endpointUrl() {
    return ServicesSettings::Current().adRevenueHost + kPath;
}

std::string AdRevenueClient::RevenueText(double revenue) {
    return PrefsNumberText::FormatDouble(revenue);
}

std::vector<std::pair<std::string, std::string>> AdRevenueClient::FormFields(const AdRevenueData& data) {
    return {{"CountryCode", data.CountryCode}, {"AdUnit", data.AdUnit},
            {"AdType", data.AdType},           {"AdRevenue", RevenueText(data.AdRevenue)},
            {"MediaSource", data.MediaSource}, {"Campaign", data.Campaign},
            {"CampaignId", data.CampaignId}};
}

std::string AdRevenueClient::FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // The body is empty just before the first field, since even an empty name and value add
        // "=". So no separator leads or trails.
        if (!body.empty()) body += '&';
        body += Encode(name) + "=" + Encode(value);
    }
    return body;
}

engine::net::HttpRequest AdRevenueClient::Request(const AdRevenueData& data) {
    engine::net::HttpRequest request;
    request.method = engine::net::HttpMethod::Post;
    request.url = endpointUrl();
    request.body = FormBody(FormFields(data));
    request.contentType = "application/x-www-form-urlencoded";
    // The key travels as a header and not as a form field, so it is not among the fields that
    // SendAdRevenue logs.
    request.headers = {{"Key01", ServicesSettings::Current().adRevenueKey}};
    request.timeout = std::chrono::seconds(timeoutSeconds);
    return request;
}

// `data` is taken by value so that the routine's frame owns it: its AdUnit is still read after the
// wait. `http` is a reference and is not kept alive by the routine.
engine::Routine AdRevenueClient::SendAdRevenue(engine::net::HttpClient& http, AdRevenueData data) {
    const std::string type = data.AdType;
    DebugLogger::LogFull(type, kSeparator);
    // Built here for the log lines; Request builds the same list again from the same data for the
    // body.
    const auto fields = FormFields(data);
    LogManager::Log("MediaSource: " + data.MediaSource);
    LogManager::Log("Campaign: " + data.Campaign);
    LogManager::Log("CampaignId: " + data.CampaignId);
    engine::net::HttpRequest request = Request(data);
    for (const auto& [name, value] : fields) DebugLogger::LogFull(type, name + ": " + value);

    // Empty until the callback stores the response, which is what the wait tests. The callback
    // shares ownership, so an answer that arrives after the routine is gone still has a valid
    // place to be written.
    auto answer = std::make_shared<std::optional<engine::net::HttpResponse>>();
    http.Send(std::move(request),
              [answer](const engine::net::HttpResponse& response) { *answer = response; });
    // The wait holds a plain pointer: the shared answer stays with the frame and the transfer.
    const std::optional<engine::net::HttpResponse>* got = answer.get();
    co_await engine::WaitUntil([got] { return got->has_value(); });
    // Reading the optional is valid here because the wait ended on has_value(), and `answer` keeps
    // the response alive to the end of the routine.
    const engine::net::HttpResponse& response = **answer;

    LogManager::Log("Response: " + response.body);
    DebugLogger::LogFull(type, kSeparator);
    if (response.ok()) {
        LogManager::Log("Success: " + response.body);
        DebugLogger::LogFull(type, "Response" + data.AdUnit + " Success: " + response.body);
    } else {
        const std::string result = ErrorName(response.error);
        LogManager::Error("Error: " + result + " | " + response.errorText);
        DebugLogger::LogFull(type,
                             "Response" + data.AdUnit + " Error: " + result + " | " + response.errorText);
    }
    DebugLogger::LogFull(type, kSeparator);
}
