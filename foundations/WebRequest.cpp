/*
 * Sends the game's web requests, tests whether a connection really works, and keeps a network
 * clock. Post, Get and Download check reachability, queue an entry and start a routine that takes
 * one entry a frame later and passes it to the HTTP client; the reply returns through the caller's
 * callback. Time is fetched by GetText, GetNTPTime and ExchangeTime in turn, which leave a date
 * and the counter reading it belongs to, and every later "now" is worked out from that pair. Awake
 * must have run first, since it picks the hosts and creates the client. The remote reward
 * configuration is read separately and copied into the window hub.
 */
#include "foundations/WebRequest.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/SntpQuery.h"
#include "foundations/ComeBackRewardData.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/NtpClient.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/RequestQueue.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/LaunchSettings.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfig.h"
#include "progression/DailyRewardsManager.h"
#include "ui/HudEvenetHandler.h"

std::string WebRequest::baseUrl = WebRequest::kApiUrl;
std::string WebRequest::assetBundleBaseUrl = WebRequest::kAssetBundleUrl;
bool WebRequest::_lastInternetConnectivityCheckResult = false;
double WebRequest::_lastInternetConnectivityCheckTime = 0;

namespace {
constexpr int kSecondsPerDay = 86400;
// Added to the time-out for the worker's own limit: with 3000 ms the worker may go on for 13 s, so
// the waiting routine gives up first.
constexpr int kWorkerGraceSeconds = 10;

// These values must match the definitions above, so that a reset leaves the same state as a fresh
// start.
engine::StaticReset reset([] {
    WebRequest::ins = nullptr;
    WebRequest::baseUrl = WebRequest::kApiUrl;
    WebRequest::assetBundleBaseUrl = WebRequest::kAssetBundleUrl;
    WebRequest::_lastInternetConnectivityCheckResult = false;
    WebRequest::_lastInternetConnectivityCheckTime = 0;
});

// True for an empty text as well as for one of white space only, since neither holds a character
// outside the set.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

void Report(const WebRequest::StatusCallback& callback, bool value) {
    if (callback) callback(value);
}

// The development switch picks the development hosts; an address given at launch wins over both.
// Returns that address.
std::string ChooseServerAddresses() {
    if (DevelopmentManager::ins && DevelopmentManager::ins->ServerApiTest) {
        WebRequest::baseUrl = WebRequest::kDevelopmentApiUrl;
        WebRequest::assetBundleBaseUrl = WebRequest::kDevelopmentAssetBundleUrl;
    }
    // The bundle address is taken exactly as given, while the API address below loses its trailing
    // slashes.
    if (const std::string& bundles = platform::LaunchSettings::Current().bundleUrl; !bundles.empty())
        WebRequest::assetBundleBaseUrl = bundles;
    std::string launchUrl = platform::LaunchSettings::Current().apiUrl;
    while (!launchUrl.empty() && launchUrl.back() == '/') launchUrl.pop_back();
    if (!launchUrl.empty()) WebRequest::baseUrl = launchUrl;
    return launchUrl;
}

// "scheme://host[:port]/" of an address.
std::string RootOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t path = url.find('/', scheme + 3);
    return (path == std::string::npos ? url : url.substr(0, path)) + "/";
}

// Key 1 carries the body and -2 the error text. Key -1 is not made here: Post, Get and Download
// use it when there is no network at all.
ReplyMap ToReply(const engine::net::HttpResponse& response) {
    if (response.ok()) return {{1, response.body}};
    return {{-2, response.errorText}};
}
}  // namespace

