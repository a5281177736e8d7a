// The account sign-in's choice between the cloud copy and the device's, the recovery of a copy
// filed under an e-mail address, and the game server's saved copy behind the restore-data page.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/RestoreWithAccountGuiController.h"
#include "backend/ServerApi.h"
#include "backend/SignInSteps.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/RestorableFields.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/CloudDocuments.h"
#include "progression/EmailHudManager.h"
#include "session/GameManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
using namespace signin;

using Fields = nlohmann::json;

// Decides which saved progress an account goes on with and writes the winner to the preferences.
// Signing in runs from PlayServiceSignIn through IsEmailExist. A found document leads to
// ReadForChoice and RestoreUIGoogle, which fill the choice page, and a missing one leads straight
// to SwitchToDeviceAccountNew. CompareInRun makes the same decision during play without a page,
// and GetGameInfo restores from the game server. The steps share isrecoveryclicked,
// isFromFireStore and MainData, so their order matters. CopiesCompared must be called before an
// upload, because the cloud writers refuse until it has been. Each restore passes through
// WithoutDowngrades and then WriteCopy.
void SignOut(bool silence) {
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(silence);
}

void Warn() {
    if (Hub()) Hub()->OpenPlayGameWarnning();
}

// PlayerId gives an empty id while nobody is signed in. The size is cast to int so that the
// comparison with the minimum stays signed.
bool NoPlayer(const std::string& id) {
    return static_cast<int>(id.size()) < ServerApi::kMinPlayerIdLength;
}

// Lowers byte by byte, which is enough for comparing addresses. The lambda takes unsigned char
// because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Turns a field into display text. A missing or null field gives an empty text, a string comes
// back without its quotes, and other values are dumped as JSON, so both 12 and "12" show as 12.
std::string FieldText(const Fields& fields, const char* name) {
    auto it = fields.find(name);
    if (it == fields.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The cloud copy as it may be written here: what the device bought for life or still has of a
// booster stays.
nlohmann::ordered_json WithoutDowngrades(const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields.items()) {
        std::string why;
        // A field that fails this check is still copied below. The filter only drops valid int
        // fields whose device value has to win.
        const auto checked = RestorableFields::Check(name, value, why);
        // With 600 booster seconds on the device and 200 in the cloud, the field is left out of
        // the result. With 900 in the cloud it passes through.
        if (checked && checked->kind == RestorableFields::Kind::Int &&
            ServerApi::KeepsDeviceValue(name, checked->whole)) {
            LogManager::Warning("Keeping the device's " + name + " over the cloud's " + value.dump());
            continue;
        }
        kept[name] = value;
    }
    return kept;
}

// One commit for the whole copy, then the game restarts on it. The device's absence ends now:
// the restarted game must not pay this device's time away again, at the copy's rate; a copy that
// brings its own quit time brings its own absence.
void WriteCopy(const nlohmann::ordered_json& copy) {
    // Lives until the function returns, so the quit-time save and the copy's fields both fall
    // within it.
    engine::PrefsBatch together;
    // Has to come before the copy is saved. A quit time inside the copy then overwrites the one
    // stored here, while a copy without one leaves this one standing.
    if (TimeManager::ins) TimeManager::ins->SaveTimeInSecondWhenQuittingAndLatestCoinEstimation();
    GameDataJsonHandler::SaveDataToPrefs(copy);
}

// A number field of a copy as the start's restore rule reads it; 0 when it is none.
double CopyNumber(const Fields& copy, const char* name) {
    // Accepts a JSON number or a number written as text, since a copy can hold either form.
    // Missing fields, other types, unparsable text and non-finite results all count as 0, so they
    // cannot upset the comparison.
    const auto it = copy.find(name);
    if (it == copy.end()) return 0;
    if (it->is_number()) {
        const double value = it->get<double>();
        return std::isfinite(value) ? value : 0;
    }
    if (!it->is_string()) return 0;
    const std::optional<double> value = PrefsNumberText::ParseDouble(it->get<std::string>());
    return value && std::isfinite(*value) ? *value : 0;
}

// A missing or unreadable device value counts as -1, one below the 0 that CopyNumber gives for a
// missing field. A device that never stored the value therefore loses to a copy that has 0.
double DeviceNumber(ENUM_prefsKeys key) {
    const std::optional<double> value = PrefsNumberText::ParseDouble(UplayerPrefs::GetString(Key(key), "-1"));
    return value && std::isfinite(*value) ? *value : -1;
}

// The start's restore rule: a higher top vehicle, or the same one with more diamonds or more
// coins earned.
bool CloudCopyLeads(const Fields& copy) {
    // The vehicle decides first: with 7 on the device, a copy at 8 leads whatever its coins and a
    // copy at 6 never does. At 7 against 7, 50 diamonds over 40 is enough even with fewer coins.
    // The comparisons are strict, so a full tie keeps the device's copy.
    const double plane = CopyNumber(copy, "LastFreeCar");
    const double level = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1);
    return plane > level ||
           (plane == level &&
            (CopyNumber(copy, "DiamondQuantity") > DeviceNumber(ENUM_prefsKeys::DiamondQuantity) ||
             CopyNumber(copy, "totalCoinQuantitynew") > DeviceNumber(ENUM_prefsKeys::totalCoinQuantitynew)));
}

}  // namespace

