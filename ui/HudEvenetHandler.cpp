/*
 * Opens and closes the game's pages and handles what surrounds them: the world-input gate, the top
 * bar, banners, interstitials, saves and uploads. Small helpers wrap the other managers and skip a
 * missing one, so a page method is an ordered list of steps. An opening typically shuts the gate,
 * shows the page and fills it; the closing saves, hides the page, and opens the gate or hands over
 * to a following page. openWindow and the gate are shared between pages, while IsUiDeactive looks
 * at the window objects themselves.
 */
#include "ui/HudEvenetHandler.h"

#include "ui/HudEvenetHandlerParts.h"

using namespace hub_parts;

namespace {
// The two file paths are statics too, so they are cleared along with the instance pointer; Awake
// builds them again.
engine::StaticReset reset([] {
    HudEvenetHandler::ins = nullptr;
    HudEvenetHandler::offlineLBFile.clear();
    HudEvenetHandler::offlineLBFileMyRank.clear();
});
}  // namespace

// ---------------------------------------------------------------- lifecycle

void HudEvenetHandler::Awake() {
    // A duplicate that loses the claim stops here, so it neither rewrites the shared paths nor
    // touches the side buttons.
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
    if (DiamondShop::Special::SpecialOfferManager::ins)
        DiamondShop::Special::SpecialOfferManager::ins->GetSpecialDataFromServer();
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
    SetShown(mediationTestButton, show);
    SetShown(adTestButton, show);
}

// Without the board, its scroll view or a RectTransform, leaderboardScrollViewTop keeps its
// earlier value.
void HudEvenetHandler::RecordLeaderboardListTop() {
    const LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (!board || !board->leaderboardScrollView) return;
    if (const auto* rect = board->leaderboardScrollView->GetComponent<engine::RectTransform>())
        leaderboardScrollViewTop = rect->offsetMax();
}

void HudEvenetHandler::OpenGoldMembershipAtStart() {
    const int sessions = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayerSession), 0);
    // Either mini-game's limited-offer flag cancels the membership pop-up for this start.
    if (VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer ||
        MiniGameManager::InMiniMergeGameForLimitedTimeOffer)
        return;
    // Both bounds are strict: a session count of 2 with lastFreeCar at 3 opens the pop-up, while a
    // count of 1 or a car of 2 does not.
    if (sessions > 1 && CarRepository::lastFreeCar > 2) OpenGoldMemberShipPopUp();
}

engine::Routine HudEvenetHandler::StartCheckLeaderboard() {
    // The routine sleeps here until the player is far enough, so it can stay alive for a long
    // time. After that myAction is set at once, but the first check still waits out the delay.
    co_await engine::WaitUntil([] { return LevelIndex() > kRankCheckAboveLevelIndex; });
    myAction = [this] { CheckRanksForGivenTime(); };
    co_await engine::WaitForSeconds(kRankCheckDelaySeconds);
    CheckRanksForGivenTime();
}

// ---------------------------------------------------------------- sequence steps

void HudEvenetHandler::Guarded(const std::function<void()>& steps) {
    // A throw abandons the rest of the steps and is swallowed, and the caller goes on with the
    // code after Guarded. Whatever must happen regardless, such as reopening the gate or paying a
    // prize, belongs outside the lambda.
    try {
        steps();
    } catch (...) {
    }
}

void HudEvenetHandler::BannerCheck(bool isItSubPage, bool destroyBanner) const {
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(isItSubPage, destroyBanner);
}

void HudEvenetHandler::ArmInterstitial() const {
    // Goes before Interstitial in a closing sequence; CloseDailyRewardsWindow keeps the same order
    // with its own calls.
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
    // Unlike GateOpened, this leaves the gate alone while another page is up, since opening it
    // would let touches reach the world behind that page.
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
    // The batch has to outlive the three saves to hold them together. A missing manager just
    // leaves its part out.
    engine::PrefsBatch together;
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
}

// ---------------------------------------------------------------- page test, loading, blockers

