#pragma once

#include <cfloat>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/UserInfo.h"
#include "progression/UserInfoLegacy.h"

// The leaderboard window: draws lists of rows into the two list areas, keeps the player's
// summary row and the pinned copies of the player's row, shows the error pages and points the
// scroll views at the list shown.
class LeaderBoardHudManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kGetPeriodSeconds = 120;
    static constexpr double kPinHoldSeconds = 0.25;
    static constexpr int kFlagCount = 285;

    static inline LeaderBoardHudManager* ins = nullptr;

    engine::Prefab rowTemplate;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> WeeklyRewardContent;
    // Objects with a rect transform and a scroll view.
    engine::Ref<engine::GameObject> leaderboardScrollView;
    engine::Ref<engine::GameObject> WeeklyleaderboardScrollView;
    // The viewports of the two areas.
    engine::Ref<engine::GameObject> contentViewport;
    engine::Ref<engine::GameObject> weeklyViewport;
    engine::Ref<engine::GameObject> tempBackGround;
    engine::Ref<engine::GameObject> WeeklytempBackGround;
    engine::Ref<engine::GameObject> problemNetPage;
    engine::Ref<engine::GameObject> problemNetPageTour;
    engine::Ref<engine::Text> errorMessageText;
    engine::Ref<engine::Text> errorMessageTextForTour;
    engine::Ref<engine::GameObject> pageItemLoader;
    engine::Ref<engine::Text> HudRank;
    engine::Ref<engine::Text> RankWindowRankText;
    engine::Ref<engine::Text> youRank;
    engine::Ref<engine::Text> youPrice;
    engine::Ref<engine::Image> youPic;
    engine::Ref<engine::Image> medal;
    engine::Ref<engine::Image> yourNationality;
    // Sprites of the medals of places 1, 2 and 3.
    std::vector<std::string> medals;
    engine::Ref<engine::GameObject> yourItem;
    engine::Ref<engine::GameObject> yourItemWeekly;
    engine::Ref<engine::Image> youPicWeekly;
    engine::Vector2 upPlayerRankPos{}, downPlayerRankPos{}, upPlayerRankPosWeekly{},
        downPlayerRankPosWeekly{};

    std::vector<engine::Ref<engine::GameObject>> leaderboardItems;
    std::vector<engine::Ref<engine::GameObject>> leaderboardItemsMyRank;
    std::vector<engine::Ref<engine::GameObject>> WeeklyRewardItems;
    bool leaderboardItemsInstantiated = false;
    bool leaderboardItemsMyRankInstantiated = false;
    bool WeeklyItemsInstantiated = false;
    bool isLBFilled = false;
    bool isLBFilledMyRank = false;
    bool processingMyRank = false;
    float lastLeaderboardGetTime = -FLT_MAX;
    float leaderboardGetTimePeriod = kGetPeriodSeconds;
    float minAnchor = 14;
    float maxAnchor = 1.53f;
    float scrollMinAnchor = 0;

    std::vector<UserInfoLegacy> Datas;
    bool leaderboardItemsLegacyInstantiated = false;
    int idLegacy = 0;
    bool nextDone = false;
    bool backDone = true;
    bool isFirst = false;

    engine::Routine FillLeaderboard(std::vector<UserInfo> items);
    engine::Routine FillLeaderboardMyRank(std::vector<UserInfo> items, int firstRank);
    engine::Routine FillTourRewardLeaderboard(std::vector<UserInfo> items, int firstRank);
    void SetYouRankItem(const std::string& totalCoin);
    // The player's flag in the summary row.
    void ShowNationality(const std::string& flagSprite);
    void SetVisibleRankitem(bool isVisble, bool isUp);
    // Sets the pinning lines (maxAnchor, minAnchor, scrollMinAnchor) to the list area's edges on
    // the screen.
    void FitPinLines();
    void ShowErrorMessageInsteadOfLeaderBoard(const std::string& errorMessage);
    void showLeaderBoard(const std::string& wichGroup, bool FromSuccess);
    void SetRankWindowRankText(int rank);
    void SetDeactiveYourItem();
    engine::Routine FillLeaderboard(std::vector<UserInfoLegacy> items);
    engine::Routine FillLeaderboardLegacy(std::vector<UserInfoLegacy> items, const std::string& wichGroup);
    void RestartAndOpenLegacy();
    // The recycling list's data provider.
    int GetNumberOfCells() const { return static_cast<int>(Datas.size()); }
    void FillCell(engine::GameObject& cell, int index);

    // A rank as the screens show it: "--" for none (0 and below).
    static std::string RankText(int rank);

    std::string StateName() const override { return "LeaderBoardHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Whether the row is the player's own: its owner id is the stored one. The name is not asked:
    // the record carries the name of its last write, which a rename has just made old.
    static bool IsPlayersRow(const UserInfo& row);
    // The player's row shows the player's own name and flag while the flag number is a flag's.
    static bool ShowsOwnFlag();
    static std::string OwnCountry();
    static void ReportOwnPicture(const UserInfo& row);
    void MakeRows(engine::GameObject& area, const std::vector<UserInfo>& items, int firstRank,
                  std::vector<engine::Ref<engine::GameObject>>& made);
    void ClearRows(engine::GameObject* area, std::vector<engine::Ref<engine::GameObject>>& made);
};
