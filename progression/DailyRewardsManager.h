#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "progression/DailyRewardsUtilities.h"

namespace engine {
class Text;
class Button;
class Image;
class ScrollRect;
}  // namespace engine

// Days 1 to 6 of a week: one reward.
class DailyRewardSixthDayItemModel : public engine::Component {
  public:
    engine::Text* daysText = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::Text* claimText = nullptr;
    engine::Image* imagePrize = nullptr;
    engine::GameObject* dailyClaimedDarkImage = nullptr;
    engine::GameObject* boarder = nullptr;
    engine::GameObject* backLight = nullptr;
    engine::Image* status = nullptr;
    engine::Button* claimButton = nullptr;
    engine::GameObject* StarPart = nullptr;
};

// Day 7 of a week: three rewards.
class DailyRewardSeventhDayItemModel : public engine::Component {
  public:
    engine::Text* daysText = nullptr;
    engine::Text* claimText = nullptr;
    std::vector<engine::Text*> descriptionText;
    std::vector<engine::Image*> imagePrize;
    engine::GameObject* boarder = nullptr;
    engine::GameObject* backLight = nullptr;
    engine::Image* status = nullptr;
    engine::GameObject* dailyClaimedDarkImage = nullptr;
    engine::Button* claimButton = nullptr;
};

// One week row: six small cells made from the template and the row's own large cell.
class DailyRewardItem : public engine::Component {
  public:
    engine::Text* weekTextNumber = nullptr;
    engine::GameObject* dailyRewardSixItemParent = nullptr;
    engine::Prefab sixthDayItem;
    DailyRewardSeventhDayItemModel* seventhDayItem = nullptr;
};

// The daily-reward calendar: the list, the claim with its grants, and the page that shows it.
class DailyRewardsManager : public engine::Component, public engine::StateSource {
  public:
    static inline DailyRewardsManager* instance = nullptr;
    static inline bool FirstTime = true;

    // Highest quantity accepted per reward type (index type - 1): minutes of booster, boxes,
    // diamonds. Coin rewards ignore their quantity.
    static constexpr int32_t kMaxQuantity[8] = {24 * 60, 24 * 60, 20, 5000, 20, 0, 0, 0};
    static constexpr int kScrollRows = 9;

    struct Countdown {
        int64_t H = 0;
        int M = 0;
        int S = 0;
        bool Running() const { return H > 0 || M > 0 || S > 0; }
    };

    // Set by the session's late start when the start-up daily-reward opening does not apply.
    bool dailyStartupHandled = false;
    bool dontTurnItOn = false;
    int sevethDayCount = 3;

    std::optional<DailRewardResult> dailRewardResult;
    std::string dailyRewardsListData;
    bool resultDataLoaded = false;
    bool resultUILoeded = false;
    bool isDailyFromStart = false;
    // The resource read when the server's list cannot be had.
    std::string fallbackListPath = "Jsons/REPO_dailyRewards";

    // Page, set by the scene builder.
    engine::Prefab rewardWeekItem;
    engine::GameObject* rewardWeekParent = nullptr;
    engine::ScrollRect* parentScroll = nullptr;
    engine::GameObject* gameInfoFailedGo = nullptr;
    engine::GameObject* netProblemPage = nullptr;
    engine::Text* netProblemPageText = nullptr;
    std::vector<std::string> spriteOfDailyRewardTypes;
    std::string spriteDailyRewardStatus;
    std::vector<std::string> description;
    float scrollSpeed = 1;

    // Page, built.
    std::vector<engine::GameObject*> listOfWeekItem;
    std::vector<engine::GameObject*> listOfElement;
    std::vector<int> rowIndex;
    int latestDailyReward = -1;
    Countdown remainingTime;
    std::string timeCount;
    int indexToSnap = 1;
    float valueToSnap = 1;
    float yOffset = 0;

    void EnableDailyReward();
    void SetDailyRewardListUI(DailRewardResult rewards);
    void FirstTimeFailRoutine();
    void OnClickedClaime(int dailyValue);
    // Records the claim of 1-based day `day` at network time `now`, then grants its rewards.
    void AddDataValueToGame(int day, int64_t now);
    void ResetDailyRewardLocalData();
    void ClearPage();
    void SnapToValue(int index, int total);

    // Whole seconds from 1970-01-01 00:00 UTC to `time`, fractions dropped; 64 bits, so past 2038.
    int64_t UnixTimestamp(engine::SystemTime time) const;

    // A claim is open once strictly more than `period` seconds have passed since `last`.
    static bool ClaimOpen(int64_t now, int64_t last, int64_t period) { return now - last > period; }
    // The index after a claim of `item` in a list of `count` days: wraps to day 1.
    static int NextItem(int item, int count) { return item + 1 < count ? item + 1 : 0; }
    // Time from `now` to `target`, all zero when `target` is not in the future.
    static Countdown CountdownTo(int64_t now, int64_t target);
    // One second down: seconds, then minutes, then hours.
    static void Tick(Countdown& time);
    // "HH : MM : SS", each part at least two digits.
    static std::string CountdownText(const Countdown& time);
    // The normalised vertical position the page scrolls to for row `index` of `total`.
    static float SnapTarget(int index, int total);
    // Empty for the coin rewards (types 6 to 8), the decimal quantity otherwise.
    static std::string QuantityText(const ResulRewards& reward);
    // A reward type 1 to 8 whose quantity lies within the sane bounds of its type.
    static bool SaneReward(const ResulRewards& reward);
    // Every day's rewards sane and at least one whole week.
    static bool SaneList(const DailRewardResult& list);
    static std::string ListToJson(const DailRewardResult& list);
    static std::optional<DailRewardResult> ListFromJson(const std::string& text);
    std::optional<DailRewardResult> LocalFallbackList() const;

    // The stored values, read as 64-bit numbers: absent reads as `fallback`.
    static int64_t StoredTime(int64_t fallback = -1);
    static int StoredItem();

    std::string StateName() const override { return "DailyRewardsManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine DailyRewardCall();
    void OnNetworkTime(bool success);
    void OnList(std::shared_ptr<DailyRewardsUtilities> result);
    engine::Routine InitalDailyRewardPage();
    void CreateElementOfDaily();
    void SetCell(int i);
    engine::Routine SetTimerText(int i);
    engine::Routine _SnapToValue();
    void GrantReward(const ResulRewards& reward, bool last);
    void StopPageRoutines();
    int64_t NetworkNow() const;

    std::vector<engine::RoutineHandle> pageRoutines_;
    std::optional<engine::RoutineHandle> snapRoutine_;
    int claimsGranted_ = 0;
    std::string lastMessage_;
};
