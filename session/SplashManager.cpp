/*
 * Takes the player from the splash picture to the playable board, in one of two ways chosen by
 * isExternal. When it is set, the connection is checked, an automatic login is tried if online,
 * the bar fills to kBarHalf and the main scene is loaded. When it is not, LoadingGame fills the
 * rest of the bar, hides the splash, starts the services and works through the remaining steps in
 * a fixed order, waiting for open windows in between. The splash video and the notification reward
 * run as routines of their own beside either way.
 */
#include "session/SplashManager.h"

#include <cmath>
#include <exception>

#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/AndroidBridge.h"
#include "playfield/CarRepository.h"
#include "progression/EventGameManager.h"
#include "services/AppLovinAds.h"
#include "services/CustomNotificationManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseCloudMessaging.h"
#include "services/FirebaseLogs.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/GameManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/MemberShipManager.h"
#include "store/OneTimeNotificationManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"
#include "ui/TutorialManager.h"

namespace {

engine::StaticReset reset([] { SplashManager::ins = nullptr; });

bool Shows(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// Writes only when the key is absent, so a value stored in an earlier run survives.
void SetDefaultWhenMissing(ENUM_prefsKeys key, int value) {
    const std::string name = ToString(key);
    if (!UplayerPrefs::HasKey(name)) UplayerPrefs::SetInt(name, value);
}

}  // namespace

bool SplashManager::IsDayHour(int localHour) {
    return localHour >= kDayFirstHour && localHour <= kDayLastHour;
}

// ---- creation and start ----

void SplashManager::Awake() {
    // This stands before the instance check, so it takes effect even when the component leaves on
    // the next line.
    engine::Input::multiTouchEnabled = false;
    if (!engine::ClaimFirstInstance(ins, this)) return;
    AskNotificationPermissionOnce();
    SetDefaultWhenMissing(ENUM_prefsKeys::BannerMain, 0);
    SetDefaultWhenMissing(ENUM_prefsKeys::BannerSub, 1);
    SetDefaultWhenMissing(ENUM_prefsKeys::BannerUser, 1);
}

// Asked once per installation, whatever the answer.
void SplashManager::AskNotificationPermissionOnce() const {
    const std::string key = ToString(ENUM_prefsKeys::NotificationPermission);
    if (UplayerPrefs::HasKey(key)) return;
    platform::AndroidBridge::RequestPermission(kNotificationPermission);
    UplayerPrefs::SetInt(key, 1);
}

void SplashManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void SplashManager::OnDisable() {
    if (MemberShipManager::ins) MemberShipManager::ins->LoadMemberShipData(false);
}

void SplashManager::Start() {
    engine::Screen::sleepTimeoutNever = true;
    engine::Application::targetFrameRate = kStartFrameRate;
    StartCoroutine(HandlePlayVideo());
    CallStartupPlugin();
    if (isExternal) {
        FirebaseAnalytics::LogEvent(FirebaseLogs::StartSpalshScreen);
        StartSceneSwitch();
    } else {
        StartCoroutine(LoadingGame());
    }
    ClaimNotificationReward(FirebaseCloudMessaging::rewardId);
}

// The plugin is the maker's and optional: without it the game starts all the same.
void SplashManager::CallStartupPlugin() const {
    if (!platform::AndroidBridge::CallStatic(kStartupPluginClass, kStartupPluginMethod, true))
        LogManager::Warning(std::string("Start-up plugin ") + kStartupPluginClass + " is not available");
}

void SplashManager::StartSceneSwitch() {
    WebRequest* web = WebRequest::ins;
    // Without the connection checker the login is skipped and the scene loads directly, just as
    // when the check reports no connection.
    if (!web) {
        StartCoroutine(LoadAsyncScene());
        return;
    }
    engine::Ref<SplashManager> self(this);
    StartCoroutine(web->CheckInternet(
        [self](bool connected) {
            if (!self) return;
            self->StartCoroutine(connected ? self->GameProcess() : self->LoadAsyncScene());
        },
        false));
}

engine::Routine SplashManager::GameProcess() {
    // The local lives in this routine's frame, so the reference given to AutoLogin stays valid
    // while the login is awaited.
    bool result = false;
    co_await AutoLogin(result);
    if (result)
        LogManager::Log("Automatic login and restore completed.");
    else
        LogManager::Error("Automatic login/restore failed.");
    // A failed login does not hold the player back: the scene is loaded with either result.
    co_await LoadAsyncScene();
}

void SplashManager::ClaimNotificationReward(const std::string& rewardId) {
    if (!ServerApi::ins) return;
    engine::Ref<SplashManager> self(this);
    // The answer can arrive after this object is gone, hence the test of self. An answer of 0 or
    // fewer diamonds starts no payout.
    StartCoroutine(ServerApi::ins->NotificationRewards(rewardId, [self](int diamonds) {
        if (self && diamonds > 0) self->StartCoroutine(self->GetNotificationReward(diamonds));
    }));
}

// ---- video ----

engine::Routine SplashManager::HandlePlayVideo() {
    const bool day = IsDayHour(engine::DeviceClock::LocalNow().tm_hour);
    if (LoadingPic) {
        LoadingPic->SetSprite(day ? DayLoadingPic : NightLoadingPic);
        LoadingPic->gameObject().SetActive(true);
    }
    // Without a player the still picture stays up and this routine leaves the frame rate as Start
    // set it.
    if (!SplashVideo) co_return;
    engine::VideoPlayer& video = *SplashVideo;
    video.SetEnabled(true);
    video.Stop();
    video.playOnAwake = false;
    video.waitForFirstFrame = false;
    video.skipOnDrop = false;
    video.timeUpdateMode = engine::VideoTimeUpdateMode::UnscaledGameTime;
    video.clip = day ? DayVideo : NightVideo;
    video.sendFrameReadyEvents = true;
    video.Prepare();
    while (SplashVideo && !SplashVideo->isPrepared()) co_await engine::NextFrame();
    // The player can disappear while the routine waits, so it is tested again after each wait
    // before it is used.
    if (!SplashVideo) co_return;
    SplashVideo->Play();
    // Playing alone is not enough: the picture is hidden once the frame number has passed 0, so
    // that no empty video surface shows in between.
    while (SplashVideo && !(SplashVideo->isPlaying() && SplashVideo->frame() > 0))
        co_await engine::NextFrame();
    if (LoadingPic) LoadingPic->gameObject().SetActive(false);
    engine::Application::targetFrameRate = kPlayingFrameRate;
}

// ---- start scene ----

// The bar moves on a grid of whole steps, so summing float steps cannot fall short of a
// mark and cost an extra frame.
void SplashManager::FillBarStep() {
    // Rounding finds the step the bar stands on before adding one: a value read back as 6.9999
    // steps counts as 7 and moves to 8. The callers test loadSlider first, since it is used here
    // without a check.
    const long steps = std::lround(loadSlider->value() / kBarStep) + 1;
    loadSlider->SetValue(static_cast<float>(steps) / kStepsPerBar);
}

engine::Routine SplashManager::LoadAsyncScene() {
    if (loadSlider) loadSlider->gameObject().SetActive(true);
    if (GameConfig::Ins) GameConfig::Ins->LoadConfigGame();
    // This stops at kBarHalf, the value from which LoadingGame goes on, so the bar seems to run
    // through across the scene change. Without a slider the scene is loaded at once.
    while (loadSlider && loadSlider->value() < kBarHalf) {
        FillBarStep();
        co_await engine::NextFrame();
    }
    engine::SceneManager::Get().LoadSceneAsync(kMainSceneName);
}

// ---- main scene ----

void SplashManager::Trace(const std::string& step) const {
    if (stepObserver) stepObserver(step);
}

nlohmann::json SplashManager::DumpState() const {
    // The bar is null without a slider and the login result null while it is empty, which keeps
    // both apart from real values.
    return {{"isExternal", isExternal},
            {"splashLoadingFinished", splashLoadingFinished},
            {"splashScreenPage", Shows(splashScreenPage.get())},
            {"bar", loadSlider ? nlohmann::json(loadSlider->value()) : nlohmann::json()},
            {"autoLogin",
             {{"result", autoLoginResult.empty() ? nlohmann::json() : nlohmann::json(autoLoginResult)},
              {"lastPlane", lastPlane},
              {"lastDiamond", lastDiamond},
              {"lastGold", lastGold},
              {"cloudFields", MainData.is_object() ? MainData.size() : 0}}}};
}

void SplashManager::DeactiveSplashScreen() {
    if (splashScreenPage) splashScreenPage->SetActive(false);
}

bool SplashManager::OfflinePageShows() const {
    const GameHudManager* hud = GameHudManager::ins;
    return hud && hud->offlineEarningManager && Shows(&hud->offlineEarningManager->gameObject());
}

bool SplashManager::EventRewardWindowShows() const {
    return HudEvenetHandler::ins && Shows(HudEvenetHandler::ins->eventRewardWindow.get());
}

void SplashManager::StartMainSceneServices() {
    DeactiveSplashScreen();
    // The board takes input from the next frame: what the player does from here waits for the disk.
    engine::Preferences::EndStartUp();
    if (ChargeLuckyChanceManeger::ins)
        ChargeLuckyChanceManeger::ins->StartCoroutine(
            ChargeLuckyChanceManeger::ins->DisableTagAtStartCheck());
    if (CarRepository::ins) CarRepository::ins->StartCoroutine(CarRepository::ins->CheckForCarShopTag());
    if (WebRequest::ins) WebRequest::ins->timerStatus = true;
    if (SoundManager::ins) {
        SoundManager::ins->LoadSoundState();
        // The booster's time has to be loaded before this point for its music to be chosen. The
        // indices 1 and 0 match the booster and normal music of SpeedBoosterManager.
        const bool boosted = SpeedBoosterManager::ins && SpeedBoosterManager::ins->remainingTime > 0;
        SoundManager::ins->PlayMusicByIndex(boosted ? 1 : 0);
    }
    Trace("Authenticate");
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->Authenticate("-1", false));
    // The server's configuration is asked for once a run; the loader waits for the token.
    if (GameConfig::Ins) GameConfig::Ins->StartCoroutine(GameConfig::Ins->LoadConfigFromServer());
}

