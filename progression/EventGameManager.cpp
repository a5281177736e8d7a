#include "progression/EventGameManager.h"

#include <cstdio>
#include <optional>
#include <string>

#include "backend/AssetBundleNewLoader.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"

namespace {
engine::StaticReset reset([] {
    EventGameManager::ins = nullptr;
    EventGameManager::remainingTime = {};
});

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

bool MainRace() {
    return GameManager::enumRaceType == ENUM_raceType::central;
}

bool AnyTime(const TimeManager::TimeElement& t) {
    return t.hours > 0 || t.minutes > 0 || t.seconds > 0;
}

int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

bool EventGameTest() {
    return DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
}

std::optional<double> Decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value, int fontSize) {
    if (!text) return;
    text->text = value;
    text->fontSize = fontSize;
}

void Show(const engine::Ref<engine::Text>& text, bool on) {
    if (text) text->gameObject().SetActive(on);
}
}  // namespace

void EventGameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EventGameManager::Start() {
    if (!MainRace()) {
        isTimeRunning = true;
        StartCoroutine(EventTimer(false));
    }
}

void EventGameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string EventGameManager::GetEventId() {
    return UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventId), "-1");
}

std::string EventGameManager::CountdownText(const TimeManager::TimeElement& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", time.hours, time.minutes, time.seconds);
    return text;
}

engine::Routine EventGameManager::CheckingEveryFewMinutes() {
    if (!state) CheckExistEvent();
    co_return;
}

void EventGameManager::CheckExistEvent() {
    if (!ServerApi::ins) {
        LogManager::Warning("EventGameManager: no API client for the event check");
        return;
    }
    // The answer may come after this instance is gone.
    engine::Ref<EventGameManager> self(this);
    ServerApi::ins->StartCoroutine(ServerApi::ins->CheckEventState([self](EventModel model) {
        if (self) self->HandleEventState(model);
    }));
}

void EventGameManager::HandleEventState(const EventModel& model) {
    if (model.state != "1") {
        if (ServerApi::CheckInternetConnection()) {
            TimeRunningOutEvent(GameManager::enumRaceType);
        } else if (!MainRace()) {
            CheckOfflineExistEvent();
            StartUploadLoop();
        }
        return;
    }
    eventData = model;
    id = model.id;
    eventName = model.name;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventExpiredTime), model.end_time);
    const std::optional<double> end = Decimal(model.end_time);
    const std::optional<double> level = Decimal(model.level);
    if (!end || !level) {
        LogManager::Warning("EventGameManager: unreadable end_time \"" + model.end_time + "\" or level \"" +
                            model.level + "\"");
        if (!MainRace()) {
            CheckOfflineExistEvent();
            StartUploadLoop();
        }
        return;
    }
    expiredTime = *end;
    remainingTime = TimeManager::TimeStampToTimeElement(expiredTime);
    const bool live =
        remainingTime.hours > 0 || remainingTime.minutes > 0 || remainingTime.seconds > kLiveSeconds;
    if (live && ServerApi::ins) ServerApi::ins->eventIsActive = true;
    eventInfoReceived = true;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::EventUnlock), static_cast<int>(*level));
    if (GetEventId() != id) {
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventId), id);
        newEventId = true;
        DeleteEventPres();
    }
    CheckLevelAndStartLoadingEvent(false);
    if (!MainRace()) StartUploadLoop();
}

void EventGameManager::CheckOfflineExistEvent() {
    const std::string stored = UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1");
    LogManager::Log("event expiredTime: " + stored);
    if (stored == "-1") return;
    const std::optional<double> end = Decimal(stored);
    if (!end) return;
    remainingTime = TimeManager::TimeStampToTimeElement(*end);
    if (AnyTime(remainingTime)) CheckLevelAndStartLoadingEvent(false);
}

void EventGameManager::CheckLevelAndStartLoadingEvent(bool /*fromOffline*/) {
    if (!AnyTime(remainingTime)) return;
    if (MainRace() && (LevelIndex() > kUnlockLevel - 1 || (LevelIndex() > 1 && EventGameTest()))) {
        if (ins) ins->canStartDownloadEventAssets = true;
        state = true;
        if (loadingText) loadingText->text = "Loading";
        // The bundle chain ends in ShowEventIconAndTimer.
        if (AssetBundleNewLoader::ins) AssetBundleNewLoader::ins->StartLoading();
        return;
    }
    ActivateDisabledEventIcon();
}

void EventGameManager::ActivateDisabledEventIcon() {
    if (!MainRace()) return;
    ShowEventIcon();
    Write(remainingTimeText, "Unlock", kLockFontSize);
    Show(loadingText, true);
    Write(loadingText, "lvl. " + std::to_string(kUnlockLevel), kLockFontSize);
}

