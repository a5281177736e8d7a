#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree. Nested groups combine: alpha multiplies, interactable and
// blocksRaycasts hold only when every group says so; a group with ignoreParentGroups stops
// the combination at itself.
class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the active groups on the object and above it.
    static State Resolve(const GameObject& object);
};

}  // namespace engine
