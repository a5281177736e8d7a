#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// Developer switches, set by the scene builder. Each scene brings its own copy and the newest
// one replaces the one before. The defaults are those of normal play.
class DevelopmentManager : public engine::Component, public engine::StateSource {
  public:
    static inline DevelopmentManager* ins = nullptr;

    bool RewardBoxTest = false;
    float RewardBoxRate = 0;
    float RewardBoxRateTest = 0;
    bool ActivateDailyReward = true;
    // Seconds from one daily-reward claim to the next.
    int DailyRewardClaimTime = 24 * 60 * 60;
    // Level index from which the daily rewards open; the daily-reward tour follows the first
    // UFO, which flies from level index 5.
    int DailyRewardStartLevel = 5;
    // Cleared by the session controller when the device clock was set back.
    bool TimeIsCorrect = true;
    // Seconds between two showroom sales.
    int CarSaleShowTime = 24 * 60 * 60;
    bool ServerApiTest = false;
    bool AdCheckTest = false;
    bool MediationTestSuite = false;
    bool EventGameTest = false;
    bool TutorialManagerTest = false;
    int TestTutorialStartLevel = 1;
    bool UfoManagerTest = false;
    bool IAPIosTest = false;

    std::string StateName() const override { return "DevelopmentManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
