#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// The wide page test (full, half and tutorial pages and the speed-x2 animation) and the safety
// loop that reopens world input when a close left it shut with nothing up.
class TouchController : public engine::Component {
  public:
    static constexpr double kCheckSeconds = 2;

    static inline TouchController* ins = nullptr;

    engine::Ref<engine::GameObject> halfWindows;
    engine::Ref<engine::GameObject> completeWindows;
    engine::Ref<engine::GameObject> tutorialCanvas;
    // The tour's pointing hand; alone on the tutorial layer it does not count as a page.
    engine::Ref<engine::GameObject> handObject;
    engine::Ref<engine::GameObject> speed2XAnimation;

    // Any failure during the walk answers true, so the gate is reopened rather than left shut.
    // Without a controller in the scene the hub's narrower test answers.
    static bool AllPagesDeactive();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool PagesDeactive() const;
    engine::Routine CheckTouchActivation();
};