void WebRequest::Awake() {
    // A second instance stops here and so never gets an HTTP client; Start and OnDestroy allow for
    // that.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    if (!DevelopmentManager::ins)
        LogManager::Warning("WebRequest: no DevelopmentManager; using the game's hosts");
    // With an API host given at launch (a local or test server) the probe asks that host: the
    // game is online when its own server answers, whether or not the public site is reachable.
    if (const std::string launchUrl = ChooseServerAddresses(); !launchUrl.empty())
        connectionCheckUrl = RootOf(launchUrl);
    http_ = std::make_unique<engine::net::HttpClient>();
    // Kept so that OnDestroy removes the client from the same runtime it was added to.
    runtime_ = &engine::Runtime::Get();
    runtime_->AddSystem(http_.get());
    // Starts the connection timer. Until then the field holds the largest float, so
    // StartConnectionFailed cannot report a failure early.
    startConnection = static_cast<float>(engine::Time::time);
}

void WebRequest::Start() {
    if (ins != this) return;
    isInEvent = true;
    startConnection = static_cast<float>(engine::Time::time);
    StartCoroutine(GetText([](bool) {}));
}

void WebRequest::OnDestroy() {
    // The runtime was given a plain pointer, so the client must be taken off its list before it is
    // destroyed.
    if (http_ && runtime_) runtime_->RemoveSystem(http_.get());
    http_.reset();
    engine::ReleaseInstance(ins, this);
}

void WebRequest::Post(const std::string& url, const FormValues& postFields,
                      const RequestHeaders& customHeaders, ReplyCallback callBack, int timeout) {
    // Without a network the callback runs inside this call, before Post returns, and nothing is
    // queued.
    if (!CheckInternetConnectivity()) {
        if (callBack) callBack({{-1, kNoInternetText}});
        return;
    }
    RequestData request{url, RequestData::kPost, {}, customHeaders, std::move(callBack), timeout};
    // A field with a blank value is left out altogether, so the server does not see its name
    // either.
    for (const auto& [name, value] : postFields)
        if (!IsBlank(value)) request.postFields.push_back({name, value});
    Enqueue(std::move(request));
}

void WebRequest::Get(const std::string& url, const RequestHeaders& customHeaders, ReplyCallback callback,
                     int timeout) {
    if (!CheckInternetConnectivity()) {
        if (callback) callback({{-1, kNoInternetText}});
        return;
    }
    Enqueue(RequestData{url, RequestData::kGet, {}, customHeaders, std::move(callback), timeout});
}

void WebRequest::Download(const std::string& url, size_t maxBodyBytes, std::shared_ptr<float> progress,
                          ReplyCallback callback, int timeout) {
    if (!CheckInternetConnectivity()) {
        if (callback) callback({{-1, kNoInternetText}});
        return;
    }
    RequestData request{url, RequestData::kGet, {}, {}, std::move(callback), timeout};
    // Zero here means no limit of its own: HandleQueueLastItem then applies maxReplyBytes.
    request.maxBodyBytes = maxBodyBytes;
    request.progress = std::move(progress);
    Enqueue(std::move(request));
}

// Each entry gets its own routine and each routine takes at most one entry, so three calls in one
// frame can all be sent in the next.
void WebRequest::Enqueue(RequestData request) {
    RequestQueue::Instance.EnqueueRequest(std::move(request));
    StartCoroutine(Checkqueue());
}

engine::Routine WebRequest::Checkqueue() {
    co_await engine::NextFrame();
    // Checked after the wait, because the queue is shared and may have been emptied in the
    // meantime.
    if (RequestQueue::Instance.QueueSize() > 0) HandleQueueLastItem();
}

// Takes the oldest entry. The reply is handed over from the transfer's end, so it arrives even
// if this object's routines are stopped meanwhile.
void WebRequest::HandleQueueLastItem() {
    RequestData data = RequestQueue::Instance.DequeueRequest();
    engine::net::HttpRequest request;
    request.url = data.url;
    if (data.type == RequestData::kPost) {
        request.method = engine::net::HttpMethod::Post;
        request.form = std::move(data.postFields);
    }
    for (const auto& [name, value] : data.customHeaders) request.headers.emplace_back(name, value);
    // A negative time-out is raised to zero before the conversion.
    request.timeout = std::chrono::seconds(std::max(0, data.timeout));
    request.maxBodyBytes = data.maxBodyBytes > 0 ? data.maxBodyBytes : maxReplyBytes;
    request.progress = std::move(data.progress);
    // The handler owns the callback and does not capture this object, so it does not depend on the
    // object's lifetime.
    http_->Send(std::move(request),
                [callBack = std::move(data.callBack)](const engine::net::HttpResponse& r) {
                    if (callBack) callBack(ToReply(r));
                });
}