// Polled every frame by routines waiting for a free screen. The answer is kept while the tree of
// layout nodes stays the same (a window's activation moves its count) and both parents keep
// their children; a window that is no layout node is looked at every time.
bool HudEvenetHandler::IsUiDeactive() const {
    const engine::GameObject* complete = comlateParent.get();
    const engine::GameObject* half = halfParent.get();
    const DeactiveKey key{complete, half, engine::GameObject::structureVersion(),
                          complete ? complete->childCount() : 0, half ? half->childCount() : 0};
    if (deactiveKey_ && *deactiveKey_ == key) return deactive_;
    bool cachable = true;
    auto anyUp = [&cachable](const engine::GameObject& parent) {
        for (size_t i = 0; i < parent.childCount(); ++i) {
            const engine::GameObject* child = parent.GetChild(i);
            // Tested before the active check, so an active window without a layout node also
            // prevents caching. Windows after the first active one are not visited, which does not
            // matter to the cache: the answer can change only once that window goes down, and for
            // a layout node this moves structureVersion.
            if (!child->layoutNode()) cachable = false;
            if (child->activeInHierarchy()) return true;
        }
        return false;
    };
    bool deactive = true;
    // Full pages settle the answer first; the half parent is looked at when none of them is up.
    if (complete && anyUp(*complete))
        deactive = false;
    else if (complete && half)
        deactive = !anyUp(*half);
    deactive_ = deactive;
    if (cachable) {
        deactiveKey_ = key;
    } else {
        // Nothing in the key would tell of a change in a window without a layout node, so the key
        // is dropped and the next call walks the children again.
        deactiveKey_.reset();
    }
    return deactive;
}

void HudEvenetHandler::OpenLoadingPage(bool goingToPurchase) {
    if (goingToPurchase) {
        waitingForPurchaseResult = true;
        // False tells PurchaseTimeout to take its start time on its next pass. The timeout
        // therefore counts from that frame, and a second purchase restarts it.
        checkerForLoadingStarted = false;
        SetUpdating(true);
    }
    SetShown(LoadingWindow, true);
}

void HudEvenetHandler::CloseLoadingPage() {
    waitingForPurchaseResult = false;
    checkerForLoadingStarted = true;
    SetShown(LoadingWindow, false);
    // Undoes CloseLoadingAnimation, so the next opening of the page starts with the loading object
    // switched on.
    SetShown(loadingObject, true);
}

void HudEvenetHandler::OpenLoadingAnimation() {
    SetShown(loadingObject, true);
}

void HudEvenetHandler::CloseLoadingAnimation() {
    SetShown(loadingObject, false);
}

// Begins the same wait as OpenLoadingPage(true), without showing LoadingWindow.
void HudEvenetHandler::SetCheckerVariables() {
    waitingForPurchaseResult = true;
    checkerForLoadingStarted = false;
    SetUpdating(true);
}

// Ends the wait but leaves LoadingWindow as it is; the next PurchaseTimeout pass then switches the
// updates off.
void HudEvenetHandler::ResetCheckerVariables() {
    waitingForPurchaseResult = false;
    checkerForLoadingStarted = true;
}

// Closes the page only: the purchase itself is neither told nor cancelled.
// Runs each frame while a purchase is awaited; the pass is left once none is.
void HudEvenetHandler::PurchaseTimeout() {
    if (!waitingForPurchaseResult) {
        // FLT_MAX stands for no running timer: the current time minus FLT_MAX is far below zero,
        // so the timeout test cannot pass.
        purchaseLoadingTimer = FLT_MAX;
        // Update stops being needed here; OpenLoadingPage(true) and SetCheckerVariables switch it
        // on again.
        SetUpdating(false);
        return;
    }
    const float now = static_cast<float>(engine::Time::time);
    if (!checkerForLoadingStarted) {
        checkerForLoadingStarted = true;
        purchaseLoadingTimer = now;
    }
    // On the starting pass the difference is 0. A wait that started at 40 ends on the first pass
    // at or after 40 plus kPurchaseTimeoutSeconds.
    if (now - purchaseLoadingTimer >= kPurchaseTimeoutSeconds) {
        waitingForPurchaseResult = false;
        purchaseLoadingTimer = FLT_MAX;
        CloseLoadingPage();
    }
}

