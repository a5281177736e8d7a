#pragma once

#include "engine/core/Component.h"

// The rate prompt. So far its state, which the window hub reads to decide when to ask, and the
// decline; the store page and its reward are not built yet.
class RateUsManager : public engine::Component {
  public:
    static inline RateUsManager* ins = nullptr;

    // 0 never rated, 1 the store page was opened and the reward waits, 3 finished.
    int rateFlag = 0;

    int GetRateState() const { return rateFlag; }
    // Closes the prompt and never asks again.
    void DontShowRateUs();
    void CloseWindow();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
