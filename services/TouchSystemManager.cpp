/*
 * Turns the frame's pointer events into grabbing, moving and flinging objects. Each touch is
 * projected into the world, a ray looks for a collider there, and the object held for that finger
 * follows the point until the finger lifts.
 */
#include "services/TouchSystemManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics3D.h"

namespace {
engine::Ref<engine::GameObject>* Slot(std::array<engine::Ref<engine::GameObject>, 2>& slots, int fingerId) {
    return fingerId == 0 || fingerId == 1 ? &slots[static_cast<size_t>(fingerId)] : nullptr;
}
}  // namespace

void TouchSystemManager::Update() {
    const std::vector<engine::PointerEvent>& touches = engine::Input::frameEvents();
    // The cap also keeps the position passed to Handle within the two places of touchedObj.
    const size_t handled = std::min<size_t>(touches.size(), 2);
    for (size_t i = 0; i < handled; ++i) Handle(static_cast<int>(i), touches[i]);
}

void TouchSystemManager::Handle(int position, const engine::PointerEvent& touch) {
    engine::Ref<engine::GameObject>* slot = Slot(touchedObj, touch.pointerId);
    engine::Camera* camera = engine::Camera::main();
    if (!slot || !camera) return;
    const engine::Vector3 screen{touch.screenPosition.x, touch.screenPosition.y, 0};
    const engine::Vector3 p = camera->ScreenToWorldPoint(screen);
    engine::RaycastHit hit;
    // The ray runs along +z from the touched point. It is cast in every phase, but only a Down may
    // grab.
    if (engine::Physics3D::Raycast(p, {0, 0, 1}, kRayLength, hit) &&
        touch.phase == engine::PointerPhase::Down) {
        touchedObj[static_cast<size_t>(position)] = &hit.collider->gameObject();
        engine::Debug::Log("Obj Touched!!");
    }
    if (!*slot) return;
    (*slot)->transform().SetPosition({p.x, p.y, kDragDepth});
    engine::Debug::Log("Obj Dragged!!");
    if (touch.phase != engine::PointerPhase::Up) return;
    // Without a Rigidbody the object is simply let go at its last position.
    if (auto* body = (*slot)->GetComponent<engine::Rigidbody>()) body->AddForce({kReleaseForce, 0, 0});
    *slot = nullptr;
    engine::Debug::Log("Obj Released!!");
}