bool WebRequest::CheckInternetConnectivity() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

// Tries the cheapest answer first: no network gives false at once, a recent success gives true,
// and otherwise the routine joins a running probe or starts one.
engine::Routine WebRequest::CheckInternet(StatusCallback connectionStatus, bool checkAndGetToken) {
    if (!CheckInternetConnectivity() || !http_) {
        _lastInternetConnectivityCheckResult = false;
        Report(connectionStatus, false);
        co_return;
    }
    // Only a success is reused. After one at 10.0 s, a call at 11.5 s gets true at once, while one
    // at 12.0 s probes again; after a failure the next call always probes.
    if (_lastInternetConnectivityCheckResult &&
        engine::Time::time - _lastInternetConnectivityCheckTime < ConnectivityCheckInterval) {
        Report(connectionStatus, true);
        co_return;
    }
    std::shared_ptr<ConnectivityProbe> probe = probeInFlight_;
    if (!probe || probe->done) {
        // The handler shares ownership of the probe, so it can still write its answer if the
        // routine that started it has been stopped.
        probe = probeInFlight_ = std::make_shared<ConnectivityProbe>();
        engine::net::HttpRequest head;
        head.method = engine::net::HttpMethod::Head;
        head.url = connectionCheckUrl;
        head.timeout = std::chrono::seconds(std::max(0, connectionCheckTimeout));
        http_->Send(std::move(head), [probe](const engine::net::HttpResponse& r) {
            // Only status 200 counts as online; another successful status such as 204 does not.
            probe->online = r.ok() && r.status == 200;
            probe->done = true;
        });
    }
    // The transfer's own time-out bounds this wait; an early answer ends it early.
    const ConnectivityProbe* answer = probe.get();
    // The plain pointer stays valid because the local `probe` holds the object through the wait,
    // even if probeInFlight_ moves on to a newer one.
    co_await engine::WaitUntil([answer] { return answer->done; });
    _lastInternetConnectivityCheckResult = probe->online;
    if (probe->online) _lastInternetConnectivityCheckTime = engine::Time::time;
    // "-1" is what the lookup returns when no token is stored. The token step is awaited before
    // the report, but its outcome does not change the value reported.
    if (probe->online && checkAndGetToken && UplayerPrefs::GetString("Token", "-1") == "-1")
        co_await RunAuthenticate();
    Report(connectionStatus, probe->online);
}

engine::Routine WebRequest::RunAuthenticate() {
    std::string userName = UplayerPrefs::GetString("userName", "-1");
    // A function set here takes the place of ServerApi. Both are passed true because CheckInternet
    // has just tested the connection.
    if (authenticate) {
        co_await authenticate(userName, true);
    } else if (ServerApi::ins) {
        co_await ServerApi::ins->Authenticate(userName, true);
    } else {
        LogManager::Warning("CheckInternet: no ServerApi to fetch a token");
    }
}

bool WebRequest::StartConnectionFailed() const {
    // The limit itself is not yet a failure: started at 2 s with 18 s allowed, 20 s is still in
    // time and anything later is not. A set timerStatus switches the test off.
    return engine::Time::time - static_cast<double>(startConnection) > connectionTime && !timerStatus;
}

bool WebRequest::GetTimeOutState() const {
    return StartConnectionFailed() || timeOut;
}

// Once the time is known, this reports true without another exchange, so repeated calls cost no
// traffic.
engine::Routine WebRequest::GetText(StatusCallback callback, bool /*bypass*/) {
    CallB = 0;
    if (!CheckInternetConnectivity()) {
        Report(callback, false);
    } else if (gotTime) {
        Report(callback, true);
    } else {
        LogManager::Log("NTP request sent");
        co_await GetNTPTime(callback);
    }
}

