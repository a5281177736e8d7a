#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "progression/UserInfo.h"
#include "progression/UserInfoLegacy.h"

// The rank keeper: the player's stored leaderboard rank for whoever asks, and the main-screen
// rank text shortly after the scene starts.
class RankManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kRankTextDelaySeconds = 1.2;
    static constexpr int kRankTextAboveLevelIndex = 6;

    static inline RankManager* ins = nullptr;

    int playerRank = -1;
    std::vector<UserInfo> leaderBoard;
    std::vector<UserInfo> leaderBoardMyRank;
    std::vector<UserInfoLegacy> leaderBoardLegacy;

    int GetRank();
    void SetRank(int ranking) { playerRank = ranking; }

    // The key of the rank in the race in force, and the text stored under it ("-1": none).
    static std::string RankKey();
    static std::string StoredRank();
    static int StoredRankNumber();

    std::string StateName() const override { return "RankManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine WriteRankText();
};
