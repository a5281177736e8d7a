#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree. Nested groups combine: alpha multiplies, interactable and
// blocksRaycasts hold only when every group says so; a group with ignoreParentGroups stops
// the combination at itself.
class CanvasGroup final : public Component {
  public:
    CanvasGroup();
    ~CanvasGroup() override;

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
    // Changes when a group's values or the tree of layout nodes may have changed, so what
    // Resolve gives for any object stays the same while it does. Group values are compared
    // once a frame: a change shows from the first call in the next frame, or in this one
    // when it comes before the first call.
    static uint64_t StateVersion();

  private:
    struct Values {
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
        bool operator==(const Values&) const = default;
    };
    Values values() const { return {alpha, interactable, blocksRaycasts, ignoreParentGroups}; }
    Values seen_{};
};

}  // namespace engine
