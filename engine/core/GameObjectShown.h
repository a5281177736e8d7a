#pragma once

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// Shows or hides an object that may be missing (never set, or destroyed since): without one
// nothing happens. Showing what already shows changes nothing either.
inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    SetShown(object.get(), shown);
}

// A component's own object.
inline void SetShown(Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

template <std::derived_from<Component> T>
void SetShown(const Ref<T>& component, bool shown) {
    SetShown(static_cast<Component*>(component.get()), shown);
}

}  // namespace engine
