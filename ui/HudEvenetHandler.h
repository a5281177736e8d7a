#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"
#include "foundations/ComeBackRewardData.h"
#include "progression/UserInfo.h"

namespace engine {
class Button;
}
namespace NakamaOnline {
class NakamaController;
}

enum class InterstitialAdSource : int;

// The one place that shows and hides the game's windows. Every open and close follows one
// sequence: banner check, optional interstitial arming, the open-window flag, the world-input
// gate, short-screen layout, the window itself, the click sound and the top bar. A close runs its
// middle steps inside one guard that swallows any failure and then still sets the gate.
class HudEvenetHandler : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kPurchaseTimeoutSeconds = 9.5f;
    static constexpr double kGameInfoDelaySeconds = 3;
    static constexpr double kExtraPlaneButtonDelaySeconds = 2;
    // The rank check starts past this level index, this long after it was reached.
    static constexpr int kRankCheckAboveLevelIndex = 9;
    static constexpr double kRankCheckDelaySeconds = 10;
    // Plain preference: the start of the current one-day window of the banner removal.
    static constexpr const char* kLastRefreshTimeKey = "LastRefreshTime";

    static inline HudEvenetHandler* ins = nullptr;
    static inline std::string offlineLBFile;
    static inline std::string offlineLBFileMyRank;

    // ---- parents and shared objects ----
    engine::Ref<engine::GameObject> comlateParent;
    engine::Ref<engine::GameObject> halfParent;
    engine::Ref<engine::GameObject> tutorialParent;
    engine::Ref<engine::GameObject> Top;
    engine::Ref<engine::GameObject> LoadingWindow;
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::GameObject> lockBackground;
    engine::Ref<engine::GameObject> blackPage;
    engine::Ref<engine::GameObject> mediationTestButton;
    engine::Ref<engine::GameObject> adTestButton;

    // ---- shops, boosters and offers ----
    engine::Ref<engine::GameObject> shopWindow;
    // The power-up shop's object is its window.
    engine::Ref<engine::GameObject> PowerUpShop;
    engine::Ref<engine::GameObject> speedXTwoWindow;
    engine::Ref<engine::GameObject> speedTapToClose;
    engine::Ref<engine::GameObject> speedTitle;
    engine::Ref<engine::GameObject> speedExit;
    engine::Ref<engine::GameObject> CurrencyExchangeWindow;
    engine::Ref<engine::GameObject> DiamondShopWindow;
    engine::Ref<engine::GameObject> luckySpinWindow;
    engine::Ref<engine::GameObject> luckySpinTag;
    engine::Ref<engine::GameObject> QuestWindows;
    engine::Ref<engine::GameObject> BoostsWindow;
    engine::Ref<engine::GameObject> MemberWindow;
    engine::Ref<engine::GameObject> MemberBG;
    engine::Ref<engine::GameObject> MemberTitle;
    engine::Ref<engine::GameObject> MemberExit;
    engine::Ref<engine::GameObject> MiniPackWindow;
    engine::Ref<engine::GameObject> bigSaleWindow;
    engine::Ref<engine::GameObject> bigSaleTitle;
    engine::Ref<engine::GameObject> bigSaleExit;
    // Copied under the full-page parent on every open; the copy is the page.
    engine::Prefab ufoWindow;
    engine::Ref<engine::GameObject> ufoPage;
    engine::Ref<engine::GameObject> freeUpgradeWindow;
    engine::Ref<engine::GameObject> rewardBoxPage;
    engine::Ref<engine::GameObject> rewardBoxMessage;
    engine::Ref<engine::GameObject> rewardBoxTitle;
    engine::Ref<engine::GameObject> rewardBoxExit;
    engine::Ref<engine::GameObject> carExhibitionPage;
    engine::Ref<engine::GameObject> LimitedTimeOfferObject;
    engine::Ref<engine::GameObject> installFirstCrossObject;
    engine::Ref<engine::GameObject> installSecondCrossObject;
    engine::Ref<engine::GameObject> FreeGoldMemberShipPopUp;
    engine::Ref<engine::Text> FreeGoldMemberShipPopUpButtonText;
    engine::Ref<engine::GameObject> VipMemberShipBadge;
    engine::Ref<engine::GameObject> DescriptionPageForVipMemberShip;

    // ---- progress and reward pages ----
    engine::Ref<engine::GameObject> dailyRewardsWindow;
    engine::Ref<engine::GameObject> rateUsWindow;
    engine::Ref<engine::GameObject> unlockTourItemWindow;
    engine::Ref<engine::GameObject> eventRewardWindow;
    engine::Ref<engine::GameObject> levelUpPage;
    engine::Ref<engine::GameObject> unlockedCarPage;
    engine::Ref<engine::GameObject> BuyExtraPlaneButton;
    engine::Ref<engine::GameObject> MainPrice;
    engine::Ref<engine::GameObject> OffPrice;
    engine::Ref<engine::GameObject> PriceLine;
    engine::Ref<engine::GameObject> BeforePrice;
    engine::Ref<engine::GameObject> BuyExtraPlaneOffBadge;
    // Moved on short screens: the unlocked-vehicle page's title block, the level-up page's
    // navigation row.
    engine::Ref<engine::GameObject> titleAndClose;
    engine::Ref<engine::GameObject> navigation;
    engine::Ref<engine::GameObject> dailyRewardsIcon;

    // ---- account and system windows ----
    engine::Ref<engine::GameObject> userInfoWindow;
    engine::Ref<engine::GameObject> changeUsername;
    engine::Ref<engine::GameObject> RecoveryRequestwindow;
    engine::Ref<engine::GameObject> flagGallery;
    engine::Ref<engine::GameObject> profileGallery;
    engine::Ref<engine::GameObject> playServiceWindow;
    engine::Ref<engine::GameObject> GameCenterObject;
    engine::Ref<engine::GameObject> RestoreDataPage;
    engine::Ref<engine::GameObject> restoreAccount;
    engine::Ref<engine::GameObject> AskForRecoveryWindow;
    engine::Ref<engine::GameObject> forceUpdateWindow;
    // The HUD's remove-banner button; every banner hide of the ads service hides it.
    engine::Ref<engine::GameObject> RemoveBannerAdButton;
    engine::Ref<engine::GameObject> HideBannerAdPopUp;
    // The remove-banner button's anchored y as first placed.
    float originalButtonY = 0;
    bool originalPositionSaved = false;
    engine::Ref<engine::GameObject> exitWindow;
    engine::Ref<engine::GameObject> TimeWarningWindow;
    engine::Ref<engine::GameObject> LoginWarning;
    engine::Ref<engine::GameObject> PlayServicePopup;

    // ---- state ----
    bool openWindow = false;
    bool byOtherPage = false;
    // Boosters granted together by a daily reward show their labels one after another.
    bool playAnimationReward = false;
    bool setOfflineAfterDaily = false;
    bool waitingForPurchaseResult = false;
    bool checkerForLoadingStarted = true;
    float purchaseLoadingTimer = FLT_MAX;
    bool isFromLoginWarning = false;
    std::string extraPlaneSku;
    bool CurUnlockedPageIsOpen = false;
    bool timeWarningIsOpen = false;
    bool goldMemberShipPopUpIsOpen = false;
    // The cross-promotion page last opened (1 to 3); 0 before any.
    int openedCrossPage = 0;
    bool levelUpPageIsOpen = false;
    bool optionalUpdateOpenedOnce = false;
    bool recursiveCall = false;
    int lastFreeCarDiamondShop = 0;
    float updateEventDataTime = -FLT_MAX;
    float updateEventDataPeriod = 300;
    // Top offset of the leaderboard list, taken at start.
    engine::Vector2 leaderboardScrollViewTop{};
    using ComeBackRewardData = ::ComeBackRewardData;

    // The come-back reward configuration, in hours.
    std::string Title;
    std::string Message;
    int PeriodHours_1 = 0;
    int Period_2 = 0;
    int Period_3 = 0;

    // ---- the page tests, loading page and blockers ----
    // True when no child of the full-page or half-page parent is up; a failure answers true.
    bool IsUiDeactive() const;
    void SetWindowState(bool state) { openWindow = state; }
    void OpenLoadingPage(bool goingToPurchase);
    void CloseLoadingPage();
    void OpenLoadingAnimation();
    void CloseLoadingAnimation();
    void SetCheckerVariables();
    void ResetCheckerVariables();
    void LockUiGame();
    void UnlockUiGame();
    void CloseAllWindows();
    engine::Routine SendUpdateGameInfoCoroutine(int turn);
    void SendUpdateGameInfo(int turn);
    void ShowMediationTest() {}

    // ---- shops, boosters and offers ----
    void OpenShop();
    void CloseShop(bool sound);
    void OpenOtherShop();
    void OpenPowerUpShop();
    void ClosePowerUpShop();
    void OpenSpeedXTwo();
    void CloseSpeedXTwo();
    void OpenCurrencyExchange();
    void CloseCurrencyExchange(bool sound);
    void OpenDiamondShop(bool byOther);
    void CloseDiamondShop(bool sound);
    void OpenLuckySpin();
    void CloseLuckySpin();
    void OpenQuestWindow();
    void CloseQuestWindow(bool FromExitIcon);
    void OpenBoostWindow();
    void CloseBoostWindow();
    void OpenMiniPackWindow();
    void CloseMiniPackWindow();
    void BuyMiniPack();
    void OpenMemberWindow();
    void CloseMemberWindow();
    void OpenBigSaleWindow();
    void CloseBigSaleWindow();
    void OpenUfoWindow();
    void CloseUfoWindow();
    // Hooks of the free-delivery box: the caller shows and hides its own page.
    void OpenFreeDeliveryWindow();
    void CloseFreeDeliveryWindow();
    void OpenFreeUpgradeWindow();
    void CloseFreeUpgradeWindow();
    void OpenRewardBoxPage();
    // Leaves the gate to the reward box, which opens it when its reward is handed over.
    void CloseRewardBoxPage();
    void OpenCarExhibition();
    void CloseCarExhibition();
    void CloseLimitedOfferPage();
    void CloseNewLimitedTimeOffer();
    void OpenFirstCrossPage();
    void CloseFirstCrossPage();
    void OpenSecondCrossPage();
    void CloseSecondCrossPage();
    void OpenThirdCrossPage();
    void CloseThirdCrossPage();
    void OpenGoldMemberShipPopUp();
    void CloseGoldMemberShipPopUp();
    void BuyGoldMemberShipFromVIP();
    void OpenDescriptionMemberShipFromVIP();
    void CloseDescriptionMemberShipFromVIP();

    // ---- progress and reward pages ----
    void OpenDailyRewardsWindow();
    void CloseDailyRewardsWindow();
    // The offline-earnings page's close: the page goes at once, the coins 0.3 s later.
    void CloseOfflieEarning(double prize, bool particleState);
    engine::Routine OfflineEarningParticle(double prize, bool particleState);
    void OpenUnlockCarPage(int firstCarIndex);
    void CloseUnlockCarPage();
    void OpenLevelUpPage(int level);
    void CloseLevelUpPage();
    void OpenRateUsWindow();
    void CloseRateUsWindow();
    void OpenUnlockTourItemPage();
    void CloseUnlockTourItemPage();
    void OpenEventRewardWindow();
    void CloseEventRewardWindow();
    engine::Routine ShowExtraPlaneButton();
    void HideExtraPlaneButton();
    void BuyExtraPlane();
    void GiveExtraPlaneReward();
    // The referrer text of the install: the source, medium and campaign become analytics event
    // names; true when it had the five parts that make it a report.
    static bool ReportInstallReferrer(const std::string& referrer);
    // Arms the rank check once the player is past level index 9.
    engine::Routine StartCheckLeaderboard();

    // ---- the remove-banner button and popup ----
    // Ends an expired one-day banner removal (and starts a new window) and, when asked, places
    // the remove-banner button at the banner's right edge and shows it, unless a removal runs.
    void EnableTheRemoveBannerButton(bool ShowTheButton);
    void ResetBannerFlags();
    void OpenBannerRemover();
    void CloseBannerRemover();
    // A sponsored break hides banners for the rest of the day's window and pays 7 diamonds.
    void RemoveBannerAdByWatchVideo();
    // Buys the smallest diamond pack; any purchase removes banners for good.
    void RemoveBannerForEver();
    void RemoveBannerForOneDay();

    // ---- account and system windows ----
    void OpenUserInfoWindow();
    void CloseUserInfoWindow();
    void OpenChangeUsernameWindow();
    void CloseChangeUsernameWindow();
    void OpenRecoveryRequestWindow();
    void CloseRecoveryRequestWindow();
    void OpenFlagGallery();
    void CloseFlagGallery();
    void OpenProfileGallery();
    void CloseProfileGallery();
    void OpenPlayService();
    void ClosePlayService();
    void OpenGameCenter();
    void CloseGameCenterService();
    void OpenRestoreDataPage();
    void CloseRestoreDataPage();
    void OpenRestoreAccount();
    void CloseRestoreAccount();
    void OpenRecoveryAccount();
    void CloseRecoveryAccount();
    void OpenForceUpdateWindow();
    void CloseForceUpdateWindow();
    void OpenExitWindow();
    void CloseExitWindow();
    void OpenTimeWarningWindow();
    // The clock warning's button: the first time the next start is let through the clock check,
    // the next time every stored preference is erased; then the game quits.
    void CloseTimeWarningWindow();
    void OpenPlayGameWarnning();
    void BackToTheGame();
    // Waits for a quiet screen, saves and shows the sign-in invitation; ends at once when it
    // shows already or the player has a stored sign-in state.
    engine::Routine OpenLoginWarning();
    void CloseLoginWarning();
    void LoginFromWarning();
    engine::Routine SignInGameCenterInLoginWarning();
    void OpenPlayGameCenture();

    // ---- leaderboards and the rank check ----
    static constexpr float kLeaderboardCoolDownSeconds = 120;
    static constexpr int kLeaderboardListLimit = 100;
    static constexpr double kRankingRefusedAboveDiamonds = 200000;
    static constexpr double kRankRetrySeconds = 10;
    static constexpr float kRankCheckSeconds = 120;
    static constexpr double kRankUpQuotient = 0.95;
    static constexpr int kCareerRankAboveLevelIndex = 6;
    static constexpr const char* kConnectMessage = "Please connect to internet and try again later!";
    static constexpr const char* kSuspiciousMessage =
        "Due to you susspicious activity, we are unable to show the rankings for you.";

    std::vector<UserInfo> TopItems;
    std::vector<UserInfo> TotalItems;
    // The rank the player held when TotalItems was loaded: a list from before a climb is loaded
    // again rather than drawn from memory.
    std::string totalItemsRank_;
    std::vector<UserInfo> weeklyItems;
    std::vector<UserInfo> monthlyItems;
    int firstRankWeekly = 1;
    int firstRankMonthly = 1;
    std::vector<int> ranks;
    std::vector<int> ranksMyRank;
    std::vector<int> ranksMyRankWeekly;
    std::vector<int> ranksMyRankMonthly;
    float lastLoadMyRank = -FLT_MAX;
    float coolDownMyRank = kLeaderboardCoolDownSeconds;
    float lastLoadMyRankTourDaily = -FLT_MAX;
    float coolDownMyRankTourDaily = kLeaderboardCoolDownSeconds;
    float lastLoadMyRankTourWeekly = -FLT_MAX;
    float coolDownMyRankTourWeekly = kLeaderboardCoolDownSeconds;
    float lastLoadMyRankTourMonthly = -FLT_MAX;
    float coolDownMyRankTourMonthly = kLeaderboardCoolDownSeconds;
    int firstTimeSaved = 0;
    int firstTimeSavedMyRank = 0;
    // Seconds before the pinned copy of the player's row may show.
    double cd = 0.25;
    engine::Ref<NakamaOnline::NakamaController> nakamaServer;
    engine::Color activeColor{156 / 255.f, 77 / 255.f, 8 / 255.f, 1};
    engine::Color deactiveColor{0, 97 / 255.f, 140 / 255.f, 1};
    std::vector<std::string> topButtonTour;
    engine::Ref<engine::GameObject> LeaderboardCombine;
    engine::Ref<engine::GameObject> tournamentWindow;
    engine::Ref<engine::GameObject> upRankIcon;
    engine::Ref<engine::GameObject> WeeklyNewBadge;
    engine::Ref<engine::GameObject> MonthlyNewBadge;
    engine::Ref<engine::Button> nakamaButton;
    engine::Ref<engine::Button> MyRankButtonChild;
    engine::Ref<engine::Button> TotalRankButton;
    engine::Ref<engine::Button> WeeklyRankButton;
    engine::Ref<engine::Button> MonthRankButton;
    bool firstTimeCheckedCheckRanksForGivenTime = false;
    std::function<void()> myAction;

    // These start their work and return; it goes on as the server answers.
    void ShowMyRank(bool forceShow);
    void OpenTournamentWindow(bool fromUI);
    void ShowRanks();
    void LeaderBoardSeason(const std::string& time);
    void CheckRanksForGivenTime();
    void TryLoadOfflineLB();
    void TryLoadOfflineLBMyRank();
    void OpenWeeklyLeaderboard();
    void OpenMonthlyLeaderboard();
    void CloseLeaderBoardFirstPage();
    void CloseTournamentWindow();
    void RetryLeaderboard();
    void OpenRankWindowInCareer();
    void SelectButton(engine::Button* button, int picture, bool changeShadow);
    void UnselectButton(engine::Button* button, int picture, bool changeShadow);
    void ActivateButtons(const std::string& group);
    engine::Routine CountDowntimeInSeconds();
    // The rank texts of the main screen and the career page from the stored rank.
    void UpdateRankTexts();
    // The list position the my-rank view restores: 1 the top, 0 the bottom.
    static float ScrollPlace(int rank, int firstRank, bool tallScreen);

    // The first open of a window (or the shop's boosters tab) after its feature became available
    // explains it in the tour, once: the tutorial step's text, the key stored 0, the item cleared.
    void FeatureUnlock(int item, bool skipped, const std::string& key, int step);

    std::string StateName() const override { return "HudEvenetHandler"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // What IsUiDeactive last answered from.
    struct DeactiveKey {
        const engine::GameObject* complete;
        const engine::GameObject* half;
        uint64_t structure;
        size_t completeChildren;
        size_t halfChildren;
        bool operator==(const DeactiveKey&) const = default;
    };
    mutable std::optional<DeactiveKey> deactiveKey_;
    mutable bool deactive_ = true;

    void OpenPeriodLeaderboard(const engine::Ref<engine::GameObject>& badge, engine::Button* selected,
                               engine::Button* other, const std::string& season);
    // Runs steps; a failure skips the rest of them and is not reported.
    static void Guarded(const std::function<void()>& steps);

    void BannerCheck(bool isItSubPage, bool destroyBanner) const;
    void SubPageBanner() const { BannerCheck(true, false); }
    void MainBanner() const { BannerCheck(false, false); }
    void ArmInterstitial() const;
    void Interstitial(InterstitialAdSource source) const;
    void GateClosed() const;
    void GateOpened() const;
    void GateOpenedIfIdle() const;
    void Click() const;
    void CoinsShown() const;
    void LevelBarBack() const;
    void BarHidden() const;
    void BarShown() const;
    void SavePageProgress() const;
    void RefreshSpecialOfferPicture();
    void AskInstallReferrer();
    bool RateUsDue() const;
    void SetUpdateTexts() const;
    bool SomethingToFinishFirst() const;
    void RefreshEventData();
    void ApplyStartSideButtons();
    void RecordLeaderboardListTop();
    NakamaOnline::NakamaController* Server() const;
    engine::Routine OwnRecordStep(std::string rankKey, bool* failed, bool* refused, int* rank);
    engine::Routine ShowMyRankRoutine(bool forceShow);
    engine::Routine OpenTournamentRoutine();
    engine::Routine ShowRanksRoutine();
    engine::Routine LeaderBoardSeasonRoutine(std::string time);
    engine::Routine CheckRanksRoutine();
    void ArmNextRankCheck(double seconds);
    float& RankCountdown();
    float RankCountdownDefault() const;
    float rankCountdown_ = kRankCheckSeconds;
    void OpenGoldMembershipAtStart();
    void EnableTheRemoveButtonChecker();
    void PositionRemoveBannerButton();
    void PurchaseTimeout();
};
