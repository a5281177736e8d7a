/*
 * Takes a sign-in through a chain: the platform's outcome, the cloud database's answer, then
 * either the signed-in state set here or a hand-over to the account restore on the API. Each
 * attempt clears loginDone and starts a 60 s watch, which the database's answer calls off by
 * setting that flag. Failures are cleaned up by SignOutForLoadFailed. The sign-out runs through
 * nested callbacks, each step waiting for the one before to succeed. lastStep_ records how far
 * things got, for the state dump.
 */
#include "backend/GameCenterServiceManager.h"

#include <exception>
#include <memory>

#include "backend/ServerApi.h"
#include "backend/SignInSteps.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/CloudDocuments.h"
#include "progression/CareerHudManager.h"
#include "session/GameManager.h"
#include "store/MemberShipManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
using namespace signin;
engine::StaticReset reset([] { GameCenterServiceManager::ins = nullptr; });

constexpr const char* kCheckConnection = "Please check your connection!";

// Only the exact text "true" counts; an absent key reads as not from the page.
bool FromPage() {
    return UplayerPrefs::GetString(GameCenterServiceManager::kSignInKey, "") == "true";
}

platform::CloudDocuments& Cloud() {
    return platform::CloudDocuments::Current();
}

}  // namespace

void GameCenterServiceManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GameCenterServiceManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Three things must hold: the platform flag, an account id, and an id other than the "-1" that
// ClearAccuntData leaves. On a first sign-in this stays false until FirebaseAnswer sets tokenId.
bool GameCenterServiceManager::GetConnectionState() const {
    return Cloud().gameCenterSignedIn && tokenId && *tokenId != "-1";
}

// Takes at most four characters of the id: "k7p2x9" gives "Pilot k7p2", and a shorter id is used
// whole.
std::string GameCenterServiceManager::GetGamerUsername() const {
    return Cloud().gameCenterSignedIn ? "Pilot " + Cloud().LocalPlayerId().substr(0, 4) : "";
}

void GameCenterServiceManager::OnConnectClick() {
    SetRestoring(true);
    lastStep_ = "platformSignIn";
    const bool refused = Cloud().gameCenterOutcome == "Canceled";
    // Must be set before SignInCallback: GetGamerUsername returns empty text while the flag is
    // false, and FirebaseAnswer stores that text as the email.
    if (!refused) Cloud().gameCenterSignedIn = true;
    SignInCallback(!refused);
}

void GameCenterServiceManager::SignInCallback(bool success) {
    // Cleared before the watch starts, since a true left from an earlier attempt would make the
    // watch stand down.
    loginDone = false;
    StartCoroutine(SignOutForTimeOut());
    SetRestoring(true);
    try {
        if (!success) {
            lastStep_ = "platformRefused";
            SignOutForLoadFailed(FromPage());
            CloseLoadingPage();
            return;
        }
        CredentialStep();
        CloseLoadingPage();
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Game Center sign-in failed: ") + e.what());
        SignOutForLoadFailed(true);
        ShowMessage(kCheckConnection);
        CloseLoadingPage();
    }
}

void GameCenterServiceManager::CredentialStep() {
    // loginDone stays false on this way out, so the 60 s watch is what later ends the attempt.
    if (!Cloud().available) {
        CloseLoadingPage();
        return;
    }
    lastStep_ = "firebaseSignIn";
    const double deadline = engine::Time::realtimeSinceStartup + kFirebaseWindowMs / 1000.0;
    // The answer can come after this component is gone, so the reference is tested before use. An
    // answer after the 15 s window is ignored too, which leaves the attempt to the watch.
    engine::Ref<GameCenterServiceManager> self(this);
    Cloud().SignInGameCenter([self, deadline](bool user) {
        if (!self || engine::Time::realtimeSinceStartup > deadline) return;
        self->FirebaseAnswer(user);
    });
}

void GameCenterServiceManager::FirebaseAnswer(bool user) {
    // Set on a refusal as well: the watch is for missing answers, and the branch below does its
    // own clean-up.
    loginDone = true;
    if (!user) {
        lastStep_ = "firebaseFailed";
        CloseLoadingPage();
        ShowMessage("Auth Login Failed!");
        SignOutForLoadFailed(true);
        return;
    }
    email = GetGamerUsername();
    tokenId = Cloud().LocalPlayerId();
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::GameCenterEmail), *email);
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::GameCenterTokenId), *tokenId);
    CareerHudManager::WriteGameCenterButtonText(*email);
    if (Hub()) Hub()->CloseGameCenterService();
    // HandOver reads tokenId and email through their getters, so both must be set by now. This
    // path returns with the restoring state still on and without storing the signed-in mark, which
    // the lines below do for a direct sign-in.
    if (FromPage()) {
        lastStep_ = "handedOver";
        if (ServerApi::ins) StartCoroutine(HandOver());
        return;
    }
    lastStep_ = "signedIn";
    SetRestoring(false);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::GameCenterServiceSignIn), 1);
    if (MemberShipManager::ins) MemberShipManager::ins->LoadMemberShipData(false);
    if (Hub()) Hub()->CloseGameCenterService();
    CloseLoadingPage();
}

