#pragma once

#include "engine/core/Component.h"

// The hooks of an ad-mediation test panel; none does anything.
class SpeedController : public engine::Component {
  public:
    void ShowMediationTestSuite() {}
    void HandleMediationTestSuiteDismissed(const void* /*sender*/, const void* /*arguments*/) {}
    void TestMediationButton() {}
};
