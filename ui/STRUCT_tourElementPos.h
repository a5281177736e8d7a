#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// A HUD control that tutorial steps point at.
struct STRUCT_tourElementPos {
    engine::Ref<engine::RectTransform> pos;
    // The spotlight's size factor for this control; the spotlight is drawn at twice it.
    engine::Vector3 scale{1, 1, 1};
};