void HudEvenetHandler::LockUiGame() {
    SetShown(lockBackground, true);
}

void HudEvenetHandler::UnlockUiGame() {
    SetShown(lockBackground, false);
}

void HudEvenetHandler::CloseAllWindows() {
    // Raised for the length of the sweep, so code reached from the closings can tell it from a
    // single close. It has to come down at the end, or later closings would still count as part of
    // the sweep.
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
    // The first cross page is closed just in the main race and the third just in the thunder race;
    // the second is closed whatever the race type.
    if (GameManager::IsMainRace()) CloseFirstCrossPage();
    CloseSecondCrossPage();
    if (GameManager::enumRaceType == ENUM_raceType::thunder) CloseThirdCrossPage();
    CloseLimitedOfferPage();
    if (AppLovinAds::ins) AppLovinAds::ins->isFromCloseAllWindows = false;
}

engine::Routine HudEvenetHandler::SendUpdateGameInfoCoroutine(int turn) {
    const bool signedIn =
        GooglePlayServiceManager::ins && GooglePlayServiceManager::ins->GetConnectionState();
    // Signed out, the routine ends at once: nothing is saved or uploaded, and recursiveCall stays
    // as it was.
    if (!signedIn) co_return;
    co_await engine::WaitForSecondsRealtime(kGameInfoDelaySeconds);
    SendUpdateGameInfo(turn);
}

// Only the first update of the hub's life saves locally; every one uploads.
void HudEvenetHandler::SendUpdateGameInfo(int turn) {
    if (!recursiveCall) {
        recursiveCall = true;
        // The batch ends with this block, before the upload below is started.
        engine::PrefsBatch together;
        // turn picks what is saved: 1 the parking lots, 2 the level, 3 the diamonds, 4 all three.
        // OpenUnlockCarPage passes 1 and OpenLevelUpPage passes 2.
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

// ---------------------------------------------------------------- progress and reward pages

void HudEvenetHandler::OpenDailyRewardsWindow() {
    engine::Preferences::SetString("DailyRewardIsOpen", "1");
    TimeManager::openedDaily = true;
    BannerCheck(true, true);
    // The Up test keeps a repeated call from shutting the gate, clicking and enabling the reward
    // again while the window is already shown.
    if (GameManager::IsMainRace() && !Up(dailyRewardsWindow)) {
        GateClosed();
        SetShown(dailyRewardsWindow, true);
        Click();
        if (DailyRewardsManager::instance) DailyRewardsManager::instance->EnableDailyReward();
    }
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyMainPageBanner();
}

void HudEvenetHandler::CloseDailyRewardsWindow() {
    if (!Up(dailyRewardsWindow)) return;
    if (setOfflineAfterDaily) {
        // The offline-earnings page comes next, so this branch leaves the gate and the UI lock
        // alone. CloseOfflieEarning releases the lock, and its payout routine opens the gate.
        setOfflineAfterDaily = false;
        if (TimeManager::ins) TimeManager::ins->StartCoroutine(TimeManager::ins->OpenOfflineEarning());
    } else {
        SetShown(dailyRewardsWindow, false);
        MainBanner();
        if (IAP::BannerManager::ins && IAP::BannerManager::ins->bannerOfUser && AppLovinAds::ins)
            StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
        UnlockUiGame();
        GateOpened();
        Click();
    }
    SetShown(dailyRewardsWindow, false);
    if (DailyRewardDue() && WebRequest::ins)
        WebRequest::ins->StartCoroutine(WebRequest::ins->GetText(ShowOrHideDailyTag));
    AppLovinAds* ads = AppLovinAds::ins;
    if (!ads) return;
    // The close that finds this flag set uses it up and shows no ad; a close that finds it cleared
    // arms and requests the interstitial.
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
        // The wired reference may be missing, so the scene is searched. If that fails too, the
        // throw skips the remaining guarded steps and the method goes straight on to the payout.
        if (!page) page = GameObject::FindObjectOfType<OfflineEarningManager>(true);
        if (!page) throw std::runtime_error("no offline-earnings page");
        page->gameObject().SetActive(false);
        Click();
        BarShown();
        if (WebRequest::ins)
            WebRequest::ins->StartCoroutine(WebRequest::ins->GetText([](bool ready) {
                if (!ready || !DailyRewardDue()) return;
                if (InGameNotification::ins) InGameNotification::ins->ShowDailyRewardTag();
                // The answer comes through a callback, so the hub is reached through ins rather
                // than a captured this, which may be gone by then.
                if (ins) ins->OpenDailyRewardsWindow();
            }));
    });
    // Started outside Guarded, so a failed page step does not cost the player the prize.
    StartCoroutine(OfflineEarningParticle(prize, particleState));
}

