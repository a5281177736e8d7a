#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

// So far only what the network-time fetch needs: the instance and the Unix-time helper.
class DailyRewardsManager : public engine::Component {
  public:
    static inline DailyRewardsManager* instance = nullptr;

    // Set by the session's late start when the start-up daily-reward opening does not apply.
    bool dailyStartupHandled = false;
    // Keeps the daily-reward badge off.
    bool dontTurnItOn = false;
    // Labels left in the booster-label series of the last daily reward.
    int sevethDayCount = 0;

    // Whole seconds from 1970-01-01 00:00 UTC to the calendar fields of `time` read as UTC;
    // the fraction of a second is dropped.
    int UnixTimestamp(engine::SystemTime time) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
