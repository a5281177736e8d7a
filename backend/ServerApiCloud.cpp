// The cloud copy of the preferences: the snapshot writers and their gates.
#include <algorithm>
#include <chrono>
#include <string>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "backend/SignInSteps.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "foundations/RestorableFields.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/quiz/SaveSystem.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "platform/DeviceInfo.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
using namespace signin;

using Fields = nlohmann::json;

// Sends the device's preferences to the player's cloud document and reads the booster fields back
// from it. Each writer passes a series of gates, covering the player, the connection, a pending
// sign-in and the comparison of the copies, before CloudWrite sends its fields. A stop is counted
// by writer and reason in cloudGateStops_. The comparison gate protects progress: until
// CopiesCompared has been called for the current player, nothing is uploaded over a copy that
// might be ahead. Update drives the database, the pending notice and the start of that comparison.
bool CloudReady() {
    return platform::CloudDocuments::Current().available;
}

bool NoPlayer(const std::string& id) {
    return static_cast<int>(id.size()) < ServerApi::kMinPlayerIdLength;
}

// Signs out in the silent form, so a background save that finds no player can end the session this
// way.
void SignOutAfterFailedSignIn() {
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(true);
}

// The game-server session tokens sit before the token key but belong to this device's session.
bool SessionSecret(ENUM_prefsKeys key) {
    // Snapshot walks over all keys below Token, so these two have to be excluded by name or they
    // would be uploaded with the progress.
    return key == ENUM_prefsKeys::NakamaAuthToken || key == ENUM_prefsKeys::NakamaRefreshToken;
}

// Unlike Snapshot, this sends a field even when the device has no value for it, as -1.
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

// Shared by the database callback and WaitImportant. It stays alive until both have let go of it,
// so an answer after the time limit still has somewhere to land.
struct ImportantWrite {
    bool answers = false;
    std::function<void(bool)> callback;
    bool ended = false;
    bool succeeded = false;
};

// Gives an empty id while signed out, so callers test the result with NoPlayer before they use it
// as a document id.
std::string ServerApi::PlayerId() {
    if (!platform::Achievements::Current().IsSignedIn()) return {};
    return platform::CloudDocuments::Current().LocalPlayerId();
}

Fields ServerApi::Snapshot() {
    Fields postData = Fields::object();
    // The order of the enum decides what is uploaded: a key placed at or after Token is never sent
    // by this loop.
    for (int i = 0; i < static_cast<int>(ENUM_prefsKeys::Token); ++i) {
        const auto key = static_cast<ENUM_prefsKeys>(i);
        const std::string name = Key(key);
        // A key the device never stored is left out and not sent as -1, so the snapshot holds only
        // values that exist here.
        if (SessionSecret(key) || !UplayerPrefs::HasKey(name)) continue;
        const auto type = GetTypeAttribute(key);
        // A key without a type attribute, or with a type other than the three below, is skipped
        // silently. A new key needs one of them to reach the cloud.
        if (!type) continue;
        if (type->type == "int")
            postData[name] = UplayerPrefs::GetInt(name, -1);
        else if (type->type == "string")
            postData[name] = UplayerPrefs::GetString(name, "-1");
        else if (type->type == "float")
            postData[name] = UplayerPrefs::GetFloat(name, -1);
    }
    LogManager::Log("The count of postdata is " + std::to_string(postData.size()) + " before");
    // Adds the mini game's fields for 4 stories of 15 questions, which makes 60 completion
    // entries. These are set after the loop, so they replace an entry of the same name.
    AddIdleMiniGameKeys(postData, 4, 15);
    LogManager::Log("The count of postdata is " + std::to_string(postData.size()) + " after");
    return postData;
}

