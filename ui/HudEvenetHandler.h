#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "foundations/ComeBackRewardData.h"

class HudEvenetHandler : public engine::Component {
  public:
    static constexpr double kExtraPlaneButtonDelaySeconds = 2;

    static inline HudEvenetHandler* ins = nullptr;

    bool openWindow = false;
    bool byOtherPage = false;
    engine::Ref<engine::GameObject> DiamondShopWindow;
    // The two progress pages and the feature-unlocked popup.
    engine::Ref<engine::GameObject> levelUpPage;
    engine::Ref<engine::GameObject> unlockedCarPage;
    engine::Ref<engine::GameObject> unlockTourItemWindow;
    engine::Ref<engine::GameObject> BuyExtraPlaneButton;
    bool CurUnlockedPageIsOpen = false;
    bool levelUpPageIsOpen = false;

    using ComeBackRewardData = ::ComeBackRewardData;

    // The come-back reward configuration, in hours.
    std::string Title;
    std::string Message;
    int PeriodHours_1 = 0;
    int Period_2 = 0;
    int Period_3 = 0;

    // The input blocker over the game, the membership window and the daily-rewards window.
    engine::Ref<engine::GameObject> lockBackground;
    engine::Ref<engine::GameObject> MemberWindow;
    engine::Ref<engine::GameObject> dailyRewardsWindow;
    // The offline-earnings page opens when the daily-rewards window closes.
    bool setOfflineAfterDaily = false;

    engine::Ref<engine::GameObject> timeWarningWindow;
    engine::Ref<engine::GameObject> dailyRewardsIcon;
    engine::Ref<engine::GameObject> shopWindow;
    bool timeWarningIsOpen = false;
    bool goldMemberShipPopUpIsOpen = false;
    // The cross-promotion page last opened (1 to 3); 0 before any.
    int openedCrossPage = 0;

    engine::Routine OpenLoginWarning();
    void OpenDiamondShop(bool byOther);
    void OpenUnlockCarPage(int firstCarIndex);
    void CloseUnlockCarPage();
    void OpenLevelUpPage(int level);
    void CloseLevelUpPage();
    // World input stays off while the warning shows; its close control is not built yet.
    void OpenTimeWarningWindow();
    // The leaderboard screens are not built yet.
    void ShowMyRank(bool /*forceShow*/) {}
    void OpenGoldMemberShipPopUp();
    void LockUiGame();
    void UnlockUiGame();
    // So far the window and the open-window flag; the rewards list is not built yet.
    void OpenDailyRewardsWindow();
    void OpenFirstCrossPage() { OpenCrossPage(1); }
    void OpenSecondCrossPage() { OpenCrossPage(2); }
    void OpenThirdCrossPage() { OpenCrossPage(3); }
    void OpenShop();
    // The big-sale window is not built yet.
    void OpenBigSaleWindow() { openWindow = true; }
    engine::Routine ShowExtraPlaneButton();
    void HideExtraPlaneButton();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OpenCrossPage(int page);
    // Diamonds, level and lots, as every progress page's close saves them.
    void SavePageProgress();
};