engine::Routine WebRequest::GetNTPTime(StatusCallback callback) {
    // Only one exchange runs at a time. A later caller waits for it and reports whether a time has
    // been obtained.
    if (exchangeInFlight_) {
        co_await engine::WaitUntil([this] { return !exchangeInFlight_; });
        Report(callback, gotTime);
        co_return;
    }
    LogManager::Log("trying to get NTP time");
    // Passed by reference into ExchangeTime; it lives in this routine's frame, which lasts through
    // the await.
    bool answered = false;
    co_await ExchangeTime(answered);
    if (!answered) {
        Report(callback, false);
        co_return;
    }
    // Set before the repair, so an exception there is logged but the fetched time still counts and
    // the caller still hears true.
    gotTime = true;
    try {
        RepairDailyRewardTime();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("NTP request failed: ") + e.what());
    }
    Report(callback, true);
    LogManager::Log("success");
}

// The exchange runs on a worker while frames go on. A silent server is given up once the
// time-out has passed both on the real-time counter and on the wall clock: a headless run paces
// its counter behind the wall clock, so the counter decides there and a silent server ends the
// wait in the same frame on every machine.
engine::Routine WebRequest::ExchangeTime(bool& answered) {
    // Lowers the flag however the routine ends, including when its frame is destroyed during the
    // wait. A flag left raised would keep later callers in GetNTPTime waiting forever.
    struct InFlight {
        bool& flag;
        explicit InFlight(bool& f) : flag(f) { flag = true; }
        ~InFlight() { flag = false; }
    } inFlight(exchangeInFlight_);
    const platform::LaunchSettings& settings = platform::LaunchSettings::Current();
    const std::string host = settings.ntpHost.empty() ? kNtpServer : settings.ntpHost;
    // Dividing by 1000.0 keeps fractions: 2500 ms becomes 2.5 s, not 2.
    const double timeoutSeconds = ntpTimeoutMs / 1000.0;
    // The worker's own bound only ends a wait nobody reads any more.
    auto query = std::make_unique<engine::net::SntpQuery>(
        host, settings.ntpPort, NtpClient::kRequestHeader,
        std::chrono::milliseconds(ntpTimeoutMs) + std::chrono::seconds(kWorkerGraceSeconds));
    const double started = GetSystemUptime();
    const auto wallStarted = std::chrono::steady_clock::now();
    const engine::net::SntpQuery* pending = query.get();
    co_await engine::WaitUntil([pending, started, wallStarted, timeoutSeconds] {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStarted).count();
        return pending->done() || (GetSystemUptime() - started >= timeoutSeconds && wall >= timeoutSeconds);
    });
    // Starts as a failure and is replaced only once the worker is done, so the query's result is
    // not read while it may still be in the making.
    engine::net::SntpExchange::Result result{std::nullopt, "no reply from the time server in time"};
    if (query->done()) result = query->result();
    try {
        // Comes before the assignments: if it throws, the previous date, its counter reading and
        // `answered` all stay as they were.
        const engine::SystemTime time = NtpClient::ReadResult(result);
        // Must be set together with `Date`, since NetworkNow adds the seconds passed since this
        // reading to that date.
        updateTime = GetSystemUptime();
        Date = std::chrono::time_point_cast<std::chrono::microseconds>(time);
        answered = true;
    } catch (const std::exception& e) {
        LogManager::Error(std::string("NTP request failed: ") + e.what());
    }
}

