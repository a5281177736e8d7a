/*
 * Runs a timed event from the server's answer, through a countdown, to the payment of a prize. An
 * answer with state "1" is kept in preferences and, in the main scene and past the level gate,
 * starts the asset load; ShowEventIconAndTimer then waits for the gate flag on `ins` before it
 * starts the countdown. When time is up, TimeRunningOutEvent leaves the event scene or, in the
 * main one, starts the result lookup. GetPlayerRewards only finds the prize and fills the reward
 * window; the payment itself waits for ConfirmButton. The end time, the ids and the paid mark live
 * in preferences, so another instance can pick them up.
 */
#include "progression/EventGameManager.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "backend/AssetBundleNewLoader.h"
#include "backend/NakamaController.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "progression/EventRewardedGuiController.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"
#include "ui/TutorialManager.h"
#include "ui/UnlockedIemGuiController.h"

namespace {
engine::StaticReset reset([] {
    EventGameManager::ins = nullptr;
    EventGameManager::remainingTime = {};
});

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// A time element counts as running while one field is positive, so 0:00:01 still runs, while all
// zeros or negative fields mean the event is over.
bool AnyTime(const TimeManager::TimeElement& t) {
    return t.hours > 0 || t.minutes > 0 || t.seconds > 0;
}

// Without a level manager the index is 0, which keeps the level gate closed and ends the upload
// loop.
int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

bool EventGameTest() {
    return DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
}

// 2200-01-01 00:00 UTC, the end of the game's clock.
constexpr double kLastEventSecond = 7258118400.0;

// Accepts the text only if the whole of it is a finite number: "12abc" stops after 2 of 5
// characters and is refused, and "inf" or "nan", which stod does parse, fail the isfinite test.
// stod throws on text without a number and on overflow, and the catch turns both into an empty
// result.
std::optional<double> Decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Measured from network time; before it is known the network clock stands at the zero date,
// from which every event would last for ages, so the device clock decides until then.
TimeManager::TimeElement TimeLeft(double endUnixSeconds) {
    if (WebRequest::ins && !WebRequest::ins->gotTime)
        return TimeManager::TimeStampToTimeElementOffline(endUnixSeconds);
    return TimeManager::TimeStampToTimeElement(endUnixSeconds);
}

// Text and size are set together because the same labels serve the lock and the countdown, which
// use different font sizes.
void Write(const engine::Ref<engine::Text>& text, const std::string& value, int fontSize) {
    if (!text) return;
    text->text = value;
    text->fontSize = fontSize;
}

}  // namespace

void EventGameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EventGameManager::Start() {
    if (!GameManager::IsMainRace()) {
        // Set before the timer starts, so that ShowEventIconAndTimer would not start a second one.
        // Passing false makes the first tick wait a second; if the server has not answered by
        // then, Expiry falls back on the stored end time.
        isTimeRunning = true;
        StartCoroutine(EventTimer(false));
        // Nothing else asks in the event scene, and the answer starts the event-data uploads.
        CheckExistEvent();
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
    // The widths are minimums, so hours above 99 print in full: 120 hours give "120 : 05 : 09".
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", time.hours, time.minutes, time.seconds);
    return text;
}

engine::Routine EventGameManager::CheckingEveryFewMinutes() {
    // One pass without a loop, so each start sends at most one request. Once `state` is set by the
    // start of the download, later passes do nothing until SetState(false).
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
        // An answer other than "1" ends the event only while there is a connection. Offline it may
        // just mean that the server was not reached, so the event scene carries on with the stored
        // end time and the main scene is left as it is.
        if (ServerApi::CheckInternetConnection()) {
            TimeRunningOutEvent(GameManager::enumRaceType);
        } else if (!GameManager::IsMainRace()) {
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
    // Beyond the clock's range an event would never end; a level beyond the int range would not
    // convert.
    if (!end || !level || *end < 0 || *end > kLastEventSecond || *level < 0 ||
        *level > std::numeric_limits<int>::max()) {
        LogManager::Warning("EventGameManager: unreadable end_time \"" + model.end_time + "\" or level \"" +
                            model.level + "\"");
        if (!GameManager::IsMainRace()) {
            CheckOfflineExistEvent();
            StartUploadLoop();
        }
        return;
    }
    expiredTime = *end;
    // The upper bound checked above matters here: even in nanoseconds 7258118400 s is about
    // 7.26e18, below the 64-bit limit of about 9.22e18.
    eventEndTime = engine::SystemTime(
        std::chrono::duration_cast<engine::SystemTime::duration>(std::chrono::duration<double>(expiredTime)));
    remainingTime = TimeLeft(expiredTime);
    // An event in its last 15 seconds does not count as live: 0:00:15 is refused, 0:00:16 and
    // 0:01:00 pass. ShowEventIconAndTimer shows the icon only if eventIsActive was set.
    const bool live =
        remainingTime.hours > 0 || remainingTime.minutes > 0 || remainingTime.seconds > kLiveSeconds;
    if (live && ServerApi::ins) ServerApi::ins->eventIsActive = true;
    eventInfoReceived = true;
    // The cast drops a fraction, so "7.9" is stored as 7. The gate in
    // CheckLevelAndStartLoadingEvent compares with kUnlockLevel, not with this value.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::EventUnlock), static_cast<int>(*level));
    // Only a changed id wipes the per-event keys; repeated answers for the same event leave its
    // progress alone. newEventId has to be set before the loading starts below, because the chain
    // ends in ShowEventIconAndTimer, which reads it to choose the tutorial path.
    if (GetEventId() != id) {
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventId), id);
        newEventId = true;
        DeleteEventPres();
    }
    CheckLevelAndStartLoadingEvent(false);
    // Comes after the id is stored, since StartUploadLoop reads it back through GetEventId to tell
    // a new event from a running one.
    if (!GameManager::IsMainRace()) StartUploadLoop();
}

