#pragma once

#include <optional>
#include <string>

#include "backend/EventModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"
#include "foundations/TimeManager.h"
#include "platform/GameServer.h"
#include "session/ENUM_raceType.h"

namespace NakamaOnline {
class NakamaController;
}

// The event race in both scenes: turns the event description into the stored event, gates the
// unlock at level 7, starts the bundle chain, shows the icon with its countdown or its lock and
// ends the event when its time is up. After the end it looks the player up among the top ten of
// the event board and pays the prize of that place once.
class EventGameManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kUnlockLevel = 7;
    static constexpr double kGateStepSeconds = 1.5;
    static constexpr int kLiveSeconds = 15;
    static constexpr int kCountdownFontSize = 66;
    static constexpr int kLockFontSize = 75;
    static constexpr double kNewEventPollSeconds = 1;
    static constexpr double kDescriptionPollSeconds = 2;
    static constexpr double kResultWaitSeconds = 7;
    static constexpr int kResultListLimit = 10;
    static constexpr int kMostFailedLookups = 5;
    static inline EventGameManager* ins = nullptr;
    // Time left until the end, shared by every instance.
    static inline TimeManager::TimeElement remainingTime;

    engine::Ref<engine::GameObject> eventIcon;
    engine::Ref<engine::Text> remainingTimeText;
    engine::Ref<engine::Text> loadingText;
    std::string id;
    std::string eventName;
    EventModel eventData;
    engine::SystemTime eventEndTime{};
    double expiredTime = 0;
    bool eventInfoReceived = false;
    bool newEventId = false;
    bool canStartDownloadEventAssets = false;
    bool state = false;
    bool isTimeRunning = false;
    int updateEventDataTime = 30;

    engine::Ref<NakamaOnline::NakamaController> nakamaServer;
    platform::GameServerRecordList result;
    bool gotResult = false;
    int tryShowRanks = 0;
    int reward = 0;

    // The current event's id, "-1" when there is none.
    static std::string GetEventId();
    // "01 : 05 : 09".
    static std::string CountdownText(const TimeManager::TimeElement& time);

    // Runs the event check unless this instance has started the download.
    engine::Routine CheckingEveryFewMinutes();
    void CheckExistEvent();
    // The answer handler of the check.
    void HandleEventState(const EventModel& model);
    void CheckOfflineExistEvent();
    void CheckLevelAndStartLoadingEvent(bool fromOffline);
    void ActivateDisabledEventIcon();
    void ShowEventIcon();
    void HideEventIcon();
    void TimeRunningOutEvent(ENUM_raceType raceType);
    static void DeleteEventPres();
    engine::Routine ShowEventIconAndTimer();
    // Opens the "NEW EVENT" popup once no tutorial step of the player's level runs.
    engine::Routine ShowEventIconAfterTutorial();
    engine::Routine EventTimer(bool firstTime);
    engine::Routine UpdateDataEveryFewMinutes(int period);
    void SetState(bool on) { state = on; }
    void GetResultOfEvent();
    // Reads the ended event's board and fills the reward window with the player's place and prize.
    engine::Routine GetPlayerRewards();
    // Reads the top of the event board into `result`; gives up after six failed attempts.
    engine::Routine ShowRanks();
    // The reward window's button: pays the prize once and closes the window.
    void ConfirmButton();
    // The ended event's prize has been paid or settled as none.
    static bool EventRewarded();

    std::string StateName() const override { return "EventGameManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The end in Unix seconds: this instance's answer, else the stored one; none without either.
    bool Expiry(double& unixSeconds) const;
    void StartUploadLoop();

    int ticks_ = 0;
    int uploadsStarted_ = 0;
    std::string uploadLoopEventId_;
    bool uploadLoopRunning_ = false;
    bool rankLookupRunning_ = false;
    // The event whose prize the reward window shows; -1: none.
    int rewardEventId_ = -1;
    std::string resultNote_;

    NakamaOnline::NakamaController* Server() const;
    void SettleEvent(int eventId);
};
