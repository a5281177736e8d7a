#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The rate prompt: the rate button opens the game's own store page; the first return from there,
// or closing the prompt after rating, pays 20 diamonds once. The window hub reads the flag to
// decide when to ask.
class RateUsManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kRewardDiamonds = 20;
    static constexpr double kRewardWaitSeconds = 0.2;
    static inline RateUsManager* ins = nullptr;

    // 0 never rated, 1 the store page was opened and the reward waits, 3 finished.
    int rateFlag = 0;
    // The rate button was pressed in this run and the return has not been handled yet.
    bool clickRateButton = false;

    int GetRateState() const { return rateFlag; }
    void RateUsButton();
    // Closes the prompt; after a rating, pays the reward.
    void CloseWindow();
    // Closes the prompt and never asks again, without a reward.
    void DontShowRateUs();

    std::string StateName() const override { return "RateUsManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  public:
    void OnApplicationPause(bool paused) override;

  private:
    void Finish();
    engine::Routine Reward();
    int rewardsPaid_ = 0;
};