engine::Routine GameCenterServiceManager::HandOver() {
    bool online = false;
    if (WebRequest::ins) {
        // online lives in the coroutine's frame, so the captured reference stays valid across the
        // wait. Without a WebRequest it stays false and the attempt ends as offline.
        WebRequest::StatusCallback onAnswer = [&online](bool connected) { online = connected; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    // ServerApi::ins is tested again because it may have gone during the wait.
    if (online && ServerApi::ins)
        ServerApi::ins->StartCoroutine(
            ServerApi::ins->PlayServiceSignIn(GetTokenId(), GetEmailAddress(), nullptr));
    else
        SignOutForLoadFailed(false);
}

engine::Routine GameCenterServiceManager::SignOutForTimeOut() {
    co_await engine::WaitForSeconds(kWatchSeconds);
    if (loginDone) co_return;
    lastStep_ = "timedOut";
    SignOutForLoadFailed(true);
    ShowMessage(kCheckConnection);
    CloseLoadingPage();
}

// Every failed path ends here, so the cloud saves never stay held back by a dead attempt.
void GameCenterServiceManager::SignOutForLoadFailed(bool silence) {
    // Only an attempt that got past the platform step has something to save and marks to take
    // back; after a refusal just the steps below run.
    if (Cloud().gameCenterSignedIn) {
        if (GameManager::ins) GameManager::ins->SaveToPrefab();
        Cloud().gameCenterSignedIn = false;
        ClosePlayServicePage();
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::GameCenterServiceSignIn), -1);
        CareerHudManager::WriteGameCenterButtonText(kSignedOutButton);
    }
    // A 2 marks an account choice still open. Setting it to 1 closes the choice; other values are
    // left alone.
    if (UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1) == 2)
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), 1);
    SetRestoring(false);
    CloseChoicePage();
    CloseLoadingPage();
    if (!silence) ShowMessage("Login Failed Please try again a few minutes later!");
}

void GameCenterServiceManager::SignOut() {
    if (!GetConnectionState()) {
        CloseLoadingPage();
        return;
    }
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    SetRestoring(false);
    if (!ServerApi::ins) return;
    engine::Ref<GameCenterServiceManager> self(this);
    // The order protects the player's data: the upload must succeed before the account is ended,
    // and that must succeed before anything is erased. A failure at either step leaves the
    // preferences and the platform flag as they were.
    ServerApi::ins->UpdateGameInfoImportant(
        [self](bool uploaded) {
            if (!uploaded) {
                ShowMessage("Failed to Update game information. Check your internet connection!");
                CloseLoadingPage();
                return;
            }
            if (!ServerApi::ins) return;
            ServerApi::ins->StartCoroutine(ServerApi::ins->SignOutAccount([self](bool signedOut) {
                if (!signedOut) {
                    CloseLoadingPage();
                    return;
                }
                Cloud().gameCenterSignedIn = false;
                // DeleteAll removes the sign-in mark too, so the -1 has to be written after it.
                UplayerPrefs::DeleteAll();
                UplayerPrefs::SetInt(Key(ENUM_prefsKeys::GameCenterServiceSignIn), -1);
                if (MemberShipManager::ins) MemberShipManager::ins->RemoveMemberShipData();
                engine::Preferences::Save();
                CareerHudManager::WriteGameCenterButtonText(kSignedOutButton);
                // The shared state above is reset even if this component has been destroyed
                // meanwhile; only its own fields need it alive.
                if (self) {
                    self->tokenId.reset();
                    self->email.reset();
                    self->lastStep_ = "signedOut";
                }
                CloseLoadingPage();
                if (Hub()) Hub()->CloseGameCenterService();
                if (GameManager::IsMainRace() && GameManager::ins) GameManager::ins->LoadMainScene();
            }));
        },
        false);
}

// With "-1" as id, GetConnectionState is false whatever the platform flag says; the flag itself is
// not touched. GetTokenId then returns "-1", not empty text.
void GameCenterServiceManager::ClearAccuntData() {
    email = "-1";
    tokenId = "-1";
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::GameCenterServiceSignIn), -1);
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::GameCenterEmail), "-1");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::GameCenterTokenId), "-1");
    CareerHudManager::WriteGameCenterButtonText(kSignedOutButton);
}

nlohmann::json GameCenterServiceManager::DumpState() const {
    // The first two values can differ: after the platform step and before the database's first
    // answer, platformSignedIn is true while signedIn is false.
    return {
        {"signedIn", GetConnectionState()},
        {"platformSignedIn", Cloud().gameCenterSignedIn},
        {"loginDone", loginDone},
        {"step", lastStep_},
        {"GameCenterServiceSignIn", UplayerPrefs::GetInt(Key(ENUM_prefsKeys::GameCenterServiceSignIn), -1)}};
}
