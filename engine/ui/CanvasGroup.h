#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A canvas-group setting; giving it another value counts as a change of the groups' state.
template <class T>
class CanvasGroupValue {
  public:
    CanvasGroupValue(T value) : value_(value) {}
    CanvasGroupValue(const CanvasGroupValue&) = default;
    CanvasGroupValue& operator=(const CanvasGroupValue& other) { return *this = other.value_; }
    CanvasGroupValue& operator=(T value);
    operator T() const { return value_; }

  private:
    T value_;
};

// Fades and gates a whole subtree. Nested groups combine: alpha multiplies, interactable and
// blocksRaycasts hold only when every group says so; a group with ignoreParentGroups stops
// the combination at itself.
class CanvasGroup final : public Component {
  public:
    CanvasGroup();
    ~CanvasGroup() override;

    CanvasGroupValue<float> alpha = 1;
    CanvasGroupValue<bool> interactable = true;
    CanvasGroupValue<bool> blocksRaycasts = true;
    CanvasGroupValue<bool> ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the active groups on the object and above it.
    static State Resolve(const GameObject& object);
    // Changes when a group's values, the groups or the tree of layout nodes may have changed, so
    // what Resolve gives for any object stays the same while it does. A change shows at once.
    static uint64_t StateVersion();
    // Called by the settings when they change.
    static void NoteChange();
};

template <class T>
CanvasGroupValue<T>& CanvasGroupValue<T>::operator=(T value) {
    // Compared by bits, so a NaN alpha set again counts as the same.
    if (std::memcmp(&value_, &value, sizeof(T)) != 0) {
        value_ = value;
        CanvasGroup::NoteChange();
    }
    return *this;
}

}  // namespace engine
