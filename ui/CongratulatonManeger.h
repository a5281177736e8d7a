#pragma once

#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_luckyBonus.h"
#include "session/ENUM_wrapState.h"
#include "ui/ENUM_congratulatonState.h"

class CongratulatonGuiManager;

// The page every reward passes through. An opening operation records what is pending and fills
// the view; the confirm grants by the recorded state. A reward recorded while the page is up
// waits its turn and opens the page again once the pending one has been collected.
//
// The rewards not yet collected (the one shown and those waiting) are saved as the openings that
// showed them, and the grant removes its own in the commit that stores what it granted: a quit
// with the page up shows the same rewards again at the next start, and none is paid twice.
class CongratulatonManeger : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kTutorialRewardStep = 18;
    static constexpr int kTutorialRewardDiamonds = 3;
    static constexpr int kAdOfferBelowDiamonds = 4;
    // The lucky spin's x5 earning prize; its view text says the same.
    static constexpr int kLuckyEarningSeconds = 150;
    static constexpr double kShowRewardsPollSeconds = 0.1;
    static constexpr double kShowRewardsWarpDelaySeconds = 2.5;

    static inline CongratulatonManeger* ins = nullptr;

    engine::Ref<engine::GameObject> congratulatonPage;
    engine::Ref<CongratulatonGuiManager> congratulatonGuiManager;
    engine::Ref<engine::GameObject> diamondCollect;
    engine::Ref<engine::GameObject> congratsObject1;
    engine::Ref<engine::GameObject> congratsObject2;

    ENUM_congratulatonState _enumCongratulatonState = ENUM_congratulatonState::none;
    ENUM_wrapState _enumWrapState = ENUM_wrapState::_4h;
    ENUM_questPrizeType _enumQuestBonus = ENUM_questPrizeType::diamond;
    ENUM_shopRewardType _enumShopRewardType = ENUM_shopRewardType::TimeWrap;
    ENUM_boosterReward _enumBoosterReward = ENUM_boosterReward::freeDelivery;
    int shopCount = 0;
    int questPrize = 0;
    double coinValue = 0;

    // ---- opening operations ----
    void SetCongratulatonEvent(ENUM_luckyBonus enumLuckyBonus);
    void SetWrapCongratulatonEvent(ENUM_wrapState enumWrapState, double coin);
    void SetQuestCongratuatonEvent(ENUM_questPrizeType enumQuestBonus, int prize);
    void SetShopCongratuatonEvent(ENUM_shopRewardType enumShopRewardType, int count);
    void SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward enumBoosterReward, double coin);
    void ActivateCongratulationPage(const std::string& months);
    void RankCongratulation();
    void FirstCrossCongratulation();
    void SecondCrossCongratulation();
    void ThirdCrossCongratulation();
    void SetRewardBoxCongratulationEvent(int rewardBoxType);
    void SetOtherShopCongratonEvent(int itemType, const std::string& icon, int percent);
    engine::Routine ShowRewards(int diamonds, int times);
    // Shows diamonds that were paid and stored already; the confirm grants nothing more.
    void ShowPaidDiamonds(int count);

    // ---- the page's controls ----
    void ConfrimButton();
    void ConfirmAdsButton();
    void ExitButton();
    void GiveReward();
    void TapToCloseGoLower();
    engine::Routine OpenOtherShop(std::function<void(bool)> callback);

    bool PageUp() const;
    size_t WaitingRewards() const { return waiting_.size(); }

    // The saved openings not yet collected, oldest first, as stored.
    static std::string PendingKey();
    nlohmann::json PendingRewards() const;
    // Opens again, in order, what the last session left uncollected (pages that grant nothing
    // are not reopened); started once the splash is gone.
    engine::Routine ReopenPending();

    std::string StateName() const override { return "CongratulatonManeger"; }
    nlohmann::json DumpState() const override;

    // Whether a reward recorded by the opening operation `op` is shown or waits its turn.
    bool IsPending(const std::string& op) const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Opening(nlohmann::json opening) { opening_ = std::move(opening); }
    void SavePending() const;
    void Replay(const nlohmann::json& opening);
    // True when the opening was queued behind the page that is up.
    bool WaitTurn(std::function<void()> opening);
    void BeginPage(ENUM_congratulatonState state);
    void ClosePage(bool gateOpen);
    void OpenNextWaiting();
    void SaveBeforeGrant() const;
    void SaveGrant() const;
    void GrantByState();
    void GrantLucky();
    void GrantWarp();
    void GrantQuest();
    void GrantShop();
    void GrantBooster();
    void GrantRewardBox();
    void HideDecorations();
    int ShownDiamonds() const;
    CongratulatonGuiManager* Gui() const;

    std::deque<std::function<void()>> waiting_;
    // The opening being handled, the one the page shows (null when none) and those waiting, in
    // the order of `waiting_`.
    nlohmann::json opening_;
    nlohmann::json shown_;
    std::deque<nlohmann::json> waitingOpenings_;
    ENUM_luckyBonus luckyShown_ = ENUM_luckyBonus::_start;
    bool gateBeforePage_ = true;
};
