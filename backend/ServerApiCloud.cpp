// The cloud copy of the preferences: the snapshot writers and their gates.
#include <chrono>
#include <string>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using Fields = nlohmann::json;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

bool SignInPending() {
    return UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1) == 2;
}

bool CloudReady() {
    return platform::CloudDocuments::Current().available;
}

bool NoPlayer(const std::string& id) {
    return static_cast<int>(id.size()) < ServerApi::kMinPlayerIdLength;
}

void CloseLoadingPage() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
}

void SignOutAfterFailedSignIn() {
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(true);
}

// The game-server session tokens sit before the token key but belong to this device's session.
bool SessionSecret(ENUM_prefsKeys key) {
    return key == ENUM_prefsKeys::NakamaAuthToken || key == ENUM_prefsKeys::NakamaRefreshToken;
}

void AddBoosterFields(Fields& postData) {
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost, ENUM_prefsKeys::HasPurchasedUnlimitedEarnings})
        postData[Key(key)] = UplayerPrefs::GetInt(Key(key), -1);
    for (ENUM_eventPrefsKeys key :
         {ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e,
          ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e, ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e})
        postData[ToString(key)] = UplayerPrefs::GetInt(ToString(key), -1);
}

}  // namespace

struct ImportantWrite {
    std::function<void(bool)> callback;
    bool ended = false;
    bool succeeded = false;
};

std::string ServerApi::PlayerId() {
    if (!platform::Achievements::Current().IsSignedIn()) return {};
    return platform::CloudDocuments::Current().LocalPlayerId();
}

Fields ServerApi::Snapshot() {
    Fields postData = Fields::object();
    for (int i = 0; i < static_cast<int>(ENUM_prefsKeys::Token); ++i) {
        const auto key = static_cast<ENUM_prefsKeys>(i);
        const std::string name = Key(key);
        if (SessionSecret(key) || !UplayerPrefs::HasKey(name)) continue;
        const auto type = GetTypeAttribute(key);
        if (!type) continue;
        if (type->type == "int")
            postData[name] = UplayerPrefs::GetInt(name, -1);
        else if (type->type == "string")
            postData[name] = UplayerPrefs::GetString(name, "-1");
        else if (type->type == "float")
            postData[name] = UplayerPrefs::GetFloat(name, -1);
    }
    LogManager::Log("The count of postdata is " + std::to_string(postData.size()) + " before");
    AddIdleMiniGameKeys(postData, 4, 15);
    LogManager::Log("The count of postdata is " + std::to_string(postData.size()) + " after");
    return postData;
}

void ServerApi::AddIdleMiniGameKeys(Fields& postData, int totalStories, int totalQuestions) {
    using K = ENUM_prefsKeys;
    LogManager::Log("Gold Thing is " + Key(K::TotalRewards));
    LogManager::Log("Idle Mini game reward is " + Key(K::MiniGameLevelReward));
    postData["HasSeenToturial"] = UplayerPrefs::GetInt(Key(K::HasSeenToturial), 0) == 1;
    for (int c = 0; c < 3; ++c) {
        const int rewards = PrefsKeyExtensions::GetInt(K::CharacterRewards, 0, 1, c);
        LogManager::Log("CharacterRewards is " + std::to_string(rewards));
        postData[PrefsKeyExtensions::ToKeyString(K::CharacterRewards, 1, c)] = rewards;
    }
    const int money2 = PrefsKeyExtensions::GetInt(K::TotalRewards, 0, 2);
    const int money3 = PrefsKeyExtensions::GetInt(K::TotalRewards, 0, 3);
    postData[PrefsKeyExtensions::ToKeyString(K::TotalRewards, 2)] = money2;
    postData[PrefsKeyExtensions::ToKeyString(K::TotalRewards, 3)] = money3;
    LogManager::Log("Money for this is 2 :" + std::to_string(money2));
    LogManager::Log("Money for this is 3 :" + std::to_string(money3));
    if (totalStories >= 1) {
        for (int s = 0; s < totalStories; ++s)
            for (int q = 0; q < totalQuestions; ++q)
                postData[PrefsKeyExtensions::ToKeyString(K::Completed, s, q)] =
                    PrefsKeyExtensions::GetInt(K::Completed, -1, s, q);
        for (int s = 0; s < totalStories; ++s)
            postData[PrefsKeyExtensions::ToKeyString(K::CurrentStoryLevel, s)] =
                PrefsKeyExtensions::GetInt(K::CurrentStoryLevel, -1, s);
    }
    postData[PrefsKeyExtensions::ToKeyString(K::DemoSeen, 0)] =
        PrefsKeyExtensions::GetInt(K::DemoSeen, 0, 0) == 1;
}

