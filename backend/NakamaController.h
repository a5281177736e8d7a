#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/GameConnection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

namespace NakamaOnline {

// The coin total a board ranks: the all-time total, or the day's, week's or month's.
enum class LeaderboardPeriod { AllTime, Daily, Weekly, Monthly };

// What a write of the player's record came to. A refused write sent nothing: the rules kept the
// record back, which is no network failure.
struct WriteResult {
    std::optional<platform::GameServerRecord> record;
    bool refused = false;
};

using RecordList = platform::GameServerRecordList;

// The one component that talks to the leaderboard game server: signs the device in, keeps the
// session in the preferences, opens the socket, writes the player's record and lists boards.
class NakamaController : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kDefaultBoard = "Vorlith_SET_2025_06";
    static constexpr const char* kAllTimeBoard = "PlaneLeaderBoard2026";
    static constexpr const char* kWeeklyBoard = "PlaneWeeklyBoard";
    static constexpr const char* kDailyBoard = "PlaneDailyLeaderboard";
    static constexpr const char* kMonthlyBoard = "PlaneMonthlyBoard";
    static constexpr const char* kEventBoard = "VorlithEvent_SET";
    // A score of this many digits beyond the subscore is not written.
    static constexpr int64_t kScoreLimit = 55;
    static constexpr int kSocketTimeoutSeconds = 30;
    static constexpr double kEventWriteSeconds = 60;
    static constexpr double kReconnectSeconds = 10;
    static constexpr double kRefreshAheadSeconds = 24 * 3600;
    // Expected coin totals of a never-paying player by band of ten vehicle levels; the last band
    // is 131 to 135, and above it nothing is capped.
    static constexpr std::array<double, 14> ExpectedEarning = {
        3.1104e11,  1.24416e15, 2.48832e18, 3.6288e21,  4.97664e24, 7.2576e27,  9.95328e30,
        5.64036e33, 6.41748e36, 7.22865e39, 8.07506e42, 8.95793e45, 9.87853e48, 3.27403e50};

    static inline NakamaController* ins = nullptr;
    static inline bool nakaConnected = false;

    std::shared_ptr<GameConnection> _connection = std::make_shared<GameConnection>();
    ServerInfo _serverInfo;
    // Milliseconds after which a write or a list is given up.
    int timeout = 10000;
    std::string nakamaId = kDefaultBoard;
    std::optional<platform::GameServerRecord> cachedOurResult;

    // The coin amount as (subscore, score): amount ~ subscore x 10^score.
    static std::pair<int64_t, int64_t> SplitScore(double amount);
    // The band of a highest vehicle level, none above the last band.
    static std::optional<size_t> EarningBand(int lastFreeCar);

    void MainLeaderBoardSeter() { nakamaId = kAllTimeBoard; }
    void WeeklyLeaderBoardSeter() { nakamaId = kWeeklyBoard; }
    void DailyLeaderBoardSeter() { nakamaId = kDailyBoard; }
    void MonthlyLeaderBoardSeter() { nakamaId = kMonthlyBoard; }

    // Ends when the connect attempt ends; nakaConnected then holds its outcome.
    engine::Routine ConnectDevice();
    // Writes the player's record to the selected board with the coins of `period`.
    engine::Routine WriteLeaderboardRecordAsync(bool writeInCache, LeaderboardPeriod period,
                                                WriteResult* result);
    // The top of a board (the event board outside the central race or when asked); none on failure.
    engine::Routine ListLeaderboardRecordsAsync(int limit, bool itsEvent, std::optional<RecordList>* result);
    // The records around the player's own; none on failure.
    engine::Routine ListLeaderboardRecordsAsyncOwner(int limit, std::optional<RecordList>* result);

    // The record metadata: {"n":name,"p":avatar,"f":flag}, all strings.
    static std::string Metadata();
    // Whether the all-time total may go on the boards: paying players always, others up to
    // their band's expected total.
    static bool WithinEarningCap(double total);

    std::string StateName() const override { return "NakamaController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct RetryPolicy {
        int maxRetries = 0;
        double baseDelaySeconds = 0;
    };

    std::string GetDeviceId() const;
    engine::Routine Initialize(std::string deviceId, bool* connected);
    engine::Routine SignIn(std::shared_ptr<platform::GameServerClient> client, std::string deviceId,
                           RetryPolicy policy, std::optional<platform::GameServerSession>* session);
    engine::Routine Refresh(std::shared_ptr<platform::GameServerClient> client,
                            platform::GameServerSession stale, RetryPolicy policy,
                            std::optional<platform::GameServerSession>* session);
    engine::Routine List(std::string board, std::optional<std::string> owner, int limit,
                         std::optional<RecordList>* result);
    engine::Routine UpdateEventLBEveryFewMinutes();
    std::string EventAwareBoard(bool itsEvent) const;
};

}  // namespace NakamaOnline