engine::Routine HudEvenetHandler::OfflineEarningParticle(double prize, bool particleState) {
    co_await engine::WaitForSeconds(kOfflinePayoutDelaySeconds);
    // In the main race a limited-time offer on the screen holds back the particles, the gate and
    // the payout alike; it is looked at again after each kOfferWaitStepSeconds.
    if (GameManager::IsMainRace())
        while (Up(LimitedTimeOfferObject)) co_await engine::WaitForSeconds(kOfferWaitStepSeconds);
    if (particleState && ParticleManager::ins)
        ParticleManager::ins->CollectCoins(ENUM_coinParticleMode::centerPos);
    GateOpened();
    if (CoinManager::ins) {
        // The routine is hosted by the coin manager, so switching the hub off after this point
        // does not end the payout.
        CoinManager::ins->StartCoroutine(CoinManager::ins->AddCoinDelay(prize));
    } else {
        LogManager::Error("No coin manager to pay the offline earnings; paid at once");
        CoinManager::Add(prize);
    }
}

void HudEvenetHandler::OpenUnlockCarPage(int firstCarIndex) {
    CurUnlockedPageIsOpen = true;
    // Just the first car logs this event and asks for the referrer; AskInstallReferrer returns
    // early once its stored flag is 1.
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
    // The page is switched on before its controller is filled, since a routine started on an
    // inactive page would not run.
    SetShown(unlockedCarPage, true);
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
    // Up to kEventRefreshEveryPageAbove the refresh is throttled; above it each page opening asks
    // for one. With a period of 60 and the last refresh at 100, a page at 130 is skipped and one
    // at 161 goes through.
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
    // Stored before the page steps and the rating question, so a quit during either keeps the
    // progress made so far.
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
    // The rating page takes over: openWindow stays true and the gate is left shut.
    // CloseRateUsWindow later makes the SetDeactiveUnlockedPageState call that this early return
    // skips.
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
    // At level index 5, cars 6 and 12 ask, car 7 does not (7 % 3 is 1) and car 9 is left out. A
    // rateFlag of 3 or more ends the asking; without a RateUsManager it counts as 0.
    return LevelIndex() > 4 && car % 3 == 0 && car != 9 && rateFlag <= 2 && GameManager::IsMainRace();
}

void HudEvenetHandler::AskInstallReferrer() {
    // Offline, nothing is asked and the stored flag is not written, so a later call can try again.
    if (platform::Reachability::Current() == platform::NetworkReachability::NotReachable) return;
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::installReferrer), kMissing) == 1) return;
    platform::InstallReferrer::Ask([](bool ok, const std::string& referrer) {
        // The flag is stored only after a complete report. A failed or too short answer leaves it
        // unset, and the next call asks again.
        if (ok && ReportInstallReferrer(referrer))
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::installReferrer), 1);
    });
}

