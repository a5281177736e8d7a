#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/net/SntpExchange.h"

namespace Utility {

// A self-contained network clock. Its exchange runs on a worker thread; the main thread reads
// the reply only after the worker has cleared `threadRunning`. Falls back to the device clock
// when no reply comes in time. No other component reads it.
class NTPDate : public engine::Component {
  public:
    using TimeInitialized = std::function<void()>;
    using TimeRequestError = std::function<void()>;

    static constexpr const char* NTP_SERVER0 = "pool.ntp.org";
    static constexpr const char* NTP_SERVER1 = "0.pool.ntp.org";
    static constexpr const char* NTP_SERVER2 = "1.pool.ntp.org";
    static constexpr const char* NTP_SERVER3 = "2.pool.ntp.org";
    static constexpr int NTP_SERVER_PORT = 123;
    static constexpr int NTP_BUFFER_SIZE = 48;
    static constexpr uint8_t NTP_HEADER = 35;
    // Seconds.
    static constexpr double NTP_TIMEOUT = 3.0;

    static inline NTPDate* Instance = nullptr;

    // The clock's now: the last time set plus the real seconds since.
    engine::SystemTime Date();
    bool IsTimeInitialized() const { return isTimeInitialized; }
    void SetIsTimeInitialized(bool value);
    bool processing = false;
    bool gotTime = false;
    bool fromServer = false;

    void RefreshNetworkTimeAsync();
    void Reset();
    void SetTime(engine::SystemTime time);
    void Dispose();
    static double GetSystemUptime();

    int AddOnTimeInitialized(TimeInitialized handler);
    void RemoveOnTimeInitialized(int id);
    int AddOnTimeRequestError(TimeRequestError handler);
    void RemoveOnTimeRequestError(int id);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { Dispose(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // What the main thread and one worker share. The worker holds it too, so a clock that goes
    // away while its worker still waits (on a slow name lookup) leaves nothing dangling.
    struct Exchange {
        std::atomic<bool> threadRunning{true};
        // Closing the client: the worker's wait ends within a few milliseconds.
        std::atomic<bool> udpClientClosed{false};
        // Written by the worker before it clears threadRunning.
        std::optional<engine::net::SntpTimestamp> recivedTimeData;
    };

    using Handlers = std::vector<std::pair<int, std::function<void()>>>;

    static void Request(std::shared_ptr<Exchange> exchange, std::string host, int port);
    engine::Routine WaitForRequest();
    bool ThreadRunning() const { return timeRequest && timeRequest->threadRunning.load(); }
    void CloseClient();
    static void Raise(const Handlers& handlers);

    engine::SystemTime ntpDate{};
    double updateTime = 0;
    double lastSytemUptime = 0;
    bool isTimeInitialized = false;
    std::shared_ptr<Exchange> timeRequest;
    engine::RoutineHandle waitForRequest;
    Handlers onTimeInitialized;
    Handlers onTimeRequestError;
    int nextHandlerId = 1;
};

}  // namespace Utility
