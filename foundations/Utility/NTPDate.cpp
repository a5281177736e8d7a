/*
 * Keeps a clock that starts from a network time and advances with the engine's uptime, so later
 * changes to the device clock do not move it. A detached worker makes the request and reports
 * through a shared Exchange, while a routine polls that Exchange each frame. When no answer
 * arrives in time, the device clock becomes the starting point and the error handlers are called.
 */
#include "foundations/Utility/NTPDate.h"

#include <chrono>
#include <thread>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/LogManager.h"
#include "platform/LaunchSettings.h"
#include "platform/Reachability.h"

namespace Utility {
namespace {
engine::StaticReset reset([] { NTPDate::Instance = nullptr; });

// NTP counts seconds from 1900 with a 32-bit binary fraction: seconds 2208988800 with fraction 0
// is 1970-01-01 00:00, and a fraction of 2147483648 adds about half a second.
engine::SystemTime FromNtp(const engine::net::SntpTimestamp& t) {
    using namespace std::chrono;
    const sys_days ntpEpoch = year{1900} / January / 1;
    duration<double> sinceEpoch(t.fraction / 4294967295.0 + t.seconds);
    return ntpEpoch + duration_cast<system_clock::duration>(sinceEpoch);
}
}  // namespace

void NTPDate::Awake() {
    // A second clock drops itself before it asks for anything.
    if (!engine::ClaimFirstInstance(Instance, this, engine::DuplicateRule::DestroyComponent)) return;
    if (!processing) RefreshNetworkTimeAsync();
}

void NTPDate::OnDestroy() {
    Dispose();
    engine::ReleaseInstance(Instance, this);
}

void NTPDate::RefreshNetworkTimeAsync() {
    if (ThreadRunning()) return;
    // An earlier routine must not live on, or it could set the time from its old Exchange after
    // this request has begun.
    StopCoroutine(waitForRequest);
    processing = true;
    timeRequest = std::make_shared<Exchange>();
    const platform::LaunchSettings& settings = platform::LaunchSettings::Current();
    if (platform::Reachability::Current() == platform::NetworkReachability::NotReachable) {
        // A finished request without a time sends WaitForRequest straight to its device-clock
        // branch, so no worker is needed.
        timeRequest->threadRunning.store(false);
    } else {
        std::string host = settings.ntpHost.empty() ? NTP_SERVER0 : settings.ntpHost;
        // The detached worker shares ownership of the Exchange, so it can finish even after this
        // component is gone.
        std::thread(&NTPDate::Request, timeRequest, std::move(host), settings.ntpPort).detach();
    }
    waitForRequest = StartCoroutine(WaitForRequest());
}

// Worker thread: touches nothing but its Exchange.
void NTPDate::Request(std::shared_ptr<Exchange> exchange, std::string host, int port) {
    auto timeout = std::chrono::milliseconds(static_cast<int>(NTP_TIMEOUT * 1000));
    auto result =
        engine::net::SntpExchange::Query(host, port, NTP_HEADER, timeout, &exchange->udpClientClosed);
    // The result is written before the flag is cleared; a reader that sees the flag cleared
    // therefore also sees the complete time.
    exchange->recivedTimeData = result.time;
    exchange->threadRunning.store(false);
}

engine::Routine NTPDate::WaitForRequest() {
    // A copy of its own keeps this Exchange alive even if Reset drops timeRequest.
    std::shared_ptr<Exchange> exchange = timeRequest;
    // Bounded on the wall clock like the worker's own receive, not on frames.
    auto begin = std::chrono::steady_clock::now();
    auto limit = std::chrono::duration<double>(NTP_TIMEOUT);
    while (exchange->threadRunning.load() && std::chrono::steady_clock::now() - begin < limit)
        co_await engine::NextFrame();
    // The loop may also end on the time limit while the worker is still writing, so the flag is
    // tested again before the result is read.
    if (!exchange->threadRunning.load() && exchange->recivedTimeData) {
        fromServer = true;
        LogManager::Warning("NTP, Yes. NTP is using server time.");
        SetTime(FromNtp(*exchange->recivedTimeData));
    } else {
        SetTime(engine::DeviceClock::UtcNow());
        fromServer = false;
        LogManager::Warning("NTP, Oh. NTP is using device time.");
        Raise(onTimeRequestError);
    }
}

void NTPDate::SetTime(engine::SystemTime time) {
    // The uptime and the date form one pair and are set before the handlers run, so a handler that
    // calls Date gets the new time.
    updateTime = GetSystemUptime();
    ntpDate = time;
    SetIsTimeInitialized(true);
    processing = false;
    gotTime = true;
}

void NTPDate::SetIsTimeInitialized(bool value) {
    // Handlers hear only the change from false to true; a plain refresh is silent, while one after
    // Reset raises them again.
    bool raise = value && !isTimeInitialized;
    isTimeInitialized = value;
    if (raise) Raise(onTimeInitialized);
}

// With 12:00:00 set at uptime 40, a call at uptime 100 returns 12:01:00. The uptime is also
// remembered for the check on resume.
engine::SystemTime NTPDate::Date() {
    lastSytemUptime = GetSystemUptime();
    auto elapsed = std::chrono::duration<double>(lastSytemUptime - updateTime);
    return ntpDate + std::chrono::duration_cast<engine::SystemTime::duration>(elapsed);
}

void NTPDate::OnApplicationPause(bool paused) {
    if (paused || !isTimeInitialized || processing || ThreadRunning()) return;
    // An uptime lower than the last one seen means the counter started again, so the stored pair
    // no longer gives a valid time.
    if (GetSystemUptime() < lastSytemUptime) RefreshNetworkTimeAsync();
}

// A worker still waiting is let go; the new request does not wait for it.
void NTPDate::Reset() {
    isTimeInitialized = false;
    // Signals the old worker through timeRequest, so it has to precede the reset of that pointer.
    CloseClient();
    timeRequest.reset();
    RefreshNetworkTimeAsync();
}

void NTPDate::Dispose() {
    CloseClient();
}

void NTPDate::CloseClient() {
    if (timeRequest) timeRequest->udpClientClosed.store(true);
}

double NTPDate::GetSystemUptime() {
    return engine::Time::realtimeSinceStartup;
}

int NTPDate::AddOnTimeInitialized(TimeInitialized handler) {
    // Both handler lists draw from one counter, so an id is never shared between them.
    onTimeInitialized.emplace_back(nextHandlerId, std::move(handler));
    return nextHandlerId++;
}

void NTPDate::RemoveOnTimeInitialized(int id) {
    std::erase_if(onTimeInitialized, [id](const auto& h) { return h.first == id; });
}

int NTPDate::AddOnTimeRequestError(TimeRequestError handler) {
    onTimeRequestError.emplace_back(nextHandlerId, std::move(handler));
    return nextHandlerId++;
}

void NTPDate::RemoveOnTimeRequestError(int id) {
    std::erase_if(onTimeRequestError, [id](const auto& h) { return h.first == id; });
}

void NTPDate::Raise(const Handlers& handlers) {
    // Handlers may add or remove entries while they run, which would invalidate the loop over the
    // live list. One removed during the round is still called in it.
    Handlers copy = handlers;
    for (const auto& [id, handler] : copy)
        if (handler) handler();
}

}  // namespace Utility