engine::Routine SplashManager::LoadingGame() {
    // The timer status stays off while the bar fills; StartMainSceneServices turns it on again.
    if (WebRequest::ins) WebRequest::ins->timerStatus = false;
    splashLoadingFinished = false;
    if (loadSlider) {
        loadSlider->SetValue(kBarHalf);
        loadSlider->gameObject().SetActive(true);
    }
    while (loadSlider && loadSlider->value() < 1) {
        FillBarStep();
        co_await engine::WaitForEndOfFrame();
    }
    Trace("HideSplash");
    StartMainSceneServices();

    Trace("WaitOfflinePage");
    while (OfflinePageShows()) co_await engine::WaitForSeconds(kOfflinePagePollSeconds);
    co_await engine::WaitForSeconds(kAfterOfflinePageSeconds);

    Trace("GetResultOfEvent");
    // An exception leaving here would end the routine, and splashLoadingFinished would stay false
    // with the later steps undone.
    try {
        if (EventGameManager::ins) EventGameManager::ins->GetResultOfEvent();
    } catch (const std::exception& e) {
        LogManager::Warning(std::string("Event result failed: ") + e.what());
    } catch (...) {
        LogManager::Warning("Event result failed");
    }

    // In an event race this wait is skipped, and the daily diamonds follow directly.
    if (GameManager::IsMainRace()) {
        Trace("WaitEventRewardWindow");
        while (EventRewardWindowShows()) co_await engine::WaitForSeconds(kEventRewardPollSeconds);
    }
    Trace("AddDailyDiamond");
    if (MemberShipManager::ins) MemberShipManager::ins->AddDailyDiamond();
    co_await engine::WaitForSeconds(kAfterMemberDiamondsSeconds);

    Trace("NotificationRewards");
    // An id of "-1" means there is nothing to claim. The two sources are tested apart, so both can
    // be claimed in one start.
    if (FirebaseCloudMessaging::rewardId != "-1") ClaimNotificationReward(FirebaseCloudMessaging::rewardId);
    if (CustomNotificationManager::rewardId != "-1")
        ClaimNotificationReward(CustomNotificationManager::rewardId);
    if (FirebaseCloudMessaging::oneTimeCheck && OneTimeNotificationManager::ins) {
        Trace("OneTimeOffer");
        OneTimeNotificationManager::ins->StartCoroutine(OneTimeNotificationManager::ins->Initialize());
    }

    // Set before the daily reward test, so that loading counts as finished on both ways out.
    splashLoadingFinished = true;
    Trace("LoadingFinished");
    if (TakeDailyRewardOpened()) co_return;
    RequestBannerAfterTutorial();
}

