#include "ui/HudEvenetHandler.h"

#include <stdexcept>

#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/AndroidBridge.h"
#include "platform/InstallReferrer.h"
#include "platform/Reachability.h"
#include "playfield/BoxManager.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "progression/CareerHudManager.h"
#include "progression/DailyRewardsManager.h"
#include "progression/EmailHudManager.h"
#include "progression/EventGameManager.h"
#include "progression/LeaderBoardHudManager.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/ConsentMenu.h"
#include "services/FirebaseAnalytics.h"
#include "services/ForceUpdateController.h"
#include "services/RateUsManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "session/UIPagePriorityManager.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopNewManager.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/MemberShipManager.h"
#include "store/SpecialOfferManager.h"
#include "store/StoreManager.h"
#include "ui/ClickSoundFxController.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DeviceSettingsManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/GameHudManager.h"
#include "ui/InGameNotification.h"
#include "ui/LevelUpHudController.h"
#include "ui/ParticleManager.h"
#include "ui/ShopGuiController.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedCarHudController.h"

namespace {

engine::StaticReset reset([] {
    HudEvenetHandler::ins = nullptr;
    HudEvenetHandler::offlineLBFile.clear();
    HudEvenetHandler::offlineLBFileMyRank.clear();
});

constexpr int kShortScreen = 0;
constexpr int kMissing = -1;
// The speed tour's last step: closing the speed page then hands out the tour's reward.
constexpr int kSpeedTourCloseStep = 17;
constexpr int kOtherShopLevelIndex = 10;
// The features whose first open is explained in the tour: item, tour step.
constexpr int kLuckySpinItem = 0, kLuckySpinUnlockStep = 19;
constexpr int kQuestItem = 1, kQuestUnlockStep = 29;
constexpr int kBoostItem = 2, kBoostUnlockStep = 39;
// The level-up page of this level reveals this tour element.
constexpr int kRevealLevel = 8, kRevealElement = 19;
// The event data is refreshed on every page past this level index, else once per period.
constexpr int kEventRefreshEveryPageAbove = 6;
constexpr double kOfflinePayoutDelaySeconds = 0.3;
constexpr double kOfferWaitStepSeconds = 0.1;
constexpr const char* kPlayGamesPackage = "com.google.android.play.games";

using engine::GameObject;

bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

bool AnyChildUp(const engine::GameObject& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->activeInHierarchy()) return true;
    return false;
}

// Outside a guard a missing window is skipped.
void Show(const engine::Ref<engine::GameObject>& window, bool active) {
    if (window) window->SetActive(active);
}

// Inside a guard a missing window fails the guarded steps, as the rest depend on it.
void ShowRequired(const engine::Ref<engine::GameObject>& window, bool active) {
    if (!window) throw std::runtime_error("window reference not set");
    window->SetActive(active);
}

void SetAnchoredY(const engine::Ref<engine::GameObject>& object, float y) {
    if (!object) return;
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

bool ShortScreen() {
    return DeviceSettingsManager::GetDeviceType() == kShortScreen;
}

int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// A daily reward is due from the configured level on, once the day's claim is open.
bool DailyRewardDue() {
    const int start = DevelopmentManager::ins ? DevelopmentManager::ins->DailyRewardStartLevel : 0;
    return LevelIndex() >= start && GameManager::ins && GameManager::ins->HasReward();
}

void ShowOrHideDailyTag(bool ready) {
    InGameNotification* badges = InGameNotification::ins;
    if (!badges) return;
    if (!ready) return badges->HideDailyRewardTag();
    if (!DailyRewardsManager::instance || !DailyRewardsManager::instance->dontTurnItOn)
        badges->ShowDailyRewardTag();
}

bool ItemSet(int item) {
    return TutorialManager::ins && TutorialManager::ins->GetItemState(item);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void HudEvenetHandler::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    const std::string folder = engine::Application::persistentDataPath().string();
    offlineLBFile = folder + "/offlineLeaderBoard.json";
    offlineLBFileMyRank = folder + "/offlineLeaderBoardMyRank.json";
    ApplyStartSideButtons();
    CurUnlockedPageIsOpen = false;
    levelUpPageIsOpen = false;
}

void HudEvenetHandler::Start() {
    RecordLeaderboardListTop();
    if (SpecialOfferManager::ins) SpecialOfferManager::ins->GetSpecialDataFromServer();
    StartCoroutine(StartCheckLeaderboard());
    if (WebRequest::ins) StartCoroutine(WebRequest::ins->ReadComeBackRewardFromRemoteConfig());
    EnableTheRemoveBannerButton(false);
    OpenGoldMembershipAtStart();
}

void HudEvenetHandler::OnEnable() {
    if (Top && !Top->activeSelf()) Top->SetActive(true);
}

void HudEvenetHandler::Update() {
    PurchaseTimeout();
}

void HudEvenetHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void HudEvenetHandler::ApplyStartSideButtons() {
    if (!GameManager::IsMainRace()) return;
    const bool show = DevelopmentManager::ins && DevelopmentManager::ins->MediationTestSuite;
    Show(mediationTestButton, show);
    Show(adTestButton, show);
}

void HudEvenetHandler::RecordLeaderboardListTop() {
    const LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (!board || !board->leaderboardScrollView) return;
    if (const auto* rect = board->leaderboardScrollView->GetComponent<engine::RectTransform>())
        leaderboardScrollViewTop = rect->offsetMax();
}

void HudEvenetHandler::OpenGoldMembershipAtStart() {
    const int sessions = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayerSession), 0);
    if (VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer ||
        MiniGameManager::InMiniMergeGameForLimitedTimeOffer)
        return;
    if (sessions > 1 && CarRepository::lastFreeCar > 2) OpenGoldMemberShipPopUp();
}

