#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

// "LOADING" with one to three dots and none again, a step every 0.2 s while enabled.
class LoadingText : public engine::Component {
  public:
    static constexpr double kStepSeconds = 0.2;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Cycle();

    engine::RoutineHandle _cycle;
};