// A daily-reward time stored in the future (the device clock was ahead) is pulled back to one
// day after the network now.
void WebRequest::RepairDailyRewardTime() {
    if (!DailyRewardsManager::instance) return;
    // Unix seconds in 64 bits: an int ends in 2038.
    const int64_t stored =
        PrefsNumberText::ParseInt64(UplayerPrefs::GetString("DailyRewardsTime", "-1")).value_or(-1);
    const auto now = static_cast<int64_t>(ToUnixSeconds(currentDate()));
    if (stored <= now) return;
    // With a network now of 1000000 and a stored 2000000, the new value is 1086400.
    UplayerPrefs::SetString("DailyRewardsTime", PrefsNumberText::FormatInt64(now + kSecondsPerDay));
    LogManager::Error("daily reward time glitch fixed <3");
}

void WebRequest::RequestTime() {
    StartCoroutine(GetText([](bool) {}));
}

// Counts real seconds, unlike Time::time used by the connection timer. `updateTime` and every
// later reading must come from this same counter, or their difference means nothing.
double WebRequest::GetSystemUptime() {
    return engine::Time::realtimeSinceStartup;
}

// With `Date` at 12:00:00, `updateTime` at 5.0 and the counter at 7.5, the result is 12:00:02.5.
// It changes no field, so DumpState can use it without side effects.
WebRequest::NetworkDate WebRequest::NetworkNow() const {
    auto elapsed = std::chrono::duration<double>(GetSystemUptime() - updateTime);
    return Date + std::chrono::duration_cast<NetworkDate::duration>(elapsed);
}

WebRequest::NetworkDate WebRequest::currentDate() {
    lastSytemUptime = GetSystemUptime();
    return NetworkNow();
}

// Keeps the fraction of a second; dates before 1970, the zero date among them, give negative
// numbers.
double WebRequest::ToUnixSeconds(NetworkDate date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

std::string WebRequest::ToIso8601(NetworkDate date) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so times before 1970 fall on the right day: one second before
    // the epoch gives 1969-12-31 and 23:59:59.
    const sys_days day = floor<days>(date);
    const year_month_day civil{day};
    const hh_mm_ss<microseconds> clock{date - day};
    const auto millis = duration_cast<milliseconds>(clock.subseconds()).count();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02lld", static_cast<int>(civil.year()),
                  static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    std::string iso = text;
    // Milliseconds are cut off, not rounded: 1999 microseconds print as ".001", and less than 1000
    // print no fraction at all.
    if (millis > 0) {
        std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(millis));
        iso += text;
    }
    return iso + "Z";
}

namespace {
// Takes exactly `count` digits and refuses signs and spaces. `value` may hold a partial number
// after a failure, so it is only to be used when this returns true.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// False past the end of the text, which lets the parser test any position without checking the
// length first.
bool Is(std::string_view text, size_t at, char c) {
    return at < text.size() && text[at] == c;
}
}  // namespace

