#pragma once

#include <cstdint>

#include "engine/core/Component.h"

// The game's clock units and the quit-time bookkeeping. So far the units the session and the
// shop read and the quit-time save; the offline-earnings load is still to come.
class TimeManager : public engine::Component {
  public:
    struct TimeElement {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    static inline TimeManager* ins = nullptr;

    int Today() const;
    // Whole seconds from 2010-01-01 UTC to the device's UTC now.
    static int CurrentTime_seconds();
    // Whole seconds of the device's UTC now counted from 0001-01-01.
    static int64_t CurrentUTCTimeSeconds();
    static int GetCurrentUnixTimestamp();
    // Hours (may pass 23), minutes and seconds left until the Unix time; zeros when it is not in
    // the future. Until network time is kept, counted on the device clock.
    static TimeElement TimeStampToTimeElement(double timeStamp);

    // The quit time and the income estimate under the keys of the current race.
    void SaveTimeInSecondWhenQuittingAndLatestCoinEstimation();
    // The absence and its offline earnings; not built yet.
    void LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(bool isPause);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