// Reads a one-time mark: a stored 1 is reset to 0 and saved at once, so this start skips the
// banner and the next call returns false unless the mark is set again. A missing or unreadable
// value counts as not opened.
bool SplashManager::TakeDailyRewardOpened() const {
    if (!engine::Preferences::HasKey(kDailyRewardIsOpen)) return false;
    if (PrefsNumberText::ParseInt(engine::Preferences::GetString(kDailyRewardIsOpen)).value_or(0) != 1)
        return false;
    engine::Preferences::SetString(kDailyRewardIsOpen, "0");
    engine::Preferences::Save();
    return true;
}

// The banner is asked for also when the tutorial step cannot be read.
void SplashManager::RequestBannerAfterTutorial() {
    bool afterTutorialStep = true;
    try {
        // Without a tutorial manager the step counts as passed, and the banner is requested.
        if (TutorialManager::ins)
            afterTutorialStep = TutorialManager::ins->GetCurrentTutorialId() > kBannerAfterTutorialStep;
    } catch (...) {
        afterTutorialStep = true;
    }
    if (!afterTutorialStep || !AppLovinAds::ins) return;
    Trace("RequestMainPageBanner");
    AppLovinAds::ins->StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
}

// Polls until the interface is reported inactive, so the congratulation does not cover an open
// window. Without a HUD handler it pays after the first wait.
engine::Routine SplashManager::GetNotificationReward(int count) {
    while (true) {
        co_await engine::WaitForSeconds(kNotificationRewardPollSeconds);
        if (HudEvenetHandler::ins && !HudEvenetHandler::ins->IsUiDeactive()) continue;
        if (CongratulatonManeger::ins)
            CongratulatonManeger::ins->SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, count);
        // The routine is given just the amount, not which source it came from, so both ids are
        // cleared to keep a paid reward from being claimed again.
        FirebaseCloudMessaging::ResetRewardId();
        CustomNotificationManager::ResetRewardId();
        co_return;
    }
}
