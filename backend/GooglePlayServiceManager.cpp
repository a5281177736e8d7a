/*
 * Runs a sign-in attempt in stages: the cloud object's BeginSignIn, the achievements platform's
 * SignIn, then the database's answer, which AfterFirebase waits for. isFirst, read from the
 * preferences in Awake, separates a linked device, which signs in by itself, from an unlinked one.
 * TimeOut runs beside the attempt and watches loginDone. Failed attempts are cleaned up by
 * SignOutForLoadFailed. Achievement reports take their own path and go out only while the platform
 * is signed in.
 */
#include "backend/GooglePlayServiceManager.h"

#include <exception>

#include "backend/ServerApi.h"
#include "backend/SignInSteps.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "playfield/CarRepository.h"
#include "progression/AchievementManager.h"
#include "progression/CareerHudManager.h"
#include "session/GameManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
using namespace signin;
engine::StaticReset reset([] {
    GooglePlayServiceManager::ins = nullptr;
    GooglePlayServiceManager::isHandleLoginRuningStatic = false;
});

// The position in this table picks the entry of levelAchievementIds, so both must keep the same
// order.
constexpr int kLevelAchievementLevels[] = {5, 10, 20, 30, 40, 50, 60};

}  // namespace

// One attempt's Firebase answer: one that comes after its window is dropped.
struct GooglePlayServiceManager::Attempt {
    // answered is kept apart from user to tell a refusal (answered, no user) from silence (not
    // answered).
    bool signIn = false;
    double deadline = 0;
    bool answered = false;
    bool user = false;
};

void GooglePlayServiceManager::Awake() {
    // A second instance leaves before it touches the preferences; its isFirst stays -1, so Start
    // begins nothing for it.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // A choice left open when the game last ended would hold the cloud saves back for good.
    if (UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1) == 2) {
        LogManager::Log("An account choice was left unfinished; the cloud saves go on");
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), 1);
    }
    isFirst = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1);
    if (isFirst == kLinked) {
        IsContinueButtonClicked = false;
        // The restoring state begins here already, so it also covers the second that AutoSignIn
        // waits.
        SetRestoring(true);
    }
}

void GooglePlayServiceManager::Start() {
    if (ins == this && isFirst == kLinked) StartCoroutine(AutoSignIn());
}

// The platform answers after the session's loaders have read the counters the replay reports.
engine::Routine GooglePlayServiceManager::AutoSignIn() {
    co_await engine::WaitForSeconds(kAutoSignInSeconds);
    OnConnectClick(false);
}

void GooglePlayServiceManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine GooglePlayServiceManager::HandleLogin() {
    ++loginAttempts;
    co_return;
}

std::string GooglePlayServiceManager::PlayerDisplayName() {
    return platform::Achievements::Current().PlayerName();
}

// The warning is shown only if the player pressed continue. The loading page is closed explicitly
// because SignOutForLoadFailed does so only in the main race with no daily rewards window open.
void GooglePlayServiceManager::FailAttempt() {
    if (IsContinueButtonClicked && Hub()) Hub()->OpenPlayGameWarnning();
    SignOutForLoadFailed(true);
    CloseLoadingPage();
}

