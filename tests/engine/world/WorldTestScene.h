#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "support/TestWorld.h"

namespace worldtest {

// A camera at (0, 0, -10) showing 10 world units vertically on a 1000 x 2000 screen, so one
// world unit is 200 pixels and the world origin is the screen centre (500, 1000).
inline engine::Camera* MakeCamera(float orthographicSize = 5) {
    engine::Screen::SetResolution(1000, 2000);
    auto* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetLocalPosition({0, 0, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    return camera;
}

inline engine::Vector2 ScreenOf(engine::Vector2 world) {
    return engine::Camera::main()->WorldToScreenPoint(world).xy();
}

inline void Press(engine::Vector2 world) {
    engine::Input::QueuePointer({engine::PointerPhase::Down, ScreenOf(world)});
}
inline void MoveTo(engine::Vector2 world) {
    engine::Input::QueuePointer({engine::PointerPhase::Move, ScreenOf(world)});
}
inline void Release(engine::Vector2 world) {
    engine::Input::QueuePointer({engine::PointerPhase::Up, ScreenOf(world)});
}

// Lines like "down@3" with the frame each call came in.
struct CallLog {
    std::vector<std::string> lines;
    void Add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(engine::Time::frameCount));
    }
};

}  // namespace worldtest
