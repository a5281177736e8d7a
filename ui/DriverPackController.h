#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The guide's speech panel: its close hides it and, after a tutorial text, moves the tutorial on;
// after a feature's first-open explanation the tutorial stays where it is.
class DriverPackController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> driverPack;
    engine::Ref<engine::GameObject> justinBox;

    // The end of the panel's exit.
    void CloseEvent();
    // Moves the tutorial on without looking at what the panel showed.
    void CloseJustinStop();
};