// Reads the account's copy and sets it beside the device's by the start's rule: the copy that
// leads stays, and the other is replaced by it (a restore restarts the game on the copy).
engine::Routine ServerApi::CompareInRun() {
    // Set before the first wait, because StartCompareWhenDue is called from Update and would
    // otherwise start a second run while this one is suspended.
    compareRunning_ = true;
    // The next attempt is scheduled at once, so the early exits below, such as being offline, also
    // wait out the retry interval.
    nextCompareAt_ = engine::Time::realtimeSinceStartup + compareRetrySeconds_;
    ++comparesInRun_;
    ServerApi* self = this;
    // Clears compareRunning_ on every way out of the routine, including its destruction while
    // suspended. The instance check comes first because the object behind the pointer may be gone
    // by then.
    struct Running {
        ServerApi* api;
        ~Running() {
            if (ServerApi::ins == api) api->compareRunning_ = false;
        }
    } running{self};
    bool online = false;
    co_await Probe(false, online);
    const std::string id = PlayerId();
    // An exit here leaves the account unmarked as compared, so cloud writes stay held back and a
    // later run tries again.
    if (!online || NoPlayer(id) || isRestoring || CopiesComparedFor(id)) co_return;
    struct Answer {
        bool ended = false;
        bool ok = false;
        std::optional<Fields> fields;
    };
    // Shared with the callback, which may still fire after this routine has ended. A plain local
    // would be gone by then.
    auto answer = std::make_shared<Answer>();
    platform::CloudDocuments::Current().Read(kUsersCollection, id,
                                             [answer](bool ok, std::optional<Fields> fields) {
                                                 answer->ended = true;
                                                 answer->ok = ok;
                                                 answer->fields = std::move(fields);
                                             });
    std::function<bool()> ended = [answer] { return answer->ended; };
    // The read may answer before it returns, in which case there is nothing to wait for.
    if (!answer->ended) {
        const auto wait = engine::WaitUntil(ended);
        co_await wait;
    }
    // The state is checked again because a restore, a new sign-in or another path's comparison may
    // have come in while the read was running.
    if (ServerApi::ins != self || isRestoring || SignInPending() || CopiesComparedFor(id)) co_return;
    // A failed read says nothing about what the cloud holds, so the copies are not marked as
    // compared and no upload can overwrite it. The retry interval doubles each time, r then 2r
    // then 4r, until it reaches the longest one allowed.
    if (!answer->ok) {
        LogManager::Warning("The account's cloud copy could not be read; nothing is sent over it");
        accountStep_ = "copyNotRead";
        NoticeRestore("notRead");
        compareRetrySeconds_ = std::min(2 * compareRetrySeconds_, kLongestCompareRetrySeconds);
        nextCompareAt_ = engine::Time::realtimeSinceStartup + compareRetrySeconds_;
        co_return;
    }
    // Must come before the upload at the end of this routine, which would otherwise stop at its
    // own comparison gate.
    CopiesCompared(id);
    // A missing or empty document never leads, so the device's copy is then kept and uploaded.
    if (answer->fields && !answer->fields->empty() && CloudCopyLeads(*answer->fields)) {
        LogManager::Log("The account's cloud copy leads; the game restarts on it");
        accountStep_ = "restoredInRun";
        // Stored before WriteCopy because the game restarts on the copy. The other completed
        // choices store the same value.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
        NoticeRestore("restored");
        // The dump and parse turn the read's sorted json type into the ordered_json that the
        // filter and the writer take.
        WriteCopy(WithoutDowngrades(nlohmann::ordered_json::parse(answer->fields->dump())));
        co_return;
    }
    LogManager::Log("The device's copy leads or the account has none; the cloud saves go on");
    accountStep_ = answer->fields ? "keptDeviceInRun" : "noCloudCopyInRun";
    UpdateGameInfoImportant();
}