// Falls back on the end time kept from an earlier answer. HandleEventState calls this outside the
// main scene only, where ActivateDisabledEventIcon returns at once, so the lasting effect there is
// a refreshed remainingTime.
void EventGameManager::CheckOfflineExistEvent() {
    const std::string stored = UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1");
    LogManager::Log("event expiredTime: " + stored);
    if (stored == "-1") return;
    const std::optional<double> end = Decimal(stored);
    if (!end) return;
    remainingTime = TimeLeft(*end);
    if (AnyTime(remainingTime)) CheckLevelAndStartLoadingEvent(false);
}

void EventGameManager::CheckLevelAndStartLoadingEvent(bool /*fromOffline*/) {
    if (!AnyTime(remainingTime)) return;
    // The gate opens from level index 7, or from index 2 in the event test mode. At index 6
    // without the test mode the player gets the locked icon instead.
    if (GameManager::IsMainRace() &&
        (LevelIndex() > kUnlockLevel - 1 || (LevelIndex() > 1 && EventGameTest()))) {
        // The flag goes on `ins` rather than on this object because ShowEventIconAndTimer waits
        // for it there. `state` stays on this object and stops its further event checks.
        if (ins) ins->canStartDownloadEventAssets = true;
        state = true;
        if (loadingText) loadingText->text = "Loading";
        // The bundle chain ends in ShowEventIconAndTimer.
        if (AssetBundleNewLoader::ins) AssetBundleNewLoader::ins->StartLoading();
        return;
    }
    ActivateDisabledEventIcon();
}

// Borrows the countdown's labels for the lock: the timer label reads "Unlock" and the loading
// label "lvl. 7". The loading label has to be shown explicitly, as the countdown hides it.
void EventGameManager::ActivateDisabledEventIcon() {
    if (!GameManager::IsMainRace()) return;
    ShowEventIcon();
    Write(remainingTimeText, "Unlock", kLockFontSize);
    engine::SetShown(loadingText, true);
    Write(loadingText, "lvl. " + std::to_string(kUnlockLevel), kLockFontSize);
}

void EventGameManager::ShowEventIcon() {
    if (eventIcon) eventIcon->SetActive(true);
}

void EventGameManager::HideEventIcon() {
    if (eventIcon) eventIcon->SetActive(false);
}