engine::Routine HudEvenetHandler::StartCheckLeaderboard() {
    co_await engine::WaitUntil([] { return LevelIndex() > kRankCheckAboveLevelIndex; });
    myAction = [this] { CheckRanksForGivenTime(); };
    co_await engine::WaitForSeconds(kRankCheckDelaySeconds);
    CheckRanksForGivenTime();
}

// ---------------------------------------------------------------- sequence steps

void HudEvenetHandler::Guarded(const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
    }
}

void HudEvenetHandler::BannerCheck(bool isItSubPage, bool destroyBanner) const {
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(isItSubPage, destroyBanner);
}

void HudEvenetHandler::ArmInterstitial() const {
    if (AppLovinAds::ins) AppLovinAds::ins->SetIsFulfilled();
}

void HudEvenetHandler::Interstitial(InterstitialAdSource source) const {
    if (AppLovinAds::ins) AppLovinAds::ins->CheckAndShowInterstitialAd(source);
}

void HudEvenetHandler::GateClosed() const {
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
}

void HudEvenetHandler::GateOpened() const {
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
}

void HudEvenetHandler::GateOpenedIfIdle() const {
    if (IsUiDeactive()) GateOpened();
}

void HudEvenetHandler::Click() const {
    if (ClickSoundFxController::ins) ClickSoundFxController::ins->playSoundFx();
}

void HudEvenetHandler::CoinsShown() const {
    if (GameHudController::ins) GameHudController::ins->ShowCoinInsteadOfLevelBar();
}

void HudEvenetHandler::LevelBarBack() const {
    if (GameHudController::ins) GameHudController::ins->ShowLevelBarInsteadOfCoin();
}

void HudEvenetHandler::BarHidden() const {
    if (GameHudController::ins) GameHudController::ins->HideTopStatistic();
}

void HudEvenetHandler::BarShown() const {
    if (GameHudController::ins) GameHudController::ins->ShowTopStatistic();
}

// One commit: a level-up is never stored without the merge that made it.
void HudEvenetHandler::SavePageProgress() const {
    engine::PrefsBatch together;
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
}

// ---------------------------------------------------------------- page test, loading, blockers

bool HudEvenetHandler::IsUiDeactive() const {
    if (!comlateParent) return true;
    if (AnyChildUp(*comlateParent)) return false;
    if (!halfParent) return true;
    return !AnyChildUp(*halfParent);
}

void HudEvenetHandler::OpenLoadingPage(bool goingToPurchase) {
    if (goingToPurchase) {
        waitingForPurchaseResult = true;
        checkerForLoadingStarted = false;
    }
    Show(LoadingWindow, true);
}

void HudEvenetHandler::CloseLoadingPage() {
    waitingForPurchaseResult = false;
    checkerForLoadingStarted = true;
    Show(LoadingWindow, false);
    Show(loadingObject, true);
}

void HudEvenetHandler::OpenLoadingAnimation() {
    Show(loadingObject, true);
}

void HudEvenetHandler::CloseLoadingAnimation() {
    Show(loadingObject, false);
}

void HudEvenetHandler::SetCheckerVariables() {
    waitingForPurchaseResult = true;
    checkerForLoadingStarted = false;
}

void HudEvenetHandler::ResetCheckerVariables() {
    waitingForPurchaseResult = false;
    checkerForLoadingStarted = true;
}

// Closes the page only: the purchase itself is neither told nor cancelled.
void HudEvenetHandler::PurchaseTimeout() {
    if (!waitingForPurchaseResult) {
        purchaseLoadingTimer = FLT_MAX;
        return;
    }
    const float now = static_cast<float>(engine::Time::time);
    if (!checkerForLoadingStarted) {
        checkerForLoadingStarted = true;
        purchaseLoadingTimer = now;
    }
    if (now - purchaseLoadingTimer >= kPurchaseTimeoutSeconds) {
        waitingForPurchaseResult = false;
        purchaseLoadingTimer = FLT_MAX;
        CloseLoadingPage();
    }
}

void HudEvenetHandler::LockUiGame() {
    Show(lockBackground, true);
}

void HudEvenetHandler::UnlockUiGame() {
    Show(lockBackground, false);
}

void HudEvenetHandler::CloseAllWindows() {
    if (AppLovinAds::ins) AppLovinAds::ins->isFromCloseAllWindows = true;
    CloseShop(false);
    CloseSpeedXTwo();
    CloseCurrencyExchange(false);
    CloseDiamondShop(false);
    CloseLeaderBoardFirstPage();
    CloseLuckySpin();
    CloseTournamentWindow();
    CloseUserInfoWindow();
    CloseQuestWindow(false);
    CloseBoostWindow();
    CloseMemberWindow();
    CloseChangeUsernameWindow();
    CloseRecoveryRequestWindow();
    CloseDailyRewardsWindow();
    if (GameManager::IsMainRace()) CloseFirstCrossPage();
    CloseSecondCrossPage();
    if (GameManager::enumRaceType == ENUM_raceType::thunder) CloseThirdCrossPage();
    CloseLimitedOfferPage();
    if (AppLovinAds::ins) AppLovinAds::ins->isFromCloseAllWindows = false;
}

engine::Routine HudEvenetHandler::SendUpdateGameInfoCoroutine(int turn) {
    const bool signedIn =
        GooglePlayServiceManager::ins && GooglePlayServiceManager::ins->GetConnectionState();
    if (!signedIn) co_return;
    co_await engine::WaitForSecondsRealtime(kGameInfoDelaySeconds);
    SendUpdateGameInfo(turn);
}