void GooglePlayServiceManager::OnConnectClick(bool signIn) {
    if (isHandleLoginRuning && IsContinueButtonClicked) {
        ShowMessage("Auto login in progress,Please try again later.");
        return;
    }
    loginDone = false;
    // A linked device has no account choice to make and gets 1. Otherwise 2 marks the choice as
    // open; SignOutForLoadFailed, or Awake at the next start, turns a leftover 2 into 1.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), isFirst == kLinked ? 1 : 2);
    platform::CloudDocuments& cloud = platform::CloudDocuments::Current();
    platform::Achievements& platform = platform::Achievements::Current();
    try {
        if (Hub()) Hub()->OpenLoadingPage(false);
        // Must come after OpenLoadingPage, as TimeOut closes that page at once on a linked device.
        // It starts before the platform calls, so their time counts towards its limit.
        StartCoroutine(TimeOut());
        SetRestoring(true);
        lastOutcome_ = cloud.BeginSignIn();
        if (lastOutcome_ == "Canceled") {
            LogManager::Log("Play Games authentication: Canceled");
            FailAttempt();
            return;
        }
        platform.SignIn();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Play Games sign-in failed: ") + e.what());
        SignOutForLoadFailed(true);
        if (IsContinueButtonClicked && Hub()) Hub()->OpenPlayGameWarnning();
        CloseLoadingPage();
        return;
    }
    if (!cloud.available) {
        LogManager::Warning("Play Games signed in, but the cloud database is not ready");
        FailAttempt();
        return;
    }
    // Tested only after platform.SignIn, so the achievements platform has had its sign-in even
    // though the attempt goes no further.
    if (lastOutcome_ == "NoAuthCode") {
        if (IsContinueButtonClicked && Hub()) Hub()->OpenPlayGameWarnning();
        SignOutForLoadFailed(true);
        return;
    }
    googleAuthtoken = "code-" + cloud.LocalPlayerId();
    // The callback and AfterFirebase share this record, so it lives until the later of them is
    // done, and an answer to an earlier attempt cannot be taken for this one's.
    auto attempt = std::make_shared<Attempt>();
    attempt->signIn = signIn;
    attempt->deadline = engine::Time::realtimeSinceStartup + kFirebaseWindowMs / 1000.0;
    cloud.SignIn([attempt](bool user) {
        // A late answer leaves answered false, which AfterFirebase treats like no answer.
        if (engine::Time::realtimeSinceStartup > attempt->deadline) return;
        attempt->answered = true;
        attempt->user = user;
    });
    StartCoroutine(AfterFirebase(attempt));
}