// Tests the gate before sleeping, so an open gate costs no delay; with no claimed instance it
// keeps polling every 1.5 seconds.
engine::Routine EventGameManager::ShowEventIconAndTimer() {
    while (!(ins && ins->canStartDownloadEventAssets)) co_await engine::WaitForSeconds(kGateStepSeconds);
    engine::SetShown(loadingText, false);
    if (remainingTimeText) remainingTimeText->fontSize = kCountdownFontSize;
    // The flag is cleared before the tutorial routine starts, because that routine ends by
    // starting this one again. Left set, it would lead back into this branch each time and the
    // icon would not appear.
    if (newEventId) {
        newEventId = false;
        if (TutorialManager::ins) TutorialManager::ins->ResetEventTutorialPlayerPrefs();
        StartCoroutine(ShowEventIconAfterTutorial());
        co_return;
    }
    if (ServerApi::ins && ServerApi::ins->eventIsActive) {
        ShowEventIcon();
        // The bundle chain and the tutorial routine can both lead here, so isTimeRunning keeps a
        // second countdown from starting. Passing true makes the first tick run without the
        // one-second wait.
        if (!isTimeRunning) {
            isTimeRunning = true;
            StartCoroutine(EventTimer(true));
        }
    }
}

engine::Routine EventGameManager::ShowEventIconAfterTutorial() {
    TutorialManager* tutorial = TutorialManager::ins;
    const std::array<int, 2> steps =
        tutorial ? tutorial->GetStartEndTutorialId() : std::array<int, 2>{-1, -1};
    // Looks the tutorial manager up again at each poll, since it can disappear during the wait,
    // which then counts as no tutorial running. The step range is read once and is inclusive: with
    // {3, 5}, steps 3 to 5 hold the popup back and step 6 lets it open.
    auto tutorialRuns = [&steps] {
        const TutorialManager* now = TutorialManager::ins;
        if (!now) return false;
        const int step = now->GetCurrentTutorialId();
        return step >= steps[0] && step <= steps[1];
    };
    while (tutorialRuns()) co_await engine::WaitForSeconds(kNewEventPollSeconds);
    if (HudEvenetHandler* hub = HudEvenetHandler::ins) {
        hub->OpenUnlockTourItemPage();
        if (hub->unlockTourItemWindow)
            if (auto* popup = hub->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>())
                popup->SetEventGui();
    }
    StartCoroutine(ShowEventIconAndTimer());
}

// Leaves unixSeconds untouched when it returns false, so callers must test the result before using
// it.
bool EventGameManager::Expiry(double& unixSeconds) const {
    if (eventInfoReceived) {
        unixSeconds = expiredTime;
        return true;
    }
    const std::optional<double> stored =
        Decimal(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1"));
    // The "-1" that marks no event parses as a valid number, so it needs this test of its own.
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
        // With no end time known the remaining time becomes zero, so the countdown ends the event
        // on this tick.
        remainingTime = Expiry(end) ? TimeLeft(end) : TimeManager::TimeElement{};
        if (!AnyTime(remainingTime)) {
            // Cleared before the event is ended, so that a later event can start a new countdown.
            isTimeRunning = false;
            TimeRunningOutEvent(GameManager::enumRaceType);
            co_return;
        }
        // The labels are touched only while the icon is visible in the main scene, but
        // remainingTime is refreshed on each tick in both scenes.
        if (GameManager::IsMainRace() && eventIcon && eventIcon->activeSelf()) {
            if (remainingTimeText) remainingTimeText->fontSize = kCountdownFontSize;
            engine::SetShown(loadingText, false);
            if (remainingTimeText) remainingTimeText->text = CountdownText(remainingTime);
        }
    }
}

void EventGameManager::StartUploadLoop() {
    // One loop per event: later answers for the same event do not add loops.
    const std::string eventId = GetEventId();
    if (uploadLoopRunning_ && uploadLoopEventId_ == eventId) return;
    // Both fields are set before the routine starts, because it copies the id and compares that
    // copy with the field to learn whether it is still the current loop.
    uploadLoopEventId_ = eventId;
    uploadLoopRunning_ = true;
    StartCoroutine(UpdateDataEveryFewMinutes(updateEventDataTime));
}

// Uploads at once and then every `period` seconds, 30 by default, until the level falls below 7 or
// another event takes over the loop id.
engine::Routine EventGameManager::UpdateDataEveryFewMinutes(int period) {
    const std::string eventId = uploadLoopEventId_;
    while (LevelIndex() > kUnlockLevel - 1 && uploadLoopEventId_ == eventId) {
        ++uploadsStarted_;
        if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->UpdateEventData());
        co_await engine::WaitForSeconds(period);
    }
    // A replaced loop must not clear the flag of its successor. If the loop for event "5" sleeps
    // while "6" starts, it wakes to a different id, leaves its while loop and skips this line. A
    // loop that ended because of the level does clear it, so the next answer can start it again.
    if (uploadLoopEventId_ == eventId) uploadLoopRunning_ = false;
}