// The local data counts as synced only once the database has taken the write.
void ServerApi::CloudWrite(const std::string& writer, const Fields& fields, std::function<void(bool)> done) {
    ++cloud_.sent;
    cloud_.lastWriter = writer;
    ServerApi* self = this;
    platform::CloudDocuments::Current().Merge(
        kUsersCollection, PlayerId(), fields, [self, done = std::move(done)](bool ok) {
            if (ServerApi::ins == self) {
                ok ? ++self->cloud_.succeeded : ++self->cloud_.failed;
                if (ok) {
                    if (GameManager::ins) GameManager::ins->MarkDataAsSynced();
                    self->cloud_.lastSyncedAt = engine::ToIso8601(engine::DeviceClock::UtcNow());
                }
            }
            if (done) done(ok);
        });
}

void ServerApi::UpdateThis(const std::map<std::string, std::string>& postData) {
    auto stop = [this](const char* why) { ++cloudGateStops_[std::string("UpdateThis.") + why]; };
    if (isRestoring) return stop("restoring");
    const std::string id = PlayerId();
    if (NoPlayer(id)) return stop("noPlayer");
    if (!CloudReady()) return stop("notReady");
    if (SignInPending()) {
        CloseLoadingPage();
        return stop("signInPending");
    }
    LogManager::Log("ITs get over the SignIn Checker");
    Fields fields = Fields::object();
    for (const auto& [name, value] : postData) fields[name] = value;
    CloudWrite("UpdateThis", fields, nullptr);
}

engine::Routine ServerApi::UpdateGameInfoMiddle() {
    auto stop = [this](const char* why) { ++cloudGateStops_[std::string("UpdateGameInfoMiddle.") + why]; };
    if (isRestoring) {
        stop("restoring");
        co_return;
    }
    const Fields postData = Snapshot();
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        SignOutAfterFailedSignIn();
        stop("noPlayer");
        co_return;
    }
    if (!CloudReady() || SignInPending()) {
        CloseLoadingPage();
        stop(CloudReady() ? "signInPending" : "notReady");
        co_return;
    }
    for (const auto& [name, value] : postData.items())
        LogManager::Log("Save Spot For items is " + name + " = " + value.dump());
    LogManager::Log("ITs get over the SignIn Checker 4");
    CloudWrite("UpdateGameInfoMiddle", postData, nullptr);
}

void ServerApi::UpdateGameInfoImportant(std::function<void(bool)> _callback, bool isProccesing) {
    auto stop = [this](const char* why) { ++cloudGateStops_[std::string("UpdateGameInfoImportant.") + why]; };
    if (isRestoring || isProccesing) {
        LogManager::Log("callback called");
        if (_callback) _callback(false);
        return stop("restoring");
    }
    Fields postData = Snapshot();
    saveDone = false;
    const std::string id = PlayerId();
    const char* closed = SignInPending() ? "signInPending"
                         : NoPlayer(id)  ? "noPlayer"
                         : !CloudReady() ? "notReady"
                                         : nullptr;
    if (closed) {
        CloseLoadingPage();
        return stop(closed);
    }
    LogManager::Log("firestore Adding Data to postdata1");
    AddBoosterFields(postData);
    LogManager::Log("ITs get over the SignIn Checker 3");
    auto write = std::make_shared<ImportantWrite>();
    write->callback = std::move(_callback);
    CloudWrite("UpdateGameInfoImportant", postData, [write](bool ok) {
        write->ended = true;
        write->succeeded = ok;
    });
    StartCoroutine(WaitImportant(write));
}

void ServerApi::UpdateGameInfoImportant() {
    auto stop = [this](const char* why) {
        ++cloudGateStops_[std::string("UpdateGameInfoImportant2.") + why];
    };
    Fields postData = Snapshot();
    saveDone = false;
    StartCoroutine(SignOutForTimeOut());
    const std::string id = PlayerId();
    const char* closed = SignInPending() ? "signInPending"
                         : NoPlayer(id)  ? "noPlayer"
                         : !CloudReady() ? "notReady"
                                         : nullptr;
    if (closed) {
        CloseLoadingPage();
        return stop(closed);
    }
    LogManager::Log("firestore Adding Data to postdata2");
    AddBoosterFields(postData);
    LogManager::Log("ITs get over the SignIn Checker 6");
    auto write = std::make_shared<ImportantWrite>();
    CloudWrite("UpdateGameInfoImportant2", postData, [write](bool ok) {
        write->ended = true;
        write->succeeded = ok;
    });
    StartCoroutine(WaitImportant(write));
}

// Waits up to the bound for the write; a late end changes nothing.
engine::Routine ServerApi::WaitImportant(std::shared_ptr<ImportantWrite> write) {
    const double until = engine::Time::realtimeSinceStartup + kImportantWaitMs / 1000.0;
    // Named, not made within the co_await: see the note on awaiting a routine.
    std::function<bool()> over = [write, until] {
        return write->ended || engine::Time::realtimeSinceStartup >= until;
    };
    if (!write->ended) {
        const auto wait = engine::WaitUntil(over);
        co_await wait;
    }
    if (!write->ended) {
        if (write->callback) CloseLoadingPage();
        co_return;
    }
    saveDone = true;
    if (write->callback) write->callback(write->succeeded);
}

void ServerApi::Update() {
    platform::CloudDocuments::Current().Update(engine::Time::realtimeSinceStartup);
}