engine::Routine GooglePlayServiceManager::AfterFirebase(std::shared_ptr<Attempt> attempt) {
    // Named, not made within the co_await: see the note on awaiting a routine.
    std::function<bool()> settled = [attempt] {
        // The deadline settles the wait too; without it, a database that never calls back would
        // keep the routine waiting for good.
        return attempt->answered || engine::Time::realtimeSinceStartup > attempt->deadline;
    };
    if (!settled()) {
        const auto wait = engine::WaitUntil(settled);
        co_await wait;
    }
    if (!attempt->answered) {
        LogManager::Log("Firebase sign-in did not answer in time; its result is dropped");
        co_return;
    }
    // Set for a refusal as well, so a TimeOut still waiting does not sign out a second time.
    loginDone = true;
    // The pending achievements are checked before the database's result is looked at, so a refusal
    // there does not hold them back. Each check has its own try, so a throw in the first neither
    // skips the second nor stops the sign-in.
    try {
        AchievementManager::CheckAllPendingPlaneLevelAchievements(CarRepository::lastFreeCar);
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Error checking pending plane level achievements: ") + e.what());
    }
    try {
        AchievementManager::CheckAllPendingAchievementsOnLogin();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Error checking pending achievements on login: ") + e.what());
    }
    if (!attempt->user) {
        LogManager::Log("Firebase sign-in failed");
        CloseLoadingPage();
        SetRestoring(false);
        SignOutForLoadFailed(true);
        if (IsContinueButtonClicked && Hub()) Hub()->OpenPlayGameWarnning();
        co_return;
    }
    // Read into a local because the flag is reset below. An attempt that came from the login
    // warning leaves the button text and the service page alone.
    const bool fromWarning = Hub() && Hub()->isFromLoginWarning;
    if (!fromWarning && !isHandleLoginRuning) CareerHudManager::WriteGoogleButtonText(PlayerName());
    if (fromWarning)
        Hub()->isFromLoginWarning = false;
    else if (Hub())
        ClosePlayServicePage();
    if (!attempt->signIn) {
        SetRestoring(false);
        CloseLoadingPage();
        // The linked device's own sign-in: nothing to choose, the copies are compared now.
        if (ServerApi::ins) ServerApi::ins->CloudSignedIn();
        co_return;
    }
    id = platform::CloudDocuments::Current().LocalPlayerId();
    if (!GetConnectionState()) co_return;
    bool online = false;
    if (WebRequest::ins) {
        // The callback writes into this coroutine's frame, which lives on through the wait. With
        // no WebRequest, online stays false and the failure branch below runs.
        WebRequest::StatusCallback onAnswer = [&online](bool connected) { online = connected; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    if (online && ServerApi::ins) {
        ServerApi::ins->StartCoroutine(ServerApi::ins->PlayServiceSignIn(googleAuthtoken, id, nullptr));
    } else {
        CloseLoadingPage();
        SignOutForLoadFailed(true);
        if (IsContinueButtonClicked && Hub()) Hub()->OpenPlayGameWarnning();
    }
}

// An automatic sign-in never keeps the loading page up; a requested one ends after 7 s.
engine::Routine GooglePlayServiceManager::TimeOut() {
    if (isFirst == kLinked || isHandleLoginRuning) CloseLoadingPage();
    co_await engine::WaitForSeconds(kSignInTimeoutSeconds);
    // At most one of the two messages appears. An unlinked device gets the first; an attempt with
    // isHandleLoginRuning set gets the second; a linked device without that flag gets neither,
    // only the closed page. An answer within the 7 s suppresses both.
    if (!loginDone && isFirst != kLinked && !isHandleLoginRuning) {
        SignOutForLoadFailed(true);
        ShowMessage("Conection Timeout!");
    }
    if (isHandleLoginRuning && !loginDone) {
        SignOutForLoadFailed(true);
        ShowMessage("Automatic login failed. Please try again later.");
    }
    CloseLoadingPage();
}

bool GooglePlayServiceManager::GetConnectionState() const {
    return platform::Achievements::Current().IsSignedIn();
}

std::string GooglePlayServiceManager::PlayerId() const {
    return platform::Achievements::Current().PlayerId();
}

std::string GooglePlayServiceManager::PlayerName() const {
    return platform::Achievements::Current().PlayerName();
}

void GooglePlayServiceManager::UnlockAchievement(const std::string& achievementId, double progress) {
    // Recorded before the signed-in test, so the list also holds reports that were not sent or
    // that threw.
    achievementReports.push_back({achievementId, progress});
    try {
        platform::Achievements& platform = platform::Achievements::Current();
        if (platform.IsSignedIn()) platform.ReportProgress(achievementId, progress, nullptr);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("Achievement report failed: ") + e.what());
    }
}

void GooglePlayServiceManager::AchivementLevelUpCall(int level) {
    // Level 20 is entry 2 of the table and unlocks levelAchievementIds[2] at 100 per cent; level
    // 25 matches nothing. If fewer ids are set than there are levels, the levels beyond them are
    // skipped.
    for (size_t i = 0; i < std::size(kLevelAchievementLevels); ++i)
        if (kLevelAchievementLevels[i] == level && i < levelAchievementIds.size())
            UnlockAchievement(levelAchievementIds[i], 100);
}

// Every failed path ends here, so the cloud saves never stay held back by a dead attempt.
void GooglePlayServiceManager::SignOutForLoadFailed(bool silence) {
    signOutsForLoadFailed.push_back(silence);
    isHandleLoginRuning = false;
    // Nothing here signs the platform out, so GetConnectionState can still be true afterwards. The
    // test decides whether there is a session to save and a page to close.
    if (GetConnectionState()) {
        if (GameManager::ins) GameManager::ins->SaveToPrefab();
        ClosePlayServicePage();
        // A linked device keeps its stored 2 and its button text, so the next start tries the
        // automatic sign-in again after a failure.
        if (isFirst != kLinked) {
            CareerHudManager::WriteGoogleButtonText(CareerHudManager::kSignedOutGoogle);
            UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1);
        }
        _islog = false;
    }
    if (UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1) == 2)
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), 1);
    SetRestoring(false);
    CloseChoicePage();
    // Outside the main race, or with the daily rewards window open, the loading page is left as it
    // is; callers that need it gone close it themselves.
    const bool dailyShown = Hub() && Hub()->dailyRewardsWindow && Hub()->dailyRewardsWindow->activeSelf();
    if (GameManager::IsMainRace() && !dailyShown) CloseLoadingPage();
    if (!silence) ShowMessage(kLoginFailed);
    _islog = false;
}

nlohmann::json GooglePlayServiceManager::DumpState() const {
    // signedIn asks the platform, _islog is this object's flag and PlayServiceSignIn is the stored
    // mark, so they may differ: after a failed attempt signedIn can be true with _islog false.
    return {{"signedIn", GetConnectionState()},
            {"_islog", _islog},
            {"isFirst", isFirst},
            {"loginDone", loginDone},
            {"IsContinueButtonClicked", IsContinueButtonClicked},
            {"PlayServiceSignIn", UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1)},
            {"SignInChecker", UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1)},
            {"signInOutcome", lastOutcome_},
            {"signOutsForLoadFailed", signOutsForLoadFailed.size()},
            {"achievementReports", achievementReports.size()}};
}
