#pragma once

#include "engine/core/GameObject.h"

namespace scenekit {

// A manager on an object of its own: a duplicate single instance then removes only itself.
template <class T>
T* Own(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent)->AddComponent<T>();
}

}  // namespace scenekit