std::optional<WebRequest::NetworkDate> WebRequest::ParseIso8601(std::string_view text) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The parts sit at fixed positions, as in "2024-02-29T12:30:45". The chain stops at the first
    // mismatch, so the numbers are used below only when all six have been read.
    if (!ReadDigits(text, 0, 4, y) || !Is(text, 4, '-') || !ReadDigits(text, 5, 2, mo) || !Is(text, 7, '-') ||
        !ReadDigits(text, 8, 2, d) || !(Is(text, 10, 'T') || Is(text, 10, ' ')) ||
        !ReadDigits(text, 11, 2, h) || !Is(text, 13, ':') || !ReadDigits(text, 14, 2, mi) ||
        !Is(text, 16, ':') || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day civil{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The calendar check refuses days such as 30 February; a leap second written as 60 is refused
    // too.
    if (y < 1 || !civil.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    size_t at = 19;
    microseconds fraction{0};
    if (Is(text, at, '.')) {
        // Microseconds in a tenth of a second. ".25" adds 2 x 100000 and 5 x 10000, or 250000;
        // from the seventh digit on the scale is 0, so further digits are accepted but add
        // nothing.
        int64_t scale = 100000;
        size_t digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            fraction += microseconds((text[at] - '0') * scale);
            scale /= 10;
        }
        // A point with no digit after it is refused.
        if (digits == 0) return std::nullopt;
    }
    minutes offset{0};
    if (Is(text, at, '+') || Is(text, at, '-')) {
        int oh, om;
        if (!ReadDigits(text, at + 1, 2, oh) || !Is(text, at + 3, ':') || !ReadDigits(text, at + 4, 2, om) ||
            oh > 23 || om > 59)
            return std::nullopt;
        // "+05:30" gives 330 minutes and "-05:30" gives -330.
        offset = minutes((text[at] == '-' ? -1 : 1) * (oh * 60 + om));
        at += 6;
    } else if (Is(text, at, 'Z')) {
        ++at;
    }
    // Refuses anything left over after the zone. A text without a zone also arrives here and is
    // read with offset 0.
    if (at != text.size()) return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00 at +02:00 is 10:00.
    return NetworkDate{sys_days{civil}} + hours(h) + minutes(mi) + seconds(s) + fraction - offset;
}

nlohmann::json WebRequest::DumpState() const {
    return {{"currentDate", ToIso8601(NetworkNow())}, {"gotTime", gotTime}};
}

namespace {
constexpr const char* kComeBackRewardKey = "ComeBackReward";

// Serves both as the default registered with the remote configuration and as the fallback for an
// unusable remote value.
std::string DefaultComeBackReward() {
    const nlohmann::ordered_json reward = {{"Title", "Come back and get a huge rewrad "},
                                           {"Message", "There's a big reward ready for you"},
                                           {"GemCount", 25},
                                           {"Speed2xMins", 5},
                                           {"FiveTimesMins", 5},
                                           {"PeriodHours_1", 47},
                                           {"Period_2", 168},
                                           {"Period_3", 336}};
    return reward.dump();
}

// A remote value that is not a JSON object is logged and the built-in configuration used.
ComeBackRewardData ReadComeBackReward(const std::string& json) {
    if (std::optional<ComeBackRewardData> data = ComeBackRewardData::FromJson(json)) return *data;
    engine::Debug::LogWarning("ComeBackReward: the remote value is not a JSON object; using the default");
    // Dereferenced without a test, so the built-in text must remain a JSON object that FromJson
    // accepts.
    return *ComeBackRewardData::FromJson(DefaultComeBackReward());
}

void LogComeBackReward(const ComeBackRewardData& data) {
    LogManager::Log("Title: " + data.Title);
    LogManager::Log("Message: " + data.Message);
    LogManager::Log("Period 1 (Hours): " + std::to_string(data.PeriodHours_1));
    LogManager::Log("Period 2 (Hours): " + std::to_string(data.Period_2));
    LogManager::Log("Period 3 (Hours): " + std::to_string(data.Period_3));
}

// Copies the texts and the three periods only; without a hub nothing is copied and the caller
// carries on.
void CopyToHub(const ComeBackRewardData& data) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub) return;
    hub->Title = data.Title;
    hub->Message = data.Message;
    hub->PeriodHours_1 = data.PeriodHours_1;
    hub->Period_2 = data.Period_2;
    hub->Period_3 = data.Period_3;
}
}  // namespace

engine::Routine WebRequest::ReadComeBackRewardFromRemoteConfig() {
    co_await engine::NextFrame();
    platform::RemoteConfig& remote = platform::RemoteConfig::Current();
    // Set before the fetch, so that the key has a value even if nothing was ever fetched.
    remote.SetDefaults({{kComeBackRewardKey, DefaultComeBackReward()}});
    // A failed fetch still activates: the value read is then the default or the last one had.
    if (!remote.Fetch(0)) LogManager::Warning("ComeBackReward: fetching the remote values failed");
    remote.Activate();
    const std::string json = remote.GetString(kComeBackRewardKey);
    LogManager::Log("JSON: " + json);
    const ComeBackRewardData data = ReadComeBackReward(json);
    LogComeBackReward(data);
    CopyToHub(data);
    // Runs last, so a hub that is present already holds the new texts and periods when the check
    // starts.
    if (TimeManager::ins) TimeManager::ins->GetOfflineDays();
}
