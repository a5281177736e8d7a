#pragma once

#include "engine/core/Component.h"

// The sign-in prompt: a plain sign-in, or the recovery of a copy kept under an e-mail address.
class AskForRecovery : public engine::Component {
  public:
    void OnContinueButtonClicked();
    void OnRecoverButtonClicked();
};