// Only the first update of the hub's life saves locally; every one uploads.
void HudEvenetHandler::SendUpdateGameInfo(int turn) {
    if (!recursiveCall) {
        recursiveCall = true;
        engine::PrefsBatch together;
        const bool lots = turn == 1 || turn == 4;
        const bool level = turn == 2 || turn == 4;
        const bool diamonds = turn == 3 || turn == 4;
        if (lots && ParkingLotManager::ins)
            ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
        if (level && LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
        if (diamonds && DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    }
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->UpdateGameInfoMiddle());
}

// ---------------------------------------------------------------- shops, boosters and offers

void HudEvenetHandler::OpenShop() {
    SubPageBanner();
    GateClosed();
    Show(shopWindow, true);
    CoinsShown();
    Click();
}

void HudEvenetHandler::CloseShop(bool sound) {
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
    Guarded([&] {
        if (Up(shopWindow)) {
            ArmInterstitial();
            Interstitial(InterstitialAdSource::PlaneShopExit);
        }
        ShowRequired(shopWindow, false);
        LevelBarBack();
        if (sound) {
            Click();
            MainBanner();
        }
    });
    GateOpened();
}

void HudEvenetHandler::OpenOtherShop() {
    if (LevelIndex() < kOtherShopLevelIndex) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Unlocks at lvl 10");
        return;
    }
    openWindow = true;
    GateClosed();
    CloseUserInfoWindow();
    OpenShop();
    if (shopWindow)
        if (auto* shop = shopWindow->GetComponent<ShopGuiController>()) shop->OpenUpgradeShop();
    Click();
}

void HudEvenetHandler::OpenPowerUpShop() {
    SubPageBanner();
    GateClosed();
    Show(PowerUpShop, true);
    CoinsShown();
    Click();
}

void HudEvenetHandler::ClosePowerUpShop() {
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
    Show(PowerUpShop, false);
    LevelBarBack();
    GateOpened();
    CloseSpeedXTwo();
}

void HudEvenetHandler::OpenSpeedXTwo() {
    SubPageBanner();
    ArmInterstitial();
    GateClosed();
    if (ShortScreen()) {
        SetAnchoredY(speedTapToClose, -270);
        SetAnchoredY(speedTitle, 50);
        SetAnchoredY(speedExit, 10);
    }
    Show(speedXTwoWindow, true);
    Click();
    CoinsShown();
}

void HudEvenetHandler::CloseSpeedXTwo() {
    if (Up(speedXTwoWindow)) Interstitial(InterstitialAdSource::Speed2x);
    Guarded([&] { ShowRequired(speedXTwoWindow, false); });
    MainBanner();
    GateOpenedIfIdle();
    Click();
    LevelBarBack();
    if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->PlayAnimaitionAndSoundAfterSpeedx2();
    if (TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialId() == kSpeedTourCloseStep)
        TutorialManager::ins->GetRewardAfterTourHandler();
}

void HudEvenetHandler::OpenCurrencyExchange() {
    SubPageBanner();
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    CloseDiamondShop(false);
    CloseShop(false);
    Show(CurrencyExchangeWindow, true);
    Click();
    CoinsShown();
    GateClosed();
}