// Tests form only, not whether the address exists. ValidPath is part of it because the address
// serves as a document id in ReadForChoice.
bool ServerApi::PlausibleEmail(const std::string& text) {
    if (text.size() < 3 || text.size() > 254 || !platform::CloudDocuments::ValidPath(text)) return false;
    const size_t at = text.find('@');
    // Exactly one @ is needed, with something on both sides. "a@b" meets this at the minimum
    // length, while "@ab", "ab@" and "a@@b" do not. No dot is asked for.
    if (at == std::string::npos || at == 0 || at + 1 >= text.size() ||
        text.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Starts the sign-in chain and returns before it is finished. The rest runs in the callbacks of
// IsEmailExist and ReadForChoice, and accountStep_ records how far it got.
engine::Routine ServerApi::PlayServiceSignIn(std::string /*tokenId*/, std::string /*email*/,
                                             std::function<void(bool)> /*result*/) {
    accountStep_ = "started";
    if (EmailHudManager* mail = EmailHudManager::ins) {
        // The recovery request is moved out of the mail page and cleared there, so it counts for
        // one sign-in only and the next one is an ordinary one.
        isrecoveryclicked = mail->isRecoveryClicked;
        mail->isRecoveryClicked = false;
        recoveryEmailAddress = mail->emailAddress ? mail->emailAddress->text() : "";
    }
    bool online = false;
    co_await Probe(false, online);
    // Without a connection neither copy can be chosen, so both game services are signed out and
    // the player is warned.
    if (!online) {
        accountStep_ = "offline";
        Warn();
        SignOut(false);
        if (GameCenterServiceManager::ins) GameCenterServiceManager::ins->SignOutForLoadFailed(false);
        co_return;
    }
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), GooglePlayServiceManager::PlayerDisplayName());
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), 2);
    ServerApi* self = this;
    IsEmailExist(PlayerId(), [self](int exists) {
        // The answer can arrive after the instance was replaced, so self is used only while it is
        // still the current one.
        if (ServerApi::ins != self) return;
        if (exists == 1) {
            self->ReadForChoice();
            return;
        }
        // No document exists for this player, so there is nothing to choose between. The device's
        // copy becomes the account's without a page.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::SignInChecker), 1);
        self->isFromFireStore = false;
        self->SwitchToDeviceAccountNew();
    });
}

// Looks the document up by player id, not by address. The callback gets 1 for a document and -1
// for none. When there is no player, no cloud or a failed read, it is not called and the chain
// ends in a sign-out.
void ServerApi::IsEmailExist(const std::string& /*email*/, std::function<void(int)> callback_email) {
    // A recovery goes on without a lookup here, because ReadForChoice checks the address and the
    // old document itself.
    if (isrecoveryclicked) {
        callback_email(1);
        return;
    }
    const std::string id = PlayerId();
    if (NoPlayer(id) || !platform::CloudDocuments::Current().available) {
        accountStep_ = "noPlayer";
        SignOut(true);
        return;
    }
    path = id;
    platform::CloudDocuments::Current().Read(
        kUsersCollection, id,
        [callback_email = std::move(callback_email), this](bool ok, std::optional<Fields> fields) {
            if (ok) {
                // A read that succeeds without fields means that the document does not exist,
                // which is different from a failed read.
                callback_email(fields ? 1 : -1);
                return;
            }
            // A chain that ended here would leave the cloud saves held back for good.
            if (ServerApi::ins == this) accountStep_ = "existenceReadFailed";
            SignOut(false);
        });
}

