#include "foundations/WebRequest.h"

#include <chrono>
#include <cstdint>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/ComeBackRewardData.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/NtpClient.h"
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

engine::StaticReset reset([] {
    WebRequest::ins = nullptr;
    WebRequest::baseUrl = WebRequest::kApiUrl;
    WebRequest::assetBundleBaseUrl = WebRequest::kAssetBundleUrl;
    WebRequest::_lastInternetConnectivityCheckResult = false;
    WebRequest::_lastInternetConnectivityCheckTime = 0;
});

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

void Report(const WebRequest::StatusCallback& callback, bool value) {
    if (callback) callback(value);
}

// The development switch picks the development hosts; an address given at launch wins over both.
void ChooseServerAddresses() {
    if (DevelopmentManager::ins && DevelopmentManager::ins->ServerApiTest) {
        WebRequest::baseUrl = WebRequest::kDevelopmentApiUrl;
        WebRequest::assetBundleBaseUrl = WebRequest::kDevelopmentAssetBundleUrl;
    }
    std::string launchUrl = platform::LaunchSettings::Current().apiUrl;
    while (!launchUrl.empty() && launchUrl.back() == '/') launchUrl.pop_back();
    if (!launchUrl.empty()) WebRequest::baseUrl = launchUrl;
}

ReplyMap ToReply(const engine::net::HttpResponse& response) {
    if (response.ok()) return {{1, response.body}};
    return {{-2, response.errorText}};
}
}  // namespace

void WebRequest::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    if (!DevelopmentManager::ins)
        LogManager::Warning("WebRequest: no DevelopmentManager; using the game's hosts");
    ChooseServerAddresses();
    http_ = std::make_unique<engine::net::HttpClient>();
    runtime_ = &engine::Runtime::Get();
    runtime_->AddSystem(http_.get());
    startConnection = static_cast<float>(engine::Time::time);
}

void WebRequest::Start() {
    if (ins != this) return;
    isInEvent = true;
    startConnection = static_cast<float>(engine::Time::time);
    StartCoroutine(GetText([](bool) {}));
}

void WebRequest::OnDestroy() {
    if (http_ && runtime_) runtime_->RemoveSystem(http_.get());
    http_.reset();
    engine::ReleaseInstance(ins, this);
}

void WebRequest::Post(const std::string& url, const FormValues& postFields,
                      const RequestHeaders& customHeaders, ReplyCallback callBack, int timeout) {
    if (!CheckInternetConnectivity()) {
        if (callBack) callBack({{-1, kNoInternetText}});
        return;
    }
    RequestData request{url, RequestData::kPost, {}, customHeaders, std::move(callBack), timeout};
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

void WebRequest::Enqueue(RequestData request) {
    RequestQueue::Instance.EnqueueRequest(std::move(request));
    StartCoroutine(Checkqueue());
}

engine::Routine WebRequest::Checkqueue() {
    co_await engine::NextFrame();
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
    request.timeout = std::chrono::seconds(std::max(0, data.timeout));
    request.maxBodyBytes = maxReplyBytes;
    http_->Send(std::move(request),
                [callBack = std::move(data.callBack)](const engine::net::HttpResponse& r) {
                    if (callBack) callBack(ToReply(r));
                });
}

bool WebRequest::CheckInternetConnectivity() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

engine::Routine WebRequest::CheckInternet(StatusCallback connectionStatus, bool checkAndGetToken) {
    if (!CheckInternetConnectivity() || !http_) {
        _lastInternetConnectivityCheckResult = false;
        Report(connectionStatus, false);
        co_return;
    }
    if (_lastInternetConnectivityCheckResult &&
        engine::Time::time - _lastInternetConnectivityCheckTime < ConnectivityCheckInterval) {
        Report(connectionStatus, true);
        co_return;
    }
    struct Probe {
        bool done = false;
        bool online = false;
    };
    auto probe = std::make_shared<Probe>();
    engine::net::HttpRequest head;
    head.method = engine::net::HttpMethod::Head;
    head.url = connectionCheckUrl;
    head.timeout = std::chrono::seconds(std::max(0, connectionCheckTimeout));
    http_->Send(std::move(head), [probe](const engine::net::HttpResponse& r) {
        probe->online = r.ok() && r.status == 200;
        probe->done = true;
    });
    // The transfer's own time-out bounds this wait; an early answer ends it early.
    const Probe* answer = probe.get();
    co_await engine::WaitUntil([answer] { return answer->done; });
    _lastInternetConnectivityCheckResult = probe->online;
    if (probe->online) _lastInternetConnectivityCheckTime = engine::Time::time;
    if (probe->online && checkAndGetToken && UplayerPrefs::GetString("Token", "-1") == "-1")
        co_await RunAuthenticate();
    Report(connectionStatus, probe->online);
}

engine::Routine WebRequest::RunAuthenticate() {
    std::string userName = UplayerPrefs::GetString("userName", "-1");
    if (authenticate) {
        co_await authenticate(userName, true);
    } else if (ServerApi::ins) {
        co_await ServerApi::ins->Authenticate(userName, true);
    } else {
        LogManager::Warning("CheckInternet: no ServerApi to fetch a token");
    }
}

bool WebRequest::StartConnectionFailed() const {
    return engine::Time::time - static_cast<double>(startConnection) > connectionTime && !timerStatus;
}

bool WebRequest::GetTimeOutState() const {
    return StartConnectionFailed() || timeOut;
}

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
    LogManager::Log("trying to get NTP time");
    const platform::LaunchSettings& settings = platform::LaunchSettings::Current();
    try {
        NtpClient client(settings.ntpHost.empty() ? kNtpServer : settings.ntpHost, settings.ntpPort);
        client.receiveTimeoutMs = ntpTimeoutMs;
        engine::SystemTime time = client.GetNetworkTime();
        updateTime = GetSystemUptime();
        Date = time;
        client.Dispose();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("NTP request failed: ") + e.what());
        Report(callback, false);
        co_return;
    }
    gotTime = true;
    try {
        RepairDailyRewardTime();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("NTP request failed: ") + e.what());
    }
    Report(callback, true);
    LogManager::Log("success");
}