// The stored end time is erased first, in both scenes, so that a manager without an answer of its
// own finds no event to count down. Any race type but central means the event scene, which is left
// for the main one; the prize is looked up only in the main scene.
void EventGameManager::TimeRunningOutEvent(ENUM_raceType raceType) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventExpiredTime), "-1");
    if (raceType != ENUM_raceType::central) {
        if (GameManager::ins) GameManager::ins->ReturnToMain();
        return;
    }
    HideEventIcon();
    StartCoroutine(GetPlayerRewards());
}

void EventGameManager::DeleteEventPres() {
    // Relies on the enumerators running without gaps from 0 to kEventPrefsKeysCount - 1. The keys
    // are overwritten with "-1" rather than removed.
    for (int k = 0; k < kEventPrefsKeysCount; ++k)
        UplayerPrefs::SetString(ToString(static_cast<ENUM_eventPrefsKeys>(k)), "-1");
}

// ---- result and prize

namespace {
int StoredEventId(ENUM_eventPrefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), -1);
}

// A balance that was never loaded in this scene must not be saved over the stored one.
bool DiamondsLoaded() {
    return DiamondManager::ins && GameManager::ins &&
           GameManager::ins->loadedManagers().count("DiamondManager");
}
}  // namespace

// Compares the last settled event with the current one. With neither key stored both reads give -1
// and are equal, so a player without a current event counts as settled and GetPlayerRewards ends
// at once.
bool EventGameManager::EventRewarded() {
    return StoredEventId(ENUM_eventPrefsKeys::LastEventId) ==
           StoredEventId(ENUM_eventPrefsKeys::CurrentEventId);
}

// The assigned controller comes first, and the shared instance stands in when that reference is
// empty.
NakamaOnline::NakamaController* EventGameManager::Server() const {
    if (NakamaOnline::NakamaController* server = nakamaServer.get()) return server;
    return NakamaOnline::NakamaController::ins;
}

void EventGameManager::GetResultOfEvent() {
    StartCoroutine(GetPlayerRewards());
}

// Waits for the event description, checks that the event is over, waits for the board and then
// looks for the player's own record. Several of these routines may run at once, as
// GetResultOfEvent and the countdown both start one, so the paid mark is tested again after the
// waits.
engine::Routine EventGameManager::GetPlayerRewards() {
    if (EventRewarded()) co_return;
    while (!eventInfoReceived) co_await engine::WaitForSeconds(kDescriptionPollSeconds);
    // On the countdown's clock: a device clock behind network time would otherwise find the
    // event running on after the countdown has ended it.
    if (AnyTime(TimeLeft(expiredTime))) {
        LogManager::Error("event not finished yet");
        co_return;
    }
    // A second result routine joins a lookup already under way instead of starting another; both
    // wait on the shared flags.
    if (!gotResult && !rankLookupRunning_) StartCoroutine(ShowRanks());
    // The lookup ends after its attempts; waiting on after that would wait forever.
    auto lookingUp = [this] { return !gotResult && rankLookupRunning_; };
    while (lookingUp()) co_await engine::NextFrame();
    if (!gotResult) {
        resultNote_ = "the event board could not be read";
        co_return;
    }
    co_await engine::WaitForSeconds(kResultWaitSeconds);
    // Another result routine may have settled the event meanwhile.
    if (EventRewarded()) co_return;
    const int eventId = StoredEventId(ENUM_eventPrefsKeys::CurrentEventId);
    std::string ownerId = UplayerPrefs::GetString("ownerid", "-1");
    // The leaderboard screens store the owner id; a player who never opened them is still known
    // to the connected game server.
    if (ownerId == "-1")
        if (NakamaOnline::NakamaController* server = Server(); server && server->_connection->Account())
            ownerId = server->_connection->Account()->userId;
    const std::vector<int32_t> prizes = ServerApi::ins ? ServerApi::ins->PrizeList : std::vector<int32_t>{};
    for (const platform::GameServerRecord& record : result.records) {
        if (record.ownerId != ownerId) continue;
        const std::optional<double> rank = Decimal(record.rank);
        // Places count from 1 and prizes from 0. With prizes {50, 30, 20}, rank "2" pays prizes[1]
        // = 30, while rank "4" lies past the list and breaks out to the settlement without a
        // prize. An unreadable rank becomes 0 and takes the same way.
        const int place = rank ? static_cast<int>(*rank) : 0;
        if (place < 1 || place > static_cast<int>(prizes.size())) break;
        reward = prizes[static_cast<size_t>(place - 1)];
        // Remembers which event the prize belongs to, so that ConfirmButton can refuse it if the
        // current event has changed by then. The event is not marked as settled here, so a prize
        // that was shown but not confirmed is found again by a later result routine.
        rewardEventId_ = eventId;
        HudEvenetHandler* hub = HudEvenetHandler::ins;
        engine::GameObject* window = hub ? hub->eventRewardWindow.get() : nullptr;
        if (auto* gui = window ? window->GetComponent<EventRewardedGuiController>() : nullptr)
            gui->SetPlayerRewardInfo(place, reward);
        resultNote_ = "place " + std::to_string(place);
        if (hub) hub->OpenEventRewardWindow();
        co_return;
    }
    // No place with a prize: nothing to pay, and nothing to look up again for this event.
    resultNote_ = "no prize";
    SettleEvent(eventId);
}