void ServerApi::AddIdleMiniGameKeys(Fields& postData, int totalStories, int totalQuestions) {
    using K = ENUM_prefsKeys;
    LogManager::Log("Gold Thing is " + Key(K::TotalRewards));
    LogManager::Log("Idle Mini game reward is " + Key(K::MiniGameLevelReward));
    // The mini game's keys are built from a base key and indexes, which the enum loop in Snapshot
    // cannot produce. They are therefore listed here one by one.
    postData[PrefsKeyExtensions::ToKeyString(K::HasSeenToturial)] = SaveSystem::HasSeenMiniGameToturial();
    // Covers characters 0 to 2 with the first argument fixed at 1.
    for (int c = 0; c < 3; ++c) {
        const int rewards = SaveSystem::GetCharacterRewards(1, c);
        LogManager::Log("CharacterRewards is " + std::to_string(rewards));
        postData[PrefsKeyExtensions::ToKeyString(K::CharacterRewards, 1, c)] = rewards;
    }
    const int money2 = SaveSystem::GetTotalRewards(2);
    const int money3 = SaveSystem::GetTotalRewards(3);
    postData[PrefsKeyExtensions::ToKeyString(K::TotalRewards, 2)] = money2;
    postData[PrefsKeyExtensions::ToKeyString(K::TotalRewards, 3)] = money3;
    LogManager::Log("Money for this is 2 :" + std::to_string(money2));
    LogManager::Log("Money for this is 3 :" + std::to_string(money3));
    // Each question gets its own field, with -1 where nothing was stored, and each story gets its
    // saved progress as well.
    if (totalStories >= 1) {
        for (int s = 0; s < totalStories; ++s)
            for (int q = 0; q < totalQuestions; ++q)
                postData[PrefsKeyExtensions::ToKeyString(K::Completed, s, q)] =
                    PrefsKeyExtensions::GetInt(K::Completed, -1, s, q);
        for (int s = 0; s < totalStories; ++s)
            postData[PrefsKeyExtensions::ToKeyString(K::CurrentStoryLevel, s)] = SaveSystem::LoadProgress(s);
    }
    postData[PrefsKeyExtensions::ToKeyString(K::DemoSeen, 0)] = SaveSystem::HasSeenDemo(0);
}