// A daily-reward time stored in the future (the device clock was ahead) is pulled back to one
// day after the network now.
void WebRequest::RepairDailyRewardTime() {
    if (!DailyRewardsManager::instance) return;
    int64_t stored = UplayerPrefs::GetInt("DailyRewardsTime", -1);
    int now = DailyRewardsManager::instance->UnixTimestamp(currentDate());
    if (stored - now < 1) return;
    UplayerPrefs::SetInt("DailyRewardsTime", now + kSecondsPerDay);
    LogManager::Error("daily reward time glitch fixed <3");
}

void WebRequest::RequestTime() {
    StartCoroutine(GetText([](bool) {}));
}

double WebRequest::GetSystemUptime() {
    return engine::Time::realtimeSinceStartup;
}

engine::SystemTime WebRequest::NetworkNow() const {
    auto elapsed = std::chrono::duration<double>(GetSystemUptime() - updateTime);
    return Date + std::chrono::duration_cast<engine::SystemTime::duration>(elapsed);
}

engine::SystemTime WebRequest::currentDate() {
    lastSytemUptime = GetSystemUptime();
    return NetworkNow();
}

nlohmann::json WebRequest::DumpState() const {
    return {{"currentDate", engine::ToIso8601(NetworkNow())}, {"gotTime", gotTime}};
}

namespace {
constexpr const char* kComeBackRewardKey = "ComeBackReward";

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
    return *ComeBackRewardData::FromJson(DefaultComeBackReward());
}

void LogComeBackReward(const ComeBackRewardData& data) {
    LogManager::Log("Title: " + data.Title);
    LogManager::Log("Message: " + data.Message);
    LogManager::Log("Period 1 (Hours): " + std::to_string(data.PeriodHours_1));
    LogManager::Log("Period 2 (Hours): " + std::to_string(data.Period_2));
    LogManager::Log("Period 3 (Hours): " + std::to_string(data.Period_3));
}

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
    remote.SetDefaults({{kComeBackRewardKey, DefaultComeBackReward()}});
    // A failed fetch still activates: the value read is then the default or the last one had.
    if (!remote.Fetch(0)) LogManager::Warning("ComeBackReward: fetching the remote values failed");
    remote.Activate();
    const std::string json = remote.GetString(kComeBackRewardKey);
    LogManager::Log("JSON: " + json);
    const ComeBackRewardData data = ReadComeBackReward(json);
    LogComeBackReward(data);
    CopyToHub(data);
    if (TimeManager::ins) TimeManager::ins->GetOfflineDays();
}
