#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayer.h"

// The loading the player sees between launch and play. The start scene's copy (`isExternal`)
// plays the day or night clip, fills the bar to one half and loads the main scene; the main
// scene's copy fills the bar, hides the splash page and runs the ordered waits and steps after
// which the game counts as loaded (`splashLoadingFinished`).
class SplashManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kStartFrameRate = 30;
    static constexpr int kPlayingFrameRate = 60;
    static constexpr int kDayFirstHour = 7;
    static constexpr int kDayLastHour = 18;
    static constexpr float kBarStep = 0.01f;
    static constexpr float kStepsPerBar = 100;
    static constexpr float kBarHalf = 0.5f;
    static constexpr double kOfflinePagePollSeconds = 0.1;
    static constexpr double kAfterOfflinePageSeconds = 2;
    static constexpr double kEventRewardPollSeconds = 1;
    static constexpr double kAfterMemberDiamondsSeconds = 2;
    static constexpr double kNotificationRewardPollSeconds = 1;
    static constexpr int kBannerAfterTutorialStep = 12;
    static constexpr const char* kMainSceneName = "mainScene";
    static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kStartupPluginClass = "GameInitializer.GameInitializer";
    static constexpr const char* kStartupPluginMethod = "GameInitializer";
    static constexpr const char* kDailyRewardIsOpen = "DailyRewardIsOpen";

    static inline SplashManager* ins = nullptr;

    bool isExternal = false;
    bool splashLoadingFinished = false;

    engine::Ref<engine::VideoPlayer> SplashVideo;
    std::optional<engine::VideoClip> DayVideo;
    std::optional<engine::VideoClip> NightVideo;
    // Shown until the clip shows its first frame.
    engine::Ref<engine::Image> LoadingPic;
    std::string DayLoadingPic;
    std::string NightLoadingPic;
    engine::Ref<engine::Slider> loadSlider;
    engine::Ref<engine::GameObject> splashScreenPage;

    // Told the name of each step and wait of the main scene's sequence as it begins; for
    // diagnostics and tests.
    std::function<void(const std::string& step)> stepObserver;

    static bool IsDayHour(int localHour);

    engine::Routine HandlePlayVideo();
    engine::Routine LoadAsyncScene();
    engine::Routine LoadingGame();
    // Sign-in and cloud restore of an online start, then the scene switch.
    engine::Routine GameProcess();

    // ---- automatic sign-in and restore ----
    // The cloud document as last read.
    nlohmann::json MainData;
    int lastPlane = 0;
    double lastDiamond = 0;
    double lastGold = 0;
    // The last chain's outcome, for the dump: "" before one.
    std::string autoLoginResult;
    // The cloud read of the chain was answered (with a copy or without one).
    bool cloudReadAnswered = false;
    engine::Routine AutoLogin(bool& result);
    std::string AuthenticateGooglePlay();
    std::string GetGoogleServerAuthCode();
    bool FirebaseGoogleLogin(const std::string& authCode);
    static bool GetGoogleUID(std::string& googleUID);
    engine::Routine RestoreGoogleAccountAsync(bool& result);
    bool SwitchToUserAccountDataAsync();
    // Writes document fields into the preferences, all in one commit.
    void SaveDataToPrefs(const nlohmann::json& dataObject);
    void FailAutoLogin();
    void SignOutForLoadFailed();
    engine::Routine GetNotificationReward(int count);
    void DeactiveSplashScreen();
    bool IsLoadingFinished() const { return splashLoadingFinished; }

    std::string StateName() const override { return "SplashManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Trace(const std::string& step) const;
    void Settle(const std::string& outcome);
    void AskNotificationPermissionOnce() const;
    void CallStartupPlugin() const;
    void StartSceneSwitch();
    void ClaimNotificationReward(const std::string& rewardId);
    void StartMainSceneServices();
    bool OfflinePageShows() const;
    bool EventRewardWindowShows() const;
    // True when the daily-rewards window opened during loading; the flag is cleared.
    bool TakeDailyRewardOpened() const;
    void RequestBannerAfterTutorial();
    void FillBarStep();
};