void ServerApi::ReadForChoice() {
    // Makes SwitchToUserAccount restore from MainData later instead of asking the game server.
    isFromFireStore = true;
    const std::string player = PlayerId();
    if (NoPlayer(player)) {
        Warn();
        SignOut(false);
        return;
    }
    platform::CloudDocuments& cloud = platform::CloudDocuments::Current();
    if (!cloud.available) {
        Warn();
        SignOut(false);
        return;
    }
    // Taken as locals because the members may change before the read answers.
    const bool recovery = isrecoveryclicked;
    const std::string email = recoveryEmailAddress;
    if (recovery) {
        // Only the signed-in player's own old copy may be read, and only by a real address.
        const std::string owner = cloud.LocalPlayerEmail();
        // An unknown owner is refused like a wrong one. Letter case is ignored in the comparison,
        // so an address typed in capitals still matches.
        if (!PlausibleEmail(email) || owner.empty() || Lower(owner) != Lower(email)) {
            LogManager::Warning("Recovery refused: the address is not the signed-in account's");
            EndInvalidRecovery();
            return;
        }
    }
    // The old copy is looked up under the address exactly as it was typed, since lowering applied
    // only to the comparison.
    const std::string id = recovery ? email : player;
    ServerApi* self = this;
    cloud.Read(kUsersCollection, id, [self, recovery, email](bool ok, std::optional<Fields> fields) {
        if (ServerApi::ins != self) return;
        if (!ok) {
            self->accountStep_ = "choiceReadFailed";
            Warn();
            SignOut(false);
            return;
        }
        // A recovery needs an existing old document. In an ordinary sign-in a missing one passes
        // through, and the page is filled from an empty object.
        if (recovery && !fields) {
            self->EndInvalidRecovery();
            return;
        }
        // Issued before RestoreUIGoogle, which reads the player-id document that this call writes.
        if (recovery) self->MigrateEmailDocument(email, *fields);
        self->RestoreUIGoogle(email, [self](int answer) {
            if (ServerApi::ins != self) return;
            // 1 means that the choice page was filled and the player decides next. Another answer,
            // such as -2 for a failed read, undoes the sign-in and closes the pages.
            if (answer == 1) {
                if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->_islog = true;
                return;
            }
            Warn();
            SignOut(false);
            if (Hub()) {
                CloseChoicePage();
                Hub()->CloseRestoreDataPage();
                Hub()->CloseLoadingPage();
            }
        });
    });
}

// Takes back everything a recovery attempt set: the address in memory and on the page, the
// recovery flag, the stored sign-in state and the uuid. The player is then signed out, so the next
// attempt starts fresh.
void ServerApi::EndInvalidRecovery() {
    accountStep_ = "recoveryInvalid";
    recoveryEmailAddress.clear();
    if (EmailHudManager::ins && EmailHudManager::ins->emailAddress)
        EmailHudManager::ins->emailAddress->SetText("");
    ShowMessage("Email is invalid!");
    isrecoveryclicked = false;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1);
    isRestoring = false;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::uuid), "-1");
    SignOut(false);
    if (Hub()) Hub()->CloseRecoveryRequestWindow();
}

// Copies the document from its e-mail id to the player's id and only then removes the old one.
void ServerApi::MigrateEmailDocument(const std::string& email, const Fields& fields) {
    platform::CloudDocuments& cloud = platform::CloudDocuments::Current();
    Fields copy = Fields::object();
    for (const auto& [name, value] : fields.items()) copy[name] = value;
    ServerApi* self = this;
    cloud.Set(kUsersCollection, PlayerId(), copy, [self, email](bool ok) {
        if (ServerApi::ins != self) return;
        // The old document has not been touched at this point, so a failed write loses nothing and
        // the recovery can be repeated.
        if (!ok) {
            LogManager::Log("Write error: the document could not be written");
            self->isRestoring = false;
            ShowMessage("Try Again Later!");
            self->isrecoveryclicked = false;
            SignOut(false);
            if (Hub()) {
                Hub()->CloseRecoveryRequestWindow();
                Hub()->CloseLoadingPage();
                Hub()->CloseRestoreDataPage();
            }
            return;
        }
        // Runs only after the new document was written. If the deletion fails it is just logged,
        // since the copy under the player's id already exists.
        platform::CloudDocuments::Current().Delete(kUsersCollection, email, [](bool deleted) {
            LogManager::Log(deleted ? "Old email document deleted." : "Delete error: the document stays");
        });
        if (Hub()) Hub()->CloseRecoveryRequestWindow();
    });
}