void HudEvenetHandler::CloseCurrencyExchange(bool sound) {
    Guarded([&] {
        ShowRequired(CurrencyExchangeWindow, false);
        if (sound) {
            Click();
            MainBanner();
        }
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenDiamondShop(bool byOther) {
    SubPageBanner();
    RefreshSpecialOfferPicture();
    openWindow = true;
    byOtherPage = byOther;
    Show(DiamondShopWindow, true);
    // Over the page that sent the player here, which stays open below it.
    if (DiamondShopWindow) DiamondShopWindow->SetAsLastSibling();
    CloseCurrencyExchange(false);
    Click();
    CoinsShown();
    GateClosed();
    if (byOther)
        Guarded([] {
            if (DiamondShopNewManager::ins) DiamondShopNewManager::ins->LoadData();
        });
}

void HudEvenetHandler::RefreshSpecialOfferPicture() {
    if (lastFreeCarDiamondShop < CarRepository::lastFreeCar)
        lastFreeCarDiamondShop = CarRepository::lastFreeCar;
}

void HudEvenetHandler::CloseDiamondShop(bool sound) {
    Interstitial(InterstitialAdSource::DiamondShop);
    openWindow = false;
    Guarded([&] {
        ShowRequired(DiamondShopWindow, false);
        if (sound) {
            Click();
            MainBanner();
        }
        if (!byOtherPage) LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenLuckySpin() {
    ArmInterstitial();
    SubPageBanner();
    openWindow = true;
    GateClosed();
    Show(luckySpinWindow, true);
    Show(luckySpinTag, false);
    Click();
    CoinsShown();
    FeatureUnlock(kLuckySpinItem,
                  !GameManager::IsMainRace() || (!ItemSet(kLuckySpinItem) && LevelIndex() < 4),
                  ToString(ENUM_prefsKeys::luckySpinTutorialState), kLuckySpinUnlockStep);
}

void HudEvenetHandler::CloseLuckySpin() {
    Interstitial(InterstitialAdSource::LuckySpin);
    MainBanner();
    openWindow = false;
    Guarded([&] {
        ShowRequired(luckySpinWindow, false);
        Click();
        LevelBarBack();
        if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->PlayAnimaitionAndSoundAfterSpeedx2();
        if (EarningBoosterManager::ins) EarningBoosterManager::ins->PlayAnimaitionAndSoundAfterEarningx5();
        if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenQuestWindow() {
    SubPageBanner();
    ArmInterstitial();
    openWindow = true;
    GateClosed();
    Show(QuestWindows, true);
    Click();
    CoinsShown();
    FeatureUnlock(kQuestItem, !ItemSet(kQuestItem) && LevelIndex() <= 8,
                  ToString(ENUM_prefsKeys::questTutorialState), kQuestUnlockStep);
}

void HudEvenetHandler::CloseQuestWindow(bool /*FromExitIcon*/) {
    LogManager::Log("Show int");
    Interstitial(InterstitialAdSource::Quest);
    MainBanner();
    openWindow = false;
    Guarded([&] {
        if (InGameNotification::ins) InGameNotification::ins->DoneQuestOpenItem();
        ShowRequired(QuestWindows, false);
        Click();
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenBoostWindow() {
    SubPageBanner();
    openWindow = true;
    GateClosed();
    Show(BoostsWindow, true);
    Click();
    CoinsShown();
    FeatureUnlock(kBoostItem, !ItemSet(kBoostItem) && LevelIndex() <= 11,
                  ToString(ENUM_prefsKeys::warpTutorialState), kBoostUnlockStep);
}

void HudEvenetHandler::FeatureUnlock(int item, bool skipped, const std::string& key, int step) {
    if (skipped || UplayerPrefs::GetInt(key, kMissing) != 1) return;
    UplayerPrefs::SetInt(key, 0);
    if (TourElementHandler* tour = TourElementHandler::ins) {
        tour->unlockedItemState = true;
        const std::optional<TutorialStep> entry =
            TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(step) : std::nullopt;
        if (entry) tour->SetJustinInfo(entry->description, step, entry->charPos);
    }
    if (TutorialManager::ins) TutorialManager::ins->SetItemState(item, false);
}

void HudEvenetHandler::CloseBoostWindow() {
    MainBanner();
    openWindow = false;
    Guarded([&] {
        ShowRequired(BoostsWindow, false);
        Click();
        LevelBarBack();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenMiniPackWindow() {
    SubPageBanner();
    if (!GameManager::IsMainRace()) return;
    openWindow = true;
    GateClosed();
    Show(MiniPackWindow, true);
    Click();
}

void HudEvenetHandler::CloseMiniPackWindow() {
    MainBanner();
    if (!GameManager::IsMainRace()) return;
    openWindow = false;
    Guarded([&] {
        ShowRequired(MiniPackWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::BuyMiniPack() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(IAPManager::PRODUCT_MINI_PACK);
}

void HudEvenetHandler::OpenMemberWindow() {
    SubPageBanner();
    openWindow = true;
    GateClosed();
    if (ShortScreen()) {
        if (MemberBG) MemberBG->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
        SetAnchoredY(MemberTitle, 1132);
        SetAnchoredY(MemberExit, -20);
    }
    Show(MemberWindow, true);
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseMemberWindow() {
    MainBanner();
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    Guarded([&] {
        CloseDiamondShop(false);
        openWindow = false;
        ShowRequired(MemberWindow, false);
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenBigSaleWindow() {
    SubPageBanner();
    GateClosed();
    if (ShortScreen()) {
        SetAnchoredY(bigSaleTitle, 140);
        SetAnchoredY(bigSaleExit, 120);
    }
    Show(bigSaleWindow, true);
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseBigSaleWindow() {
    MainBanner();
    Guarded([&] {
        ShowRequired(bigSaleWindow, false);
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
    LevelBarBack();
}

void HudEvenetHandler::OpenUfoWindow() {
    GateClosed();
    SubPageBanner();
    if (UfoManager::ins) UfoManager::ins->CounterShowingWindow();
    if (!ufoWindow || !comlateParent) return;
    GameObject* page = GameObject::Instantiate(ufoWindow, comlateParent.get());
    page->SetAsFirstSibling();
    ufoPage = page;
}

void HudEvenetHandler::CloseUfoWindow() {
    Guarded([&] {
        if (UfoGuiManager::ins) {
            UfoGuiManager::ins->DestroyPage();
        } else if (ufoPage) {
            GameObject::Destroy(ufoPage.get());
        }
        ufoPage = nullptr;
        if (EarningBoosterManager::ins) EarningBoosterManager::ins->PlayAnimaitionAndSoundAfterEarningx5();
        if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox();
        LevelBarBack();
        MainBanner();
    });
    GateOpened();
}

void HudEvenetHandler::OpenFreeDeliveryWindow() {
    GateClosed();
    Click();
    BarHidden();
}

void HudEvenetHandler::CloseFreeDeliveryWindow() {
    Guarded([&] {
        Click();
        BarShown();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenFreeUpgradeWindow() {
    openWindow = true;
    GateClosed();
    Show(freeUpgradeWindow, true);
}

void HudEvenetHandler::CloseFreeUpgradeWindow() {
    openWindow = false;
    Guarded([&] {
        ShowRequired(freeUpgradeWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenRewardBoxPage() {
    SubPageBanner();
    GateClosed();
    if (ShortScreen()) {
        SetAnchoredY(rewardBoxMessage, -150);
        SetAnchoredY(rewardBoxTitle, 50);
        SetAnchoredY(rewardBoxExit, 50);
    }
    Show(rewardBoxPage, true);
}

void HudEvenetHandler::CloseRewardBoxPage() {
    Show(rewardBoxPage, false);
    MainBanner();
}

void HudEvenetHandler::OpenCarExhibition() {
    SubPageBanner();
    GateClosed();
    Show(carExhibitionPage, true);
}

void HudEvenetHandler::CloseCarExhibition() {
    MainBanner();
    GateOpened();
    Show(carExhibitionPage, false);
}

void HudEvenetHandler::CloseLimitedOfferPage() {
    MainBanner();
    GateOpened();
    Show(LimitedTimeOfferObject, false);
}

void HudEvenetHandler::CloseNewLimitedTimeOffer() {
    if (LimitedTimeOfferHandler::ins) Show(LimitedTimeOfferHandler::ins->limitedTimeOffer2, false);
}

void HudEvenetHandler::OpenFirstCrossPage() {
    openedCrossPage = 1;
    SubPageBanner();
    GateClosed();
    Show(installFirstCrossObject, true);
}

void HudEvenetHandler::CloseFirstCrossPage() {
    MainBanner();
    GateOpened();
    Show(installFirstCrossObject, false);
}

void HudEvenetHandler::OpenSecondCrossPage() {
    openedCrossPage = 2;
    SubPageBanner();
    GateClosed();
    Show(installSecondCrossObject, true);
}

void HudEvenetHandler::CloseSecondCrossPage() {
    MainBanner();
    GateOpened();
    Show(installSecondCrossObject, false);
}

void HudEvenetHandler::OpenThirdCrossPage() {
    openedCrossPage = 3;
    SubPageBanner();
    GateClosed();
}

void HudEvenetHandler::CloseThirdCrossPage() {
    MainBanner();
    GateOpened();
}

void HudEvenetHandler::OpenGoldMemberShipPopUp() {
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MemberShipBuyStatus), kMissing) > 0) {
        if (FreeGoldMemberShipPopUpButtonText) FreeGoldMemberShipPopUpButtonText->text = "4.99$ Per week";
        Show(VipMemberShipBadge, false);
    }
    if (MemberShipManager::ins && MemberShipManager::ins->isMember && FreeGoldMemberShipPopUpButtonText)
        FreeGoldMemberShipPopUpButtonText->text = "You have gold membership";
    goldMemberShipPopUpIsOpen = true;
    Show(FreeGoldMemberShipPopUp, true);
    Click();
}

void HudEvenetHandler::CloseGoldMemberShipPopUp() {
    goldMemberShipPopUpIsOpen = false;
    Show(FreeGoldMemberShipPopUp, false);
}

void HudEvenetHandler::BuyGoldMemberShipFromVIP() {
    if (MemberShipManager::ins) MemberShipManager::ins->StartMemberSignIn();
}

void HudEvenetHandler::OpenDescriptionMemberShipFromVIP() {
    Show(DescriptionPageForVipMemberShip, true);
}

void HudEvenetHandler::CloseDescriptionMemberShipFromVIP() {
    Show(DescriptionPageForVipMemberShip, false);
}

// ---------------------------------------------------------------- progress and reward pages

void HudEvenetHandler::OpenDailyRewardsWindow() {
    engine::Preferences::SetString("DailyRewardIsOpen", "1");
    TimeManager::openedDaily = true;
    BannerCheck(true, true);
    if (GameManager::IsMainRace() && !Up(dailyRewardsWindow)) {
        GateClosed();
        Show(dailyRewardsWindow, true);
        Click();
        if (DailyRewardsManager::instance) DailyRewardsManager::instance->EnableDailyReward();
    }
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyMainPageBanner();
}

void HudEvenetHandler::CloseDailyRewardsWindow() {
    if (!Up(dailyRewardsWindow)) return;
    if (setOfflineAfterDaily) {
        setOfflineAfterDaily = false;
        if (TimeManager::ins) TimeManager::ins->StartCoroutine(TimeManager::ins->OpenOfflineEarning());
    } else {
        Show(dailyRewardsWindow, false);
        MainBanner();
        if (IAP::BannerManager::ins && IAP::BannerManager::ins->bannerOfUser && AppLovinAds::ins)
            StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
        UnlockUiGame();
        GateOpened();
        Click();
    }
    Show(dailyRewardsWindow, false);
    if (DailyRewardDue() && WebRequest::ins)
        WebRequest::ins->StartCoroutine(WebRequest::ins->GetText(ShowOrHideDailyTag));
    AppLovinAds* ads = AppLovinAds::ins;
    if (!ads) return;
    if (ads->isFirstTimeClosingDailyReward) {
        ads->isFirstTimeClosingDailyReward = false;
        return;
    }
    ads->SetIsFulfilled();
    ads->CheckAndShowInterstitialAd(InterstitialAdSource::DailyReward);
}

void HudEvenetHandler::CloseOfflieEarning(double prize, bool particleState) {
    MainBanner();
    if (IAP::BannerManager::ins && IAP::BannerManager::ins->bannerOfUser && AppLovinAds::ins)
        StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
    openWindow = false;
    Guarded([&] {
        UnlockUiGame();
        OfflineEarningManager* page =
            GameHudManager::ins ? GameHudManager::ins->offlineEarningManager.get() : nullptr;
        if (!page) page = GameObject::FindObjectOfType<OfflineEarningManager>(true);
        if (!page) throw std::runtime_error("no offline-earnings page");
        page->gameObject().SetActive(false);
        Click();
        BarShown();
        if (WebRequest::ins)
            WebRequest::ins->StartCoroutine(WebRequest::ins->GetText([](bool ready) {
                if (!ready || !DailyRewardDue()) return;
                if (InGameNotification::ins) InGameNotification::ins->ShowDailyRewardTag();
                if (ins) ins->OpenDailyRewardsWindow();
            }));
    });
    StartCoroutine(OfflineEarningParticle(prize, particleState));
}

engine::Routine HudEvenetHandler::OfflineEarningParticle(double prize, bool particleState) {
    co_await engine::WaitForSeconds(kOfflinePayoutDelaySeconds);
    if (GameManager::IsMainRace())
        while (Up(LimitedTimeOfferObject)) co_await engine::WaitForSeconds(kOfferWaitStepSeconds);
    if (particleState && ParticleManager::ins)
        ParticleManager::ins->CollectCoins(ENUM_coinParticleMode::centerPos);
    GateOpened();
    if (CoinManager::ins) {
        CoinManager::ins->StartCoroutine(CoinManager::ins->AddCoinDelay(prize));
    } else {
        LogManager::Error("No coin manager to pay the offline earnings; paid at once");
        CoinManager::Add(prize);
    }
}

void HudEvenetHandler::OpenUnlockCarPage(int firstCarIndex) {
    CurUnlockedPageIsOpen = true;
    if (firstCarIndex == 1) {
        FirebaseAnalytics::LogEvent("campaign_test");
        AskInstallReferrer();
    }
    SubPageBanner();
    openWindow = true;
    GateClosed();
    BarHidden();
    if (TutorialManager::ins && TutorialManager::ins->skipButton)
        TutorialManager::ins->skipButton->SetActive(false);
    if (VuraDezMiniGameManager::Instance) VuraDezMiniGameManager::Instance->CheckGameAvailable();
    Show(unlockedCarPage, true);
    if (ShortScreen()) SetAnchoredY(titleAndClose, 180);
    if (unlockedCarPage)
        if (auto* page = unlockedCarPage->GetComponentInChildren<UnlockedCarHudController>(true))
            page->SetUnlocedCarPage(firstCarIndex);
    StartCoroutine(SendUpdateGameInfoCoroutine(1));
    RefreshEventData();
}

void HudEvenetHandler::RefreshEventData() {
    if (!GameManager::IsMainRace()) return;
    const float now = static_cast<float>(engine::Time::time);
    if (LevelIndex() <= kEventRefreshEveryPageAbove && now - updateEventDataTime <= updateEventDataPeriod)
        return;
    updateEventDataTime = now;
    if (EventGameManager::ins)
        EventGameManager::ins->StartCoroutine(EventGameManager::ins->CheckingEveryFewMinutes());
}

void HudEvenetHandler::CloseUnlockCarPage() {
    ArmInterstitial();
    Interstitial(InterstitialAdSource::UnlockNewPlane);
    BarShown();
    CurUnlockedPageIsOpen = false;
    SavePageProgress();
    MainBanner();
    bool shown = false;
    Guarded([&] {
        BarShown();
        ShowRequired(unlockedCarPage, false);
        Click();
        if (CarProgressManager::ins)
            CarProgressManager::ins->StartCoroutine(CarProgressManager::ins->SetProgressBar(true));
        shown = true;
    });
    if (!shown) BarShown();
    if (RateUsDue()) {
        OpenRateUsWindow();
        if (TutorialManager::ins) TutorialManager::ins->DelegateEvent(true);
        BarShown();
        return;
    }
    Guarded([&] {
        if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveUnlockedPageState();
        openWindow = false;
    });
    GateOpened();
    if (TutorialManager::ins) TutorialManager::ins->DelegateEvent(true);
    BarShown();
}

// Every third new vehicle from level index 5 on asks for a rating, except the ninth.
bool HudEvenetHandler::RateUsDue() const {
    const int car = CarRepository::lastFreeCar;
    const int rateFlag = RateUsManager::ins ? RateUsManager::ins->rateFlag : 0;
    return LevelIndex() > 4 && car % 3 == 0 && car != 9 && rateFlag <= 2 && GameManager::IsMainRace();
}

void HudEvenetHandler::AskInstallReferrer() {
    if (platform::Reachability::Current() == platform::NetworkReachability::NotReachable) return;
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::installReferrer), kMissing) == 1) return;
    platform::InstallReferrer::Ask([](bool ok, const std::string& referrer) {
        if (ok && ReportInstallReferrer(referrer))
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::installReferrer), 1);
    });
}

bool HudEvenetHandler::ReportInstallReferrer(const std::string& referrer) {
    const std::vector<std::string> parts = platform::InstallReferrer::Split(referrer);
    if (parts.size() < 5) return false;
    FirebaseAnalytics::LogEvent("source_" + platform::InstallReferrer::EventPart(parts[0], "utm_source="));
    FirebaseAnalytics::LogEvent("medium_" + platform::InstallReferrer::EventPart(parts[1], "utm_medium="));
    FirebaseAnalytics::LogEvent("campaign_" +
                                platform::InstallReferrer::EventPart(parts[4], "utm_campaign="));
    return true;
}

void HudEvenetHandler::OpenLevelUpPage(int level) {
    levelUpPageIsOpen = true;
    SubPageBanner();
    openWindow = true;
    GateClosed();
    BarHidden();
    if (ShortScreen())
        SetAnchoredY(navigation,
                     UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUser), kMissing) == 1 ? -50 : 51);
    Show(levelUpPage, true);
    if (levelUpPage)
        if (auto* page = levelUpPage->GetComponentInChildren<LevelUpHudController>(true))
            page->SetLevelUpPage(level);
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->AchivementLevelUpCall(level);
    StartCoroutine(SendUpdateGameInfoCoroutine(2));
    if (level == kRevealLevel && TutorialElementPosition::ins)
        TutorialElementPosition::ins->ShowElement(kRevealElement);
    RefreshEventData();
    if (MiniGameManager::ins) MiniGameManager::ins->StartCheck();
}

void HudEvenetHandler::CloseLevelUpPage() {
    levelUpPageIsOpen = false;
    SavePageProgress();
    MainBanner();
    openWindow = false;
    GateOpened();
    BarShown();
    // Paid from here: the page's own routines end when it is switched off.
    if (levelUpPage)
        if (auto* page = levelUpPage->GetComponentInChildren<LevelUpHudController>(true))
            StartCoroutine(page->GetReward());
    Show(levelUpPage, false);
    Click();
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveLevelUpState();
}

void HudEvenetHandler::OpenRateUsWindow() {
    BannerCheck(true, true);
    openWindow = true;
    GateClosed();
    BarHidden();
    Show(rateUsWindow, true);
}

void HudEvenetHandler::CloseRateUsWindow() {
    MainBanner();
    Guarded([&] {
        if (!Up(levelUpPage)) openWindow = false;
        ShowRequired(rateUsWindow, false);
        Click();
        BarShown();
        if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveUnlockedPageState();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenUnlockTourItemPage() {
    GateClosed();
    Show(unlockTourItemWindow, true);
}

void HudEvenetHandler::CloseUnlockTourItemPage() {
    SavePageProgress();
    Guarded([&] {
        ShowRequired(unlockTourItemWindow, false);
        Click();
    });
    GateOpened();
}

engine::Routine HudEvenetHandler::ShowExtraPlaneButton() {
    Show(BuyExtraPlaneButton, false);
    co_await engine::WaitForSeconds(kExtraPlaneButtonDelaySeconds);
    Show(BuyExtraPlaneButton, true);
    const bool firstBuy = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BuyExtraPlaneCount), kMissing) < 1;
    for (const engine::Ref<GameObject>& part : {BeforePrice, OffPrice, PriceLine, BuyExtraPlaneOffBadge})
        Show(part, firstBuy);
    Show(MainPrice, !firstBuy);
    extraPlaneSku = firstBuy ? IAPManager::ExtraPlane : IAPManager::ExtraPlane3;
}

void HudEvenetHandler::BuyExtraPlane() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(extraPlaneSku);
}

// The level is taken before the close, which may move on to the next page.
void HudEvenetHandler::GiveExtraPlaneReward() {
    const int level = CarRepository::lastFreeCar;
    CloseUnlockCarPage();
    if (CarExhibition::CarExhibitionHandler::ins) CarExhibition::CarExhibitionHandler::ins->GiveReward(level);
}

void HudEvenetHandler::HideExtraPlaneButton() {
    Show(BuyExtraPlaneButton, false);
}

void HudEvenetHandler::OpenEventRewardWindow() {
    Show(eventRewardWindow, true);
}

void HudEvenetHandler::CloseEventRewardWindow() {
    Show(eventRewardWindow, false);
}

// ---------------------------------------------------------------- account and system windows

void HudEvenetHandler::OpenUserInfoWindow() {
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyMainPageBanner();
    openWindow = true;
    GateClosed();
    Show(userInfoWindow, true);
    if (CareerHudManager::ins) CareerHudManager::ins->UpdateStatsInfo();
    Click();
}

void HudEvenetHandler::CloseUserInfoWindow() {
    Guarded([&] {
        if (IAP::BannerManager::ins && IAP::BannerManager::ins->bannerOfUser && AppLovinAds::ins)
            StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
        openWindow = false;
        ShowRequired(userInfoWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenChangeUsernameWindow() {
    Show(changeUsername, true);
    Click();
}

void HudEvenetHandler::CloseChangeUsernameWindow() {
    Show(changeUsername, false);
    Click();
}

void HudEvenetHandler::OpenRecoveryRequestWindow() {
    Show(RecoveryRequestwindow, true);
    if (EmailHudManager::ins) EmailHudManager::ins->OnWindowShown();
    LogManager::Log("OpenRecoveryRequestWindow true");
    Click();
}

void HudEvenetHandler::CloseRecoveryRequestWindow() {
    Show(RecoveryRequestwindow, false);
    LogManager::Log("OpenRecoveryRequestWindow false");
    Click();
}

void HudEvenetHandler::OpenFlagGallery() {
    Show(flagGallery, true);
    Click();
}

void HudEvenetHandler::CloseFlagGallery() {
    Show(flagGallery, false);
    Click();
}

void HudEvenetHandler::OpenProfileGallery() {
    Show(profileGallery, true);
    Click();
}

void HudEvenetHandler::CloseProfileGallery() {
    Show(profileGallery, false);
    Click();
}

void HudEvenetHandler::OpenPlayService() {
    Show(playServiceWindow, true);
    Click();
}

void HudEvenetHandler::ClosePlayService() {
    Show(playServiceWindow, false);
    Click();
}

void HudEvenetHandler::OpenGameCenter() {
    Click();
    Show(GameCenterObject, true);
}

void HudEvenetHandler::CloseGameCenterService() {
    if (!GameManager::IsMainRace()) return;
    Show(GameCenterObject, false);
    Click();
}

void HudEvenetHandler::OpenRestoreDataPage() {
    GateClosed();
    Show(RestoreDataPage, true);
}

void HudEvenetHandler::CloseRestoreDataPage() {
    Show(RestoreDataPage, false);
    if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->isOpen = false;
}

// Without the page in the scene the player is signed out rather than shown nothing.
void HudEvenetHandler::OpenRestoreAccount() {
    if (!restoreAccount) {
        if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(false);
        return;
    }
    GateClosed();
    Show(restoreAccount, true);
}

void HudEvenetHandler::CloseRestoreAccount() {
    Guarded([&] { ShowRequired(restoreAccount, false); });
    GateOpened();
}

// Both leave the gate open: the prompt sits over the profile, which takes taps.
void HudEvenetHandler::OpenRecoveryAccount() {
    try {
        ShowRequired(AskForRecoveryWindow, true);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("HUD Exeption ") + e.what());
    }
    GateOpened();
}

void HudEvenetHandler::CloseRecoveryAccount() {
    try {
        ShowRequired(AskForRecoveryWindow, false);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("HUD Exeption ") + e.what());
    }
    GateOpened();
}

void HudEvenetHandler::SetUpdateTexts() const {
    if (!forceUpdateWindow) return;
    if (auto* message = forceUpdateWindow->GetComponentInChildren<engine::Text>(true))
        message->text = "There's a new version available. Update your game to enjoy from new features.";
    GameObject* title = forceUpdateWindow.get();
    for (int depth = 0; depth < 3 && title; ++depth)
        title = title->childCount() > 1 ? title->GetChild(1) : nullptr;
    if (title)
        if (auto* text = title->GetComponent<engine::Text>()) text->text = "UPDATE IS AVAILABLE";
}

void HudEvenetHandler::OpenForceUpdateWindow() {
    SetUpdateTexts();
    Show(tutorialParent, false);
    ForceUpdateController* update = ForceUpdateController::ins;
    if (ForceUpdateController::versionState == ENUM_versionCode::optional_update) {
        optionalUpdateOpenedOnce = true;
        if (update) Show(update->exitButton, true);
        SetUpdateTexts();
    }
    GateClosed();
    Show(forceUpdateWindow, true);
}

void HudEvenetHandler::CloseForceUpdateWindow() {
    Guarded([&] {
        ShowRequired(forceUpdateWindow, false);
        ForceUpdateController* update = ForceUpdateController::ins;
        if (update) Show(update->exitButton, false);
        Show(tutorialParent, true);
        ForceUpdateController::versionState = ENUM_versionCode::normal_state;
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenExitWindow() {
    const bool splashUp = SplashManager::ins && Up(SplashManager::ins->splashScreenPage);
    if (splashUp || Up(ConsentMenu::staticMenu)) return;
    GateClosed();
    Show(exitWindow, true);
}

void HudEvenetHandler::CloseExitWindow() {
    Guarded([&] { ShowRequired(exitWindow, false); });
    GateOpened();
}

void HudEvenetHandler::OpenTimeWarningWindow() {
    timeWarningIsOpen = true;
    openWindow = true;
    GateClosed();
    Show(TimeWarningWindow, true);
}

void HudEvenetHandler::CloseTimeWarningWindow() {
    openWindow = false;
    timeWarningIsOpen = false;
    Guarded([&] {
        ShowRequired(TimeWarningWindow, false);
        Click();
    });
    GateOpened();
    const std::string flag = ToString(ENUM_prefsKeys::CheatingFlag);
    if (UplayerPrefs::GetInt(flag, kMissing) <= 0) {
        UplayerPrefs::SetInt(flag, 1);
        const std::string quitTime = GameManager::IsMainRace()
                                         ? ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                         : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
        // 64 bits: the count passes an int in 2078.
        UplayerPrefs::SetString(quitTime, PrefsNumberText::FormatInt64(TimeManager::CurrentTime_seconds()));
    } else {
        UplayerPrefs::DeleteAll();
        engine::Preferences::Save();
        // The quit's own save would write the whole state back into the erased store.
        if (GameManager::ins) return GameManager::ins->QuitWithoutSaving();
    }
    engine::Application::Quit();
}

void HudEvenetHandler::OpenPlayGameWarnning() {
    if (!PlayServicePopup) return;
    PlayServicePopup->SetActive(true);
    PlayServicePopup->SetAsLastSibling();
}

void HudEvenetHandler::BackToTheGame() {
    Show(PlayServicePopup, false);
}

engine::Routine HudEvenetHandler::OpenLoginWarning() {
    if (Up(LoginWarning) ||
        UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), kMissing) != kMissing)
        co_return;
    LogManager::Log("Sytem is wait and its ready to start 1");
    while (SomethingToFinishFirst()) co_await engine::WaitForEndOfFrame();
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    LogManager::Log("Diamond quantity is " +
                    UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), "-1"));
    LogManager::Log("Sytem is wait and its ready to start 2");
    Show(LoginWarning, true);
}

// The congratulation page, any tour element or the event reward is still up.
bool HudEvenetHandler::SomethingToFinishFirst() const {
    if (CongratulatonManeger::ins && Up(CongratulatonManeger::ins->congratulatonPage)) return true;
    if (const TourElementHandler* tour = TourElementHandler::ins) {
        const GameObject* hand = tour->handObject ? &tour->handObject->gameObject() : nullptr;
        const GameObject* dark = tour->darkPanel ? &tour->darkPanel->gameObject() : nullptr;
        const GameObject* text = tour->justinText ? &tour->justinText->gameObject() : nullptr;
        const GameObject* pack = tour->driverPack.get();
        const GameObject* blocker = tour->blocker.get();
        for (const GameObject* part : {hand, dark, text, pack, blocker})
            if (part && part->activeInHierarchy()) return true;
    }
    return Up(eventRewardWindow);
}

void HudEvenetHandler::CloseLoginWarning() {
    Show(LoginWarning, false);
}

void HudEvenetHandler::LoginFromWarning() {
    isFromLoginWarning = true;
    if (GooglePlayServiceManager::ins)
        GooglePlayServiceManager::ins->StartCoroutine(GooglePlayServiceManager::ins->HandleLogin());
    Show(LoginWarning, false);
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->OnConnectClick(true);
}

engine::Routine HudEvenetHandler::SignInGameCenterInLoginWarning() {
    Show(LoadingWindow, true);
    GameCenterServiceManager* gameCenter = GameCenterServiceManager::ins;
    if (gameCenter && gameCenter->GetConnectionState()) {
        Show(LoadingWindow, false);
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Already Signed in!");
        co_return;
    }
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    bool online = false;
    if (WebRequest::ins) {
        WebRequest::StatusCallback onAnswer = [&online](bool status) { online = status; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    if (!online && GameHudController::ins) GameHudController::ins->ShowMsg("Please check your connection!");
    if (online && GameCenterServiceManager::ins) GameCenterServiceManager::ins->OnConnectClick();
    Show(LoadingWindow, false);
}

void HudEvenetHandler::OpenPlayGameCenture() {
    try {
        if (!platform::AndroidBridge::HasLaunchIntent(kPlayGamesPackage)) {
            if (GameHudController::ins) GameHudController::ins->ShowMsg("Please Intall PlayGameCenture!");
            LogManager::Warning("Google Play Games app not installed on this device.");
            return;
        }
        platform::AndroidBridge::StartLaunchIntent(kPlayGamesPackage);
        LogManager::Log("Launching Google Play Games app...");
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Failed to open Play Games app: ") + e.what());
    }
}

nlohmann::json HudEvenetHandler::DumpState() const {
    return {{"openWindow", openWindow},
            {"isUiDeactive", IsUiDeactive()},
            {"loadingPage", Up(LoadingWindow)},
            {"waitingForPurchaseResult", waitingForPurchaseResult},
            {"CurUnlockedPageIsOpen", CurUnlockedPageIsOpen},
            {"levelUpPageIsOpen", levelUpPageIsOpen},
            {"Title", Title},
            {"Message", Message},
            {"PeriodHours_1", PeriodHours_1},
            {"Period_2", Period_2},
            {"Period_3", Period_3}};
}