// The local data counts as synced only once the database has taken the write.
void ServerApi::CloudWrite(const std::string& writer, const Fields& fields, std::function<void(bool)> done) {
    // Counted when the write is handed over. The amount by which sent exceeds succeeded and failed
    // together is the number of writes still without an answer.
    ++cloud_.sent;
    ++cloud_.writers[writer];
    cloud_.lastWriter = writer;
    ServerApi* self = this;
    platform::CloudDocuments::Current().Merge(
        kUsersCollection, PlayerId(), fields, [self, done = std::move(done)](bool ok) {
            // The counters belong to the instance that sent the write, so they are left alone if
            // it has been replaced. The caller's callback below runs either way.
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

// Uploads the given fields alone, without a snapshot. Their values arrive as text and are stored
// as JSON strings.
void ServerApi::UpdateThis(const std::map<std::string, std::string>& postData) {
    // Returns nothing, so a gate can count its reason and leave in a single return statement.
    auto stop = [this](const char* why) { ++cloudGateStops_[std::string("UpdateThis.") + why]; };
    if (isRestoring) return stop("restoring");
    const std::string id = PlayerId();
    if (NoPlayer(id)) return stop("noPlayer");
    if (!CloudReady()) return stop("notReady");
    if (SignInPending()) {
        CloseLoadingPage();
        return stop("signInPending");
    }
    // Until the copies are compared the cloud's may be the better one, and even a few fields from
    // here could damage it.
    if (!CopiesComparedFor(id)) return stop("notCompared");
    LogManager::Log("ITs get over the SignIn Checker");
    Fields fields = Fields::object();
    for (const auto& [name, value] : postData) fields[name] = value;
    CloudWrite("UpdateThis", fields, nullptr);
}

// Uploads a snapshot without the booster fields that SendImportant adds. It does not wait for the
// result.
engine::Routine ServerApi::UpdateGameInfoMiddle() {
    auto stop = [this](const char* why) { ++cloudGateStops_[std::string("UpdateGameInfoMiddle.") + why]; };
    if (isRestoring) {
        stop("restoring");
        co_return;
    }
    const Fields postData = Snapshot();
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        // Here a missing player also ends the session silently, while UpdateThis just counts the
        // stop.
        SignOutAfterFailedSignIn();
        stop("noPlayer");
        co_return;
    }
    // Both cases close the loading page. CloudReady is asked again below to name the reason, so
    // when both apply the count goes to notReady.
    if (!CloudReady() || SignInPending()) {
        CloseLoadingPage();
        stop(CloudReady() ? "signInPending" : "notReady");
        co_return;
    }
    if (!CopiesComparedFor(id)) {
        stop("notCompared");
        co_return;
    }
    for (const auto& [name, value] : postData.items())
        LogManager::Log("Save Spot For items is " + name + " = " + value.dump());
    LogManager::Log("ITs get over the SignIn Checker 4");
    CloudWrite("UpdateGameInfoMiddle", postData, nullptr);
}

// This form answers its callback. A running restore, or a caller that passes isProccesing as true,
// gets false at once and no write is made.
void ServerApi::UpdateGameInfoImportant(std::function<void(bool)> _callback, bool isProccesing) {
    if (isRestoring || isProccesing) {
        LogManager::Log("callback called");
        if (_callback) _callback(false);
        ++cloudGateStops_["UpdateGameInfoImportant.restoring"];
        return;
    }
    SendImportant(std::move(_callback), true);
}

// Has nobody to answer, so the result shows only in saveDone and in the cloud counters.
void ServerApi::UpdateGameInfoImportant() {
    SendImportant(nullptr, false);
}

// Both important uploads from the snapshot on; only the form with a callback answers, and only
// the form without one starts the save watchdog.
void ServerApi::SendImportant(std::function<void(bool)> callback, bool answers) {
    // The two forms count under separate names, so their writes and stops can be told apart.
    const std::string writer = answers ? "UpdateGameInfoImportant" : "UpdateGameInfoImportant2";
    auto stop = [this, &writer](const char* why) { ++cloudGateStops_[writer + "." + why]; };
    // Stays false until WaitImportant sees the write end, so a stopped or timed-out upload leaves
    // it false.
    saveDone = false;
    // Started ahead of the gates, so it also runs when one of them stops this upload.
    if (!answers) StartCoroutine(SignOutForTimeOut());
    const std::string id = PlayerId();
    // Picks the first closed gate in this order, so a pending sign-in is the reason counted even
    // when there is no player either.
    const char* closed = SignInPending() ? "signInPending"
                         : NoPlayer(id)  ? "noPlayer"
                         : !CloudReady() ? "notReady"
                                         : nullptr;
    // These stops do not call the callback. A caller must not count on an answer when the sign-in
    // is pending or the player or the cloud is missing.
    if (closed) {
        CloseLoadingPage();
        return stop(closed);
    }
    // Unlike the gates above, this one answers false, so SwitchToDeviceAccountNew can undo the
    // sign-in.
    if (!CopiesComparedFor(id)) {
        LogManager::Log("The cloud copy was not compared with the device's yet; nothing is sent");
        if (answers && callback) callback(false);
        return stop("notCompared");
    }
    // Read only once the write can go: a closed gate (offline, no player) sends nothing.
    Fields postData = Snapshot();
    LogManager::Log(answers ? "firestore Adding Data to postdata1" : "firestore Adding Data to postdata2");
    AddBoosterFields(postData);
    LogManager::Log(answers ? "ITs get over the SignIn Checker 3" : "ITs get over the SignIn Checker 6");
    auto write = std::make_shared<ImportantWrite>();
    write->answers = answers;
    write->callback = std::move(callback);
    // Only notes the result. Calling back is left to WaitImportant, so an answer that comes too
    // late cannot trigger the caller's next step.
    CloudWrite(writer, postData, [write](bool ok) {
        write->ended = true;
        write->succeeded = ok;
    });
    StartCoroutine(WaitImportant(write));
}

// Waits up to the bound for the write; a late end changes nothing.
engine::Routine ServerApi::WaitImportant(std::shared_ptr<ImportantWrite> write) {
    // The bound is in milliseconds and the clock in seconds. Dividing by 1000.0 keeps the
    // fraction, so 2500 would give 2.5 and not 2.
    const double until = engine::Time::realtimeSinceStartup + kImportantWaitMs / 1000.0;
    // Named, not made within the co_await: see the note on awaiting a routine.
    std::function<bool()> over = [write, until] {
        return write->ended || engine::Time::realtimeSinceStartup >= until;
    };
    if (!write->ended) {
        const auto wait = engine::WaitUntil(over);
        co_await wait;
    }
    // On a timeout the callback is not called and saveDone stays false. Only the form with a
    // callback closes the loading page here.
    if (!write->ended) {
        if (write->answers) CloseLoadingPage();
        co_return;
    }
    // Means that the write has ended, not that it worked. The callback is told which of the two it
    // was.
    saveDone = true;
    if (write->callback) write->callback(write->succeeded);
}

// Remembers one player at a time, so switching to another account closes the upload gate until its
// copies are compared too. An id that is too short changes nothing.
void ServerApi::CopiesCompared(const std::string& playerId) {
    if (NoPlayer(playerId)) return;
    comparedPlayerId_ = playerId;
}

bool ServerApi::CopiesComparedFor(const std::string& playerId) const {
    // The test for empty matters while signed out: both ids would be empty and would otherwise
    // match.
    return !comparedPlayerId_.empty() && comparedPlayerId_ == playerId;
}

// Tells whether a cloud value would take away something the device has. WithoutDowngrades and
// GetPlayerInfoAndroid both use it, so a change here affects full restores as well as the booster
// read.
bool ServerApi::KeepsDeviceValue(const std::string& name, int cloudValue) {
    const bool lifetime = name == Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost) ||
                          name == Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings);
    const bool boosterTime = name == ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e) ||
                             name == ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e);
    // Any other field, and a booster field the device never stored, gives way to the cloud.
    if ((!lifetime && !boosterTime) || !UplayerPrefs::HasKey(name)) return false;
    const int device = UplayerPrefs::GetInt(name, -1);
    // A purchase on the device (1) survives a cloud value of -1. The other way round the cloud's 1
    // is taken, so a purchase is never lost in either direction.
    if (lifetime) return device == 1 && cloudValue != 1;
    // -10 is a booster bought for good; any other positive count is seconds left.
    if (device == -10) return cloudValue != -10;
    // The longer time wins: 600 seconds here beat 200 in the cloud but yield to 900. A cloud value
    // of -10 is taken over any count, and equal values are taken too, which changes nothing.
    return device > 0 && cloudValue != -10 && cloudValue < device;
}

