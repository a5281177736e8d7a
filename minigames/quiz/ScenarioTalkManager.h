#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A talk bubble filled and placed in one call.
class ScenarioTalkManager : public engine::Component {
  public:
    engine::Ref<engine::Text> ScenarioText;
    engine::Ref<engine::RectTransform> ScenarioPos;

    // The text as given (no localisation); the bubble's anchored position (x, y).
    void Initialize(const std::string& text, float x, float y);
};
