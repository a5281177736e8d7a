#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// The time left of the x5 earning booster, on its main-screen icon: shown while the booster
// runs, in the speed button's form ("01:58", "2h 5m", "Unlimited"), hidden while it is idle.
class EarningBoosterTimerHud : public engine::Component {
  public:
    engine::Ref<engine::Text> timer;

  protected:
    void Update() override;

  private:
    std::optional<std::string> shown_;
};