bool HudEvenetHandler::ReportInstallReferrer(const std::string& referrer) {
    const std::vector<std::string> parts = platform::InstallReferrer::Split(referrer);
    // Part 4 is read below, so fewer than five parts are refused before the first event is logged;
    // a partial report is not sent.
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
    // On a short screen the navigation sits at -50 when BannerUser is stored as 1, and at 51
    // otherwise.
    if (ShortScreen())
        SetAnchoredY(navigation,
                     UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUser), kMissing) == 1 ? -50 : 51);
    SetShown(levelUpPage, true);
    if (levelUpPage)
        if (auto* page = levelUpPage->GetComponentInChildren<LevelUpHudController>(true))
            page->SetLevelUpPage(level);
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->AchivementLevelUpCall(level);
    StartCoroutine(SendUpdateGameInfoCoroutine(2));
    // The test is for equality, so opening the page for another level does not reveal the element.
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
    SetShown(levelUpPage, false);
    Click();
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveLevelUpState();
}

void HudEvenetHandler::OpenRateUsWindow() {
    BannerCheck(true, true);
    openWindow = true;
    GateClosed();
    BarHidden();
    SetShown(rateUsWindow, true);
}

void HudEvenetHandler::CloseRateUsWindow() {
    MainBanner();
    Guarded([&] {
        // The rating page can be up together with the level-up page; openWindow then has to stay
        // true for the one that remains.
        if (!Up(levelUpPage)) openWindow = false;
        ShowRequired(rateUsWindow, false);
        Click();
        BarShown();
        if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveUnlockedPageState();
    });
    // Stands outside Guarded, so it runs even when a step above throws.
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenUnlockTourItemPage() {
    GateClosed();
    SetShown(unlockTourItemWindow, true);
}

void HudEvenetHandler::CloseUnlockTourItemPage() {
    // The save comes first and the gate opens outside Guarded, so a failing page step neither
    // loses the progress nor leaves world input shut.
    SavePageProgress();
    Guarded([&] {
        ShowRequired(unlockTourItemWindow, false);
        Click();
    });
    GateOpened();
}

engine::Routine HudEvenetHandler::ShowExtraPlaneButton() {
    // Hidden for the length of the delay, so a button left over from an earlier page does not show
    // in the meantime.
    SetShown(BuyExtraPlaneButton, false);
    co_await engine::WaitForSeconds(kExtraPlaneButtonDelaySeconds);
    SetShown(BuyExtraPlaneButton, true);
    // A count of 0 is a first purchase: the reduced-price parts are shown and ExtraPlane is sold.
    // From a count of 1 on, MainPrice replaces them and ExtraPlane3 is sold.
    const bool firstBuy = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BuyExtraPlaneCount), kMissing) < 1;
    for (const engine::Ref<GameObject>& part : {BeforePrice, OffPrice, PriceLine, BuyExtraPlaneOffBadge})
        SetShown(part, firstBuy);
    SetShown(MainPrice, !firstBuy);
    // No co_await stands between showing the button and this line, so the SKU is set in the same
    // step as the price labels.
    extraPlaneSku = firstBuy ? IAPManager::ExtraPlane : IAPManager::ExtraPlane3;
}

void HudEvenetHandler::BuyExtraPlane() {
    // Buys whatever extraPlaneSku holds, so it relies on ShowExtraPlaneButton having run past its
    // delay.
    if (StoreManager::ins) StoreManager::ins->BuyItem(extraPlaneSku);
}

// The level is taken before the close, which may move on to the next page.
void HudEvenetHandler::GiveExtraPlaneReward() {
    const int level = CarRepository::lastFreeCar;
    CloseUnlockCarPage();
    if (CarExhibition::CarExhibitionHandler::ins) CarExhibition::CarExhibitionHandler::ins->GiveReward(level);
}

void HudEvenetHandler::HideExtraPlaneButton() {
    SetShown(BuyExtraPlaneButton, false);
}

void HudEvenetHandler::OpenEventRewardWindow() {
    SetShown(eventRewardWindow, true);
}

void HudEvenetHandler::CloseEventRewardWindow() {
    SetShown(eventRewardWindow, false);
}

nlohmann::json HudEvenetHandler::DumpState() const {
    // openWindow is a flag that the pages set, while isUiDeactive is read from the windows, so a
    // dump can show the two disagreeing.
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