engine::Routine ServerApi::UpadteUserDeviceInfoAsync() {
    auto stop = [this](const char* why) {
        ++cloudGateStops_[std::string("UpadteUserDeviceInfoAsync.") + why];
    };
    if (isRestoring) {
        stop("restoring");
        co_return;
    }
    // The answer is not needed: the probe only refreshes the connection state.
    if (WebRequest::ins) WebRequest::ins->StartCoroutine(WebRequest::ins->CheckInternet(nullptr, false));
    const platform::DeviceInfo::Description device = platform::DeviceInfo::Describe();
    Fields fields = Fields::object();
    fields["device_model"] = device.model;
    fields["device_name"] = device.name;
    fields["device_type"] = device.type;
    fields["graphics_device_name"] = device.graphicsName;
    fields["graphics_device_type"] = device.graphicsType;
    fields["graphics_device_version"] = device.graphicsVersion;
    // Numbers and the gyroscope flag go up as text, so the document holds strings for them.
    fields["graphics_memory_size"] = std::to_string(device.graphicsMemoryMb);
    fields["operating_sytem"] = device.operatingSystem;
    fields["operating_system_family"] = device.operatingSystemFamily;
    fields["processor_count"] = std::to_string(device.processorCount);
    fields["support_gyroscope"] = device.supportsGyroscope ? "True" : "False";
    fields["app_version"] = engine::Application::version;
    // Without a token the field is sent as JSON null, which differs from an empty string.
    fields["notification_token"] = notificationToken ? Fields(*notificationToken) : Fields();
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        SignOutAfterFailedSignIn();
        stop("noPlayer");
        co_return;
    }
    if (!CloudReady()) {
        stop("notReady");
        co_return;
    }
    if (SignInPending()) {
        CloseLoadingPage();
        stop("signInPending");
        co_return;
    }
    if (!CopiesComparedFor(id)) {
        stop("notCompared");
        co_return;
    }
    LogManager::Log("ITs get over the SignIn Checker 2");
    // Shared with the callback, which may still run after this routine has been stopped.
    auto ended = std::make_shared<bool>(false);
    CloudWrite("UpadteUserDeviceInfoAsync", fields, [ended](bool) { *ended = true; });
    std::function<bool()> written = [ended] { return *ended; };
    if (!*ended) {
        const auto wait = engine::WaitUntil(written);
        co_await wait;
    }
}