// Reads the player's document into MainData and shows its figures on the choice page.
// SwitchToUserAccountData later restores from the same MainData, so what the player saw is what
// gets written.
void ServerApi::RestoreUIGoogle(const std::string& /*email*/, std::function<void(int)> _callback) {
    if (Hub()) Hub()->OpenLoadingPage(false);
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        SignOut(false);
        return;
    }
    path = id;
    ServerApi* self = this;
    platform::CloudDocuments::Current().Read(
        kUsersCollection, id,
        [self, _callback = std::move(_callback)](bool ok, std::optional<Fields> fields) {
            if (ServerApi::ins != self) return;
            if (!ok) {
                _callback(-2);
                return;
            }
            // A missing document becomes an empty object, which SwitchToUserAccountData refuses to
            // restore.
            self->MainData = fields.value_or(Fields::object());
            for (const auto& [name, value] : self->MainData.items())
                LogManager::Log("The value for this result on login is : " + name + " = " + value.dump());
            CloseLoadingPage();
            if (Hub()) Hub()->OpenRestoreAccount();
            self->accountStep_ = "choice";
            if (RestoreWithAccountGuiController::ins)
                RestoreWithAccountGuiController::ins->SetAccountUiItem(
                    FieldText(self->MainData, "currentLevelIndex"),
                    FieldText(self->MainData, "DiamondQuantity"),
                    FieldText(self->MainData, "totalCoinQuantitynew"),
                    FieldText(self->MainData, "coinQuantity"));
            _callback(1);
        });
}

// Runs when the account's copy is the one to keep. It comes from MainData if ReadForChoice led
// here, and otherwise from the game server.
engine::Routine ServerApi::SwitchToUserAccount(std::string tokenId) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) {
        SignOut(false);
        co_return;
    }
    if (isFromFireStore) {
        SwitchToUserAccountData();
        CloseChoicePage();
        co_return;
    }
    ServerApi* self = this;
    Post("SwitchToUserAccount", "/switch_to_user_account", {{"game_token", tokenId}}, BearerHeader(),
         kSwitchTimeout, [self](const ReplyMap& reply) {
             // The reply map is keyed by outcome: -1 is reported as a connection problem, -2 as a
             // failure to retry later, and 1 holds the body.
             if (reply.contains(-1)) {
                 SignOut(true);
                 ShowMessage("Check your connection!");
                 CloseLoadingPage();
                 return;
             }
             if (reply.contains(-2)) {
                 SignOut(true);
                 ShowMessage("please try again later!");
                 CloseLoadingPage();
                 return;
             }
             auto body = reply.find(1);
             if (body == reply.end()) {
                 SignOut(false);
                 return;
             }
             // The parser is told not to throw, so malformed text gives a discarded value. That
             // value, an unsuccessful status and an unreadable response all fail the object test
             // below and end as one bad response, with nothing written.
             const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
             nlohmann::ordered_json copy =
                 response && response->status == Response_STRUCT::kSuccess
                     ? nlohmann::ordered_json::parse(response->result.json, nullptr, false)
                     : nlohmann::ordered_json();
             if (!copy.is_object()) {
                 SignOut(true);
                 ShowMessage("Bad response!");
                 CloseLoadingPage();
                 return;
             }
             // The sign-in state and the restored flag are set ahead of WriteCopy, because the
             // game restarts on the copy.
             UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
             if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->RestoredDataFlag();
             // Replaces the server's own value, or adds the field if the copy lacks it.
             copy["totalCoinQuantity"] = 10;
             if (ServerApi::ins == self) {
                 self->accountStep_ = "keptServerCopy";
                 self->CopiesCompared(PlayerId());
             }
             WriteCopy(WithoutDowngrades(copy));
             CloseLoadingPage();
         });
}

void ServerApi::SwitchToUserAccountData() {
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        SignOut(true);
        return;
    }
    path = id;
    if (!platform::CloudDocuments::Current().available) {
        CloseLoadingPage();
        return;
    }
    // Guards against restarting on an empty copy, which is what MainData holds when the account
    // had no document.
    if (!MainData.is_object() || MainData.empty()) {
        SignOut(false);
        return;
    }
    accountStep_ = "keptCloudCopy";
    // The player's choice counts as the comparison, so cloud writes for this id are allowed from
    // here on.
    CopiesCompared(id);
    if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->RestoredDataFlag();
    WriteCopy(WithoutDowngrades(nlohmann::ordered_json::parse(MainData.dump())));
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
}