void EventGameManager::ShowEventIcon() {
    if (eventIcon) eventIcon->SetActive(true);
}

void EventGameManager::HideEventIcon() {
    if (eventIcon) eventIcon->SetActive(false);
}

engine::Routine EventGameManager::ShowEventIconAndTimer() {
    while (!(ins && ins->canStartDownloadEventAssets)) co_await engine::WaitForSeconds(kGateStepSeconds);
    Show(loadingText, false);
    if (remainingTimeText) remainingTimeText->fontSize = kCountdownFontSize;
    if (newEventId) newEventId = false;
    if (ServerApi::ins && ServerApi::ins->eventIsActive) {
        ShowEventIcon();
        if (!isTimeRunning) {
            isTimeRunning = true;
            StartCoroutine(EventTimer(true));
        }
    }
}

bool EventGameManager::Expiry(double& unixSeconds) const {
    if (eventInfoReceived) {
        unixSeconds = expiredTime;
        return true;
    }
    const std::optional<double> stored =
        Decimal(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1"));
    if (!stored || *stored == -1) return false;
    unixSeconds = *stored;
    return true;
}

engine::Routine EventGameManager::EventTimer(bool firstTime) {
    bool wait = !firstTime;
    while (true) {
        if (wait) co_await engine::WaitForSeconds(1);
        wait = true;
        ++ticks_;
        // Taken from the end time at every tick, so time spent without a countdown (a download,
        // a scene change, a pause) counts too.
        double end = 0;
        remainingTime = Expiry(end) ? TimeManager::TimeStampToTimeElement(end) : TimeManager::TimeElement{};
        if (!AnyTime(remainingTime)) {
            isTimeRunning = false;
            TimeRunningOutEvent(GameManager::enumRaceType);
            co_return;
        }
        if (MainRace() && eventIcon && eventIcon->activeSelf()) {
            if (remainingTimeText) remainingTimeText->fontSize = kCountdownFontSize;
            Show(loadingText, false);
            if (remainingTimeText) remainingTimeText->text = CountdownText(remainingTime);
        }
    }
}

void EventGameManager::StartUploadLoop() {
    // One loop per event: later answers for the same event do not add loops.
    const std::string eventId = GetEventId();
    if (uploadLoopRunning_ && uploadLoopEventId_ == eventId) return;
    uploadLoopEventId_ = eventId;
    uploadLoopRunning_ = true;
    StartCoroutine(UpdateDataEveryFewMinutes(updateEventDataTime));
}

engine::Routine EventGameManager::UpdateDataEveryFewMinutes(int period) {
    const std::string eventId = uploadLoopEventId_;
    while (LevelIndex() > kUnlockLevel - 1 && uploadLoopEventId_ == eventId) {
        ++uploadsStarted_;
        if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->UpdateEventData());
        co_await engine::WaitForSeconds(period);
    }
    if (uploadLoopEventId_ == eventId) uploadLoopRunning_ = false;
}

void EventGameManager::TimeRunningOutEvent(ENUM_raceType raceType) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1");
    if (raceType != ENUM_raceType::central) {
        if (GameManager::ins) GameManager::ins->ReturnToMain();
        return;
    }
    HideEventIcon();
    GetResultOfEvent();
}

void EventGameManager::DeleteEventPres() {
    for (int k = 0; k < kEventPrefsKeysCount; ++k)
        UplayerPrefs::SetString(ToString(static_cast<ENUM_eventPrefsKeys>(k)), "-1");
}

nlohmann::json EventGameManager::DumpState() const {
    double end = 0;
    const bool hasEnd = Expiry(end);
    return {{"EventId", GetEventId()},
            {"EventExpiredTime", UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1")},
            {"eventEnd", hasEnd ? nlohmann::json(WebRequest::ToIso8601(WebRequest::NetworkDate(
                                      std::chrono::microseconds(static_cast<int64_t>(end * 1e6)))))
                                : nlohmann::json()},
            {"id", id},
            {"eventName", eventName},
            {"eventData", eventData.ToJson()},
            {"eventInfoReceived", eventInfoReceived},
            {"newEventId", newEventId},
            {"canStartDownloadEventAssets", canStartDownloadEventAssets},
            {"state", state},
            {"isTimeRunning", isTimeRunning},
            {"remainingTime", CountdownText(remainingTime)},
            {"iconShown", eventIcon && eventIcon->activeSelf()},
            {"remainingTimeText", remainingTimeText ? remainingTimeText->text : ""},
            {"loadingText", loadingText && loadingText->gameObject().activeSelf() ? loadingText->text : ""},
            {"countdownTicks", ticks_},
            {"uploadsStarted", uploadsStarted_},
            {"uploadLoopRunning", uploadLoopRunning_}};
}
