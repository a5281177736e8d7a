#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "progression/UserInfo.h"
#include "progression/UserInfoLegacy.h"

// The keeper of the player's stored leaderboard rank, which the glory quest asks for; it also
// writes the main screen's rank text shortly after the scene starts.
class RankManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kRankTextDelaySeconds = 1.2;
    static constexpr int kRankTextAboveLevelIndex = 6;

    static inline RankManager* ins = nullptr;

    // The stored rank as a whole number; -1 when none is stored.
    int playerRank = -1;
    // The rows of the last top-list, my-rank and legacy fills.
    std::vector<UserInfo> leaderBoard;
    std::vector<UserInfo> leaderBoardMyRank;
    std::vector<UserInfoLegacy> leaderBoardLegacy;

    // Reads the rank key of the race in force (none stored or not a number: -1).
    int GetRank();
    void SetRank(int ranking) { playerRank = ranking; }

    // The key of the rank in the race in force, the text stored under it ("-1": none) and that
    // text as a whole number (-1 when it is none).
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
