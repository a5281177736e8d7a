#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "engine/net/HttpClient.h"
#include "foundations/RequestData.h"

// The game's HTTP traffic to its own API, the connectivity probe and network time. One
// long-lived instance (`ins`) kept across scene loads; requests go through RequestQueue and are
// sent one frame after the call; replies come back as reply maps on the main thread.
class WebRequest : public engine::Component, public engine::StateSource {
  public:
    // Network time, in microseconds so that it also holds the zero date that stands in for it
    // before the first answer.
    using NetworkDate = std::chrono::sys_time<std::chrono::microseconds>;
    static constexpr NetworkDate kZeroDate{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

    using FormValues = std::vector<std::pair<std::string, std::string>>;
    using StatusCallback = std::function<void(bool)>;

    static constexpr const char* kNoInternetText =
        "You are not connected to internet! check your network and try again!";
    static constexpr const char* kApiUrl = "https://api.hangar.example/api";
    static constexpr const char* kAssetBundleUrl = "https://content.hangar.example/EventPlaneQuindar_test/";
    static constexpr const char* kDevelopmentApiUrl = "https://dev-api.hangar.example/api";
    static constexpr const char* kDevelopmentAssetBundleUrl =
        "http://dev-content.hangar.example/EventPlaneQuindar_test/";
    static constexpr const char* kConnectionCheckUrl = "https://www.example.com/";
    static constexpr const char* kNtpServer = "pool.ntp.org";
    static constexpr double ConnectivityCheckInterval = 2.0;

    static inline WebRequest* ins = nullptr;
    static std::string baseUrl;
    static std::string assetBundleBaseUrl;
    static bool _lastInternetConnectivityCheckResult;
    static double _lastInternetConnectivityCheckTime;

    std::string connectionCheckUrl = kConnectionCheckUrl;
    // Seconds.
    int connectionCheckTimeout = 30;
    float startConnection = std::numeric_limits<float>::max();
    float connectionTime = 18;
    bool timerStatus = false;
    bool timeOut = false;
    bool isRequestInProcess = false;
    bool isInEvent = false;
    // Longest reply body taken in; a longer one fails with -2.
    size_t maxReplyBytes = engine::net::HttpRequest::kDefaultMaxBodyBytes;

    // Network time: `Date` was the time at real-time counter `updateTime`.
    NetworkDate Date = kZeroDate;
    double updateTime = 0;
    bool gotTime = false;
    double lastSytemUptime = 0;
    int CallB = 0;
    bool abortedAlready = false;
    // Receive time-out of one network-time exchange, in milliseconds.
    int ntpTimeoutMs = 3000;

    // The token step of CheckInternet. Unset: ServerApi's Authenticate.
    std::function<engine::Routine(std::string userName, bool connectionCheckedBefore)> authenticate;

    void Post(const std::string& url, const FormValues& postFields, const RequestHeaders& customHeaders,
              ReplyCallback callBack, int timeout);
    void Get(const std::string& url, const RequestHeaders& customHeaders, ReplyCallback callback,
             int timeout);
    // A GET for a file: its body may be up to maxBodyBytes, and `progress` follows the transfer.
    void Download(const std::string& url, size_t maxBodyBytes, std::shared_ptr<float> progress,
                  ReplyCallback callback, int timeout);

    engine::Routine CheckInternet(StatusCallback connectionStatus, bool checkAndGetToken);
    static bool CheckInternetConnectivity();
    bool GetTimeOutState() const;
    bool StartConnectionFailed() const;
    void SetTimeOutFlag(bool flag) { timeOut = flag; }
    void IsInEvent() { isInEvent = true; }

    engine::Routine GetText(StatusCallback callback, bool bypass = false);
    engine::Routine GetNTPTime(StatusCallback callback);
    // A time exchange is waiting for its answer on the worker.
    bool exchangeInFlight() const { return exchangeInFlight_; }
    void RequestTime();
    // Network time now: `Date` plus the real seconds since it was taken. Meaningful once
    // `gotTime` is set; before, the zero date plus the time since start.
    NetworkDate currentDate();
    static double ToUnixSeconds(NetworkDate date);
    // As engine::ToIso8601, for every year from 1 on.
    static std::string ToIso8601(NetworkDate date);
    // "YYYY-MM-DDTHH:MM:SS[.f](Z|+HH:MM|-HH:MM)" (no zone: UTC) for every year from 1 to 9999.
    static std::optional<NetworkDate> ParseIso8601(std::string_view text);
    static double GetSystemUptime();
    int callB() const { return CallB; }

    // Reads the come-back reward configuration into the window hub, then runs the last-visit
    // check of TimeManager.
    engine::Routine ReadComeBackRewardFromRemoteConfig();

    std::string StateName() const override { return "WebRequest"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Checkqueue();
    void HandleQueueLastItem();
    void Enqueue(RequestData request);
    NetworkDate NetworkNow() const;
    engine::Routine ExchangeTime(bool& answered);
    void RepairDailyRewardTime();
    engine::Routine RunAuthenticate();

    std::unique_ptr<engine::net::HttpClient> http_;
    // A time exchange is under way; a second fetch waits for its outcome instead of asking again.
    bool exchangeInFlight_ = false;
    // The connectivity probe under way: callers that ask meanwhile share its answer.
    struct ConnectivityProbe {
        bool done = false;
        bool online = false;
    };
    std::shared_ptr<ConnectivityProbe> probeInFlight_;
    engine::Runtime* runtime_ = nullptr;
};