// Brings the cloud's booster purchases and times to the device, but nothing else from the
// document. A value is written only if it takes nothing away from the device.
engine::Routine ServerApi::GetPlayerInfoAndroid() {
    const std::string id = PlayerId();
    if (NoPlayer(id)) {
        SignOutAfterFailedSignIn();
        co_return;
    }
    if (!CloudReady()) co_return;
    struct Answer {
        bool ended = false;
        std::optional<Fields> fields;
    };
    auto answer = std::make_shared<Answer>();
    platform::CloudDocuments::Current().Read(kUsersCollection, id,
                                             [answer](bool ok, std::optional<Fields> fields) {
                                                 answer->ended = true;
                                                 // A failed read leaves the fields empty and so ends
                                                 // like a missing document, with the device's values
                                                 // untouched.
                                                 if (ok) answer->fields = std::move(fields);
                                             });
    std::function<bool()> ended = [answer] { return answer->ended; };
    if (!answer->ended) {
        const auto wait = engine::WaitUntil(ended);
        co_await wait;
    }
    LogManager::Log("get firestore  GetPlayerInfoAndroid: Task completed successfully");
    if (!answer->fields || !answer->fields->is_object()) co_return;
    const Fields& document = *answer->fields;
    const std::string speedTime = ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e);
    const std::string earningTime = ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e);
    const std::string speedSaved = ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e);
    // The save time belongs to the remaining time it was saved with: both stay or both come.
    // A field is taken only as a whole number of the int range.
    auto whole = [&document](const std::string& name) -> std::optional<int> {
        const auto it = document.find(name);
        if (it == document.end() || !it->is_number()) return std::nullopt;
        std::string why;
        const auto checked = RestorableFields::Check(name, nlohmann::ordered_json(*it), why);
        if (!checked) LogManager::Warning("The cloud's " + name + " is not taken: " + why);
        return checked ? std::optional<int>(checked->whole) : std::nullopt;
    };
    // Decided before the loop, because the save time is handled ahead of the remaining time it
    // belongs to. With 600 seconds here and 200 in the cloud, both of the device's values stay.
    bool keepSpeed = false;
    if (const auto value = whole(speedTime)) keepSpeed = KeepsDeviceValue(speedTime, *value);
    // The order matters: the save time is stored before the remaining time, so both are in the
    // preferences when LoadRemainingTime runs for the speed booster.
    for (const std::string& name :
         {Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost),
          Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), speedSaved, speedTime, earningTime}) {
        const std::optional<int> taken = whole(name);
        // A field that is missing, not a number or out of range leaves the device's value as it
        // is.
        if (!taken) continue;
        const int value = *taken;
        if ((name == speedSaved && keepSpeed) || KeepsDeviceValue(name, value)) {
            LogManager::Warning("Keeping the device's " + name + " over the cloud's " +
                                std::to_string(value));
            continue;
        }
        UplayerPrefs::SetInt(name, value);
        // The running booster is reloaded only for a positive count. The bought-for-good value of
        // -10 is stored but starts no reload here.
        if (name == speedTime && value > 0 && SpeedBoosterManager::ins)
            SpeedBoosterManager::ins->LoadRemainingTime(false);
        if (name == earningTime && value > 0 && EarningBoosterManager::ins)
            EarningBoosterManager::ins->LoadRemainingTime();
    }
    LogManager::Log("get firestore Setting user name text");
    if (GameHudController::ins) GameHudController::ins->SetUserNameText();
}

void ServerApi::Update() {
    // Driven first with the current time, before the notice and the comparison are looked at in
    // the same frame.
    platform::CloudDocuments::Current().Update(engine::Time::realtimeSinceStartup);
    ShowPendingNotice();
    StartCompareWhenDue();
}

const char* const ServerApi::kRestoredNotice = "Your progress was restored from your cloud save.";
const char* const ServerApi::kNotReadNotice = "Cloud save unreadable. It is kept, and so is your progress.";

// Only one notice waits at a time, so a later one replaces it. The unreadable notice is not queued
// again once it has been shown, since failed comparisons repeat. An unknown outcome changes
// nothing.
void ServerApi::NoticeRestore(const std::string& outcome) {
    if (outcome == "restored") pendingNotice_ = kRestoredNotice;
    if (outcome == "notRead" && std::find(notices_.begin(), notices_.end(), kNotReadNotice) == notices_.end())
        pendingNotice_ = kNotReadNotice;
}

// Shown once the main scene has finished loading, so a restart on a restored copy shows it too.
void ServerApi::ShowPendingNotice() {
    // The notice stays pending until the HUD exists and the splash screen is done, so it is
    // delayed and not lost.
    if (pendingNotice_.empty() || !GameHudController::ins || !SplashManager::ins ||
        SplashManager::ins->isExternal || !SplashManager::ins->IsLoadingFinished())
        return;
    GameHudController::ins->ShowMsg(pendingNotice_);
    // Recorded when shown and not when queued, because NoticeRestore looks here to see whether the
    // player has already read it.
    notices_.push_back(pendingNotice_);
    pendingNotice_.clear();
}

// Only sets a flag. The comparison itself starts from Update once the other conditions hold, so
// this can be called before the main race is running.
void ServerApi::CloudSignedIn() {
    cloudSignedIn_ = true;
}

void ServerApi::StartCompareWhenDue() {
    // A restore restarts the game, so it waits for the main race.
    if (!cloudSignedIn_ || compareRunning_ || isRestoring || !GameManager::ins ||
        !GameManager::IsMainRace() || SignInPending() || engine::Time::realtimeSinceStartup < nextCompareAt_)
        return;
    const std::string id = PlayerId();
    // Once the copies are compared for this id, this ends the matter until another player signs
    // in.
    if (NoPlayer(id) || CopiesComparedFor(id) || !CloudReady()) return;
    StartCoroutine(CompareInRun());
}
