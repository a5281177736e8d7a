/*
 * Keeps the player's name, picture and flag in local preferences, shows the name in the HUD, sends
 * picture and flag to the server and signs the account out. Several routines co_await a Probe that
 * fills a local `online` flag, which they read only afterwards. Requests go out through Get or
 * Post and are answered in a handler, not in the routine that sent them. The order of saving
 * differs on purpose to be noted: picture and flag are stored before the connection is considered,
 * a changed name only once the probe has succeeded.
 */
#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApi.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/CareerHudManager.h"
#include "progression/CountryRepository.h"
#include "progression/EmailHudManager.h"
#include "progression/UserManager.h"
#include "progression/UsernameHudManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

namespace {
// Holds the country's name, not its index, although the key's text ends in ID.
constexpr const char* kFlagKey = "flagID";
constexpr double kSignOutWatchSeconds = 15;
constexpr double kLeaderboardUpdateWaitSeconds = 50;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// Falls back to kNoName, so callers compare with that constant to learn that no name is stored
// yet.
std::string StoredName() {
    return UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), ServerApi::kNoName);
}

// Passes no name along, so callers set UserManager::userName before calling it.
void ShowUserName() {
    if (GameHudController::ins) GameHudController::ins->SetUserNameText();
}

void ShowMessage(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

// Shared by the picture and the flag: a refusal shows the server's error text.
void HandleProfileReply(const ReplyMap& reply) {
    // The map's key tells the outcome: -1 brings the connection message, 1 carries the JSON body,
    // and a reply with neither ends silently.
    if (reply.contains(-1)) {
        ShowMessage(ServerApi::kCheckConnection);
        return;
    }
    auto body = reply.find(1);
    if (body == reply.end()) return;
    const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
    // A body that does not parse is dropped without a message, just like a success.
    if (!response || response->status == Response_STRUCT::kSuccess) return;
    if (!response->result.error.empty())
        ShowMessage(ServerApi::ShownServerText(response->result.error, "Please try again later!"));
}
}  // namespace

engine::Routine ServerApi::LoadUserName(std::function<void(bool)> callBack) {
    // Refers to the routine's own parameter, which lives in the coroutine frame and so stays valid
    // across the co_await below.
    auto answer = [&callBack](bool value) {
        if (callBack) callBack(value);
    };
    UserManager::userName = StoredName();
    if (UserManager::userName == kNoName && ins)
        ins->StartCoroutine(ins->SaveUsernameToDatabaseForFirstTimePlay());
    // Read again because the routine started above may have stored a name in the meantime.
    UserManager::userName = StoredName();
    // Until the server names the player, the name lives in memory only.
    if (UserManager::userName == kNoName)
        UserManager::userName = "Captain_" + UserManager::GenerateNewUserName();
    ShowUserName();
    if (!HasToken() && ins)
        ins->StartCoroutine(ins->SaveUsernameToDatabaseAfterOflinePlay(UserManager::userName));
    if (ins) ins->StartCoroutine(ins->UpadteUserDeviceInfoAsync());
    bool online = false;
    co_await Probe(true, online);
    RestoreGameDataManager* restore = RestoreGameDataManager::ins;
    // False when there is no restore manager, so the code below still tests the pointer before
    // using it.
    const bool restored = restore && restore->isNotFirst;
    // Offline, or with isNotFirst set, the caller is answered here; online without it, the answer
    // comes from the sign-out reply instead.
    if (!online || restored) {
        answer(restored);
        if (restore) restore->isOpen = false;
    } else {
        if (ins) ins->StartCoroutine(ins->SignOutAccount(callBack));
        if (restore) {
            restore->isOpen = false;
            restore->RestoredDataFlag();
        }
    }
    if (TutorialManager::ins) TutorialManager::ins->active = true;
    answer(false);
}

engine::Routine ServerApi::ChangeUsername(std::string username) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) {
        ShowMessage(kCheckConnection);
        // Either window may be the one waiting for this change, so the loading state of both is
        // ended.
        if (UsernameHudManager::ins) UsernameHudManager::ins->Closeloading();
        if (EmailHudManager::ins) EmailHudManager::ins->Closeloading();
        co_return;
    }
    // Reached only when online, so a failed probe leaves the old name in the preferences, in
    // memory and on screen.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), username);
    UserManager::userName = username;
    ShowUserName();
    if (CareerHudManager::ins) CareerHudManager::ins->ChangeUsername(username);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseChangeUsernameWindow();
    if (EmailHudManager::ins) EmailHudManager::ins->Closeloading();
    StartCoroutine(WaittingFoeLeaderUpdate());
}

engine::Routine ServerApi::SetAvatar(int avatarId) {
    // Stored before the probe, so the choice survives being offline even though nothing is sent
    // then.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::avatarID), avatarId);
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    Post("SetAvatar", "/user/avatar", {{"avatar", std::to_string(avatarId)}}, BearerHeader(), kShortTimeout,
         HandleProfileReply);
}

engine::Routine ServerApi::SetFlag(int flagId) {
    // The index serves only for the lookup; the country's name is what gets stored and sent.
    const std::string country = CountryRepository::GetCountryByIndex(flagId).countryName;
    UplayerPrefs::SetString(kFlagKey, country);
    // Skips the request only if a WebRequest exists and reports its timeout state; with no
    // instance the post still goes out.
    if (WebRequest::ins && WebRequest::ins->GetTimeOutState()) co_return;
    Post("SetFlag", "/user/location", {{"location", country}}, BearerHeader(), kShortTimeout,
         HandleProfileReply);
    co_return;
}

engine::Routine ServerApi::SignOutAccount(std::function<void(bool)> callback) {
    bool online = false;
    co_await Probe(true, online);
    if (!online) co_return;
    // The handler copies the callback because the request is not awaited: this routine's frame can
    // be gone when the reply arrives.
    Get("SignOutAccount", "/sign_out", BearerHeader(), kShortTimeout, [callback](const ReplyMap& reply) {
        auto body = reply.find(1);
        bool signedOut = false;
        if (body != reply.end()) {
            const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
            if (!response) return;
            signedOut = response->status == Response_STRUCT::kSuccess;
        }
        if (callback) callback(signedOut);
    });
}

engine::Routine ServerApi::SignOutForTimeOut() {
    co_await engine::WaitForSeconds(kSignOutWatchSeconds);
    // saveDone is read after the wait, so a save that finishes within the 15 seconds leaves the
    // page alone.
    if (!saveDone && HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
}

engine::Routine ServerApi::WaittingFoeLeaderUpdate() {
    co_await engine::WaitForSeconds(kLeaderboardUpdateWaitSeconds);
}