// Reached once the player has chosen the device's copy or the account has none.
void ServerApi::SwitchToDeviceAccountNew() {
    // Must be cleared first, since the upload below answers false straight away while a restore is
    // marked as running.
    isRestoring = false;
    // Opens the comparison gate for the upload below. Without it the callback would get false and
    // the player would be signed out.
    CopiesCompared(PlayerId());
    ServerApi* self = this;
    UpdateGameInfoImportant(
        [self](bool uploaded) {
            // The account does not hold the device's copy yet, so the sign-in is undone and the
            // game is not restarted.
            if (!uploaded) {
                SignOut(false);
                return;
            }
            if (ServerApi::ins == self) self->accountStep_ = "keptDevice";
            if (Hub()) {
                CloseChoicePage();
                Hub()->CloseLoadingPage();
            }
            UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
            if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->RestoredDataFlag();
            if (GameManager::ins) {
                // Saved before the restart, so that the running game's state is not lost with it.
                GameManager::ins->SaveToPrefab();
                GameManager::ins->RestartGame();
            }
        },
        false);
}

// ---- restore-data page ----

engine::Routine ServerApi::CheckExistData(std::function<void(bool)> _callback) {
    // Tells the caller whether the game server holds a saved game. Being offline, a request error
    // and an unsuccessful status all answer false.
    bool online = false;
    co_await Probe(false, online);
    if (!online) {
        if (_callback) _callback(false);
        CloseLoadingPage();
        co_return;
    }
    // This is the same request as in GetGameInfo, but only the response's status is looked at and
    // nothing is written.
    Get("CheckExistData", "/game/get_info", BearerHeader(), kShortTimeout,
        [_callback](const ReplyMap& reply) {
            if (reply.contains(-1) || reply.contains(-2)) {
                if (_callback) _callback(false);
                CloseLoadingPage();
                return;
            }
            auto body = reply.find(1);
            if (body == reply.end()) return;
            const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
            const bool exists = response && response->status == Response_STRUCT::kSuccess;
            if (_callback) _callback(exists);
            // When a saved game exists the loading page stays open, and closing it is left to
            // whatever the caller does next.
            if (!exists) CloseLoadingPage();
        });
}

// Fetches the game server's copy and restarts on it. Nothing is written unless the status, the
// JSON and the snapshot test all pass.
engine::Routine ServerApi::GetGameInfo() {
    bool online = false;
    co_await Probe(false, online);
    if (!online) {
        CloseLoadingPage();
        co_return;
    }
    Get("GetGameInfo", "/game/get_info", BearerHeader(), kShortTimeout, [](const ReplyMap& reply) {
        if (reply.contains(-1)) {
            ShowMessage(kCheckConnection);
            CloseLoadingPage();
            return;
        }
        if (auto error = reply.find(-2); error != reply.end()) {
            // The server's "no saved game" comes as a 404; the device's game is then the one kept.
            if (error->second.find(" 404") != std::string::npos) {
                if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->RestoredDataFlag();
                ShowMessage("You Do not have saved data.");
            } else {
                ShowMessage("please try again later!");
            }
            CloseLoadingPage();
            return;
        }
        auto body = reply.find(1);
        const std::optional<Response_STRUCT> response =
            body == reply.end() ? std::nullopt : Response_STRUCT::FromJson(body->second);
        if (!response || response->status != Response_STRUCT::kSuccess) {
            ShowMessage(kCheckConnection);
            CloseLoadingPage();
            return;
        }
        if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->RestoredDataFlag();
        const nlohmann::ordered_json copy =
            nlohmann::ordered_json::parse(response->result.json, nullptr, false);
        // Two tests are needed because text can be a valid JSON object and still not be game data.
        if (!copy.is_object() || !GameDataJsonHandler::StringToObj(response->result.json)) {
            LogManager::Warning("GetGameInfo: the saved game is no game-data snapshot; nothing is written");
            ShowMessage("Bad response!");
            CloseLoadingPage();
            return;
        }
        // Closed before the write, since the game restarts on the copy.
        CloseLoadingPage();
        WriteCopy(WithoutDowngrades(copy));
    });
}