engine::Routine EventGameManager::ShowRanks() {
    // Must be set before the first suspension, because GetPlayerRewards tests it right after
    // starting this routine and would otherwise give up at once.
    rankLookupRunning_ = true;
    for (;;) {
        // Five failures leave the counter at 5, which is not above the limit, so a sixth attempt
        // runs; its failure makes 6 and ends the lookup. The reset gives a later lookup its full
        // number of attempts.
        if (tryShowRanks > kMostFailedLookups) {
            tryShowRanks = 0;
            break;
        }
        NakamaOnline::NakamaController* server = Server();
        if (server) co_await server->ConnectDevice();
        // Fetched again because the controller may have gone while the connection was awaited.
        server = Server();
        if (!server || !NakamaOnline::NakamaController::nakaConnected) {
            ++tryShowRanks;
            continue;
        }
        std::optional<platform::GameServerRecordList> list;
        co_await server->ListLeaderboardRecordsAsync(kResultListLimit, true, &list);
        // No list at all is a failed attempt. A list without records counts as a result, and the
        // player then has no prize.
        if (!list) {
            ++tryShowRanks;
            continue;
        }
        result = *list;
        gotResult = true;
        tryShowRanks = 0;
        break;
    }
    rankLookupRunning_ = false;
}

void EventGameManager::SettleEvent(int eventId) {
    // An id of -1 is not written, as it stands for no current event.
    if (eventId != -1) UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::LastEventId), eventId);
}

void EventGameManager::ConfirmButton() {
    if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
    // Paid once: the prize and the mark of the paid event go into the store in one commit, and
    // a second tap or a second result routine finds the event marked.
    const bool due = reward > 0 && rewardEventId_ != -1 &&
                     rewardEventId_ == StoredEventId(ENUM_eventPrefsKeys::CurrentEventId) && !EventRewarded();
    // The amount must be positive and belong to the current, still unsettled event. If the diamond
    // balance is not loaded, nothing is paid and the event stays unmarked, so a later result
    // routine can offer the prize again.
    if (due && DiamondsLoaded()) {
        // The batch lasts until the closing brace, so the balance and the paid mark must both be
        // written inside this block to be stored together.
        engine::PrefsBatch batch;
        DiamondManager::Add(reward);
        DiamondManager::ins->SaveDiamondQuantity();
        SettleEvent(rewardEventId_);
        resultNote_ = "paid " + std::to_string(reward);
    }
    // Forgotten whether or not it was paid, so another tap on the same window finds nothing due.
    rewardEventId_ = -1;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseEventRewardWindow();
}

nlohmann::json EventGameManager::DumpState() const {
    double end = 0;
    const bool hasEnd = Expiry(end);
    // eventEnd is null when no end is known; otherwise the seconds are scaled to microseconds for
    // the ISO date. The loading label is reported as empty while it is hidden, even if it still
    // holds text.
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
            {"uploadLoopRunning", uploadLoopRunning_},
            {"LastEventId", StoredEventId(ENUM_eventPrefsKeys::LastEventId)},
            {"CurrentEventId", StoredEventId(ENUM_eventPrefsKeys::CurrentEventId)},
            {"gotResult", gotResult},
            {"resultRecords", result.records.size()},
            {"tryShowRanks", tryShowRanks},
            {"reward", reward},
            {"result", resultNote_}};
}
