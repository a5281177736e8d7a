/*
 * Turns scripted taps and drags into pointer events spread over the coming frames. The object and
 * its screen points are resolved when the gesture is asked for, so later movement of the object or
 * camera is not followed. Plan appends the events to one shared schedule, and QueueDue passes them
 * to Input when their frame is next.
 */
#include "engine/world/WorldGestures.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "engine/world/Renderer.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
struct Batch {
    int64_t frame;
    PointerEvent event;
};
// Frames rise strictly from front to back, since Plan only appends from NextFreeFrame() on.
// QueueDue relies on this when it stops at the first event not yet due.
std::deque<Batch> schedule;
StaticReset reset([] { WorldGestures::Reset(); });

// In frame 10 an empty schedule gives 11; one whose last event is at 14 gives 15.
int64_t NextFreeFrame() {
    int64_t next = Time::frameCount + 1;
    return schedule.empty() ? next : std::max(next, schedule.back().frame + 1);
}

GameObject* FindTarget(std::string_view path) {
    GameObject* object = GameObject::Find(path);
    if (!object) Debug::LogWarning("Gesture: no active object at '" + std::string(path) + "'");
    return object;
}

Camera* RequireCamera() {
    Camera* camera = Camera::main();
    if (!camera) Debug::LogWarning("Gesture: there is no main camera");
    return camera;
}

Vector2 ToScreen(const Camera& camera, Vector3 world) {
    return camera.WorldToScreenPoint(world).xy();
}

// With moveFrames 2 and 11 as the free frame: Down at 11, Move halfway at 12, Move at the target
// at 13, Up at 14. With 0 the loop is skipped, so nothing is divided by zero.
void Plan(Vector2 from, Vector2 to, int moveFrames) {
    int64_t frame = NextFreeFrame();
    schedule.push_back({frame++, {PointerPhase::Down, from}});
    for (int i = 1; i <= moveFrames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        schedule.push_back({frame++, {PointerPhase::Move, from + (to - from) * t}});
    }
    schedule.push_back({frame, {PointerPhase::Up, to}});
    WorldSystems::EnsureInstalled();
    // A press due in the next frame is handed over now instead of waiting for the end-of-frame
    // call.
    WorldGestures::QueueDue();
}
}  // namespace

void WorldGestures::Reset() {
    schedule.clear();
}

bool WorldGestures::busy() {
    return !schedule.empty();
}

Vector3 WorldGestures::AimPoint(const GameObject& object) {
    Vector3 position = object.transform().position();
    Rect area{};
    if (auto* collider = object.GetComponent<Collider2D>()) {
        area = collider->bounds();
    } else if (auto* renderer = object.GetComponent<Renderer>()) {
        area = renderer->bounds();
    } else {
        return position;
    }
    // The rectangle has no depth, so the object's own z is kept for the projection to the screen.
    return {area.center().x, area.center().y, position.z};
}

bool WorldGestures::Tap(std::string_view path) {
    GameObject* object = FindTarget(path);
    // The camera is looked up only once the object is found, so a failed call logs one warning.
    Camera* camera = object ? RequireCamera() : nullptr;
    if (!camera) return false;
    Vector2 at = ToScreen(*camera, AimPoint(*object));
    Plan(at, at, 0);
    return true;
}

bool WorldGestures::Drag(std::string_view path, Vector3 worldTarget, int moveFrames) {
    GameObject* object = FindTarget(path);
    Camera* camera = object ? RequireCamera() : nullptr;
    if (!camera) return false;
    // Even a count of zero or less gives one Move, so the pointer reaches the target before its
    // release.
    Plan(ToScreen(*camera, AimPoint(*object)), ToScreen(*camera, worldTarget), std::max(1, moveFrames));
    return true;
}

void WorldGestures::DragOnScreen(Vector2 from, Vector2 to, int moveFrames) {
    Plan(from, to, std::max(1, moveFrames));
}

bool WorldGestures::DragTo(std::string_view path, std::string_view targetPath, int moveFrames) {
    GameObject* target = FindTarget(targetPath);
    return target && Drag(path, AimPoint(*target), moveFrames);
}

void WorldGestures::QueueDue() {
    int64_t next = Time::frameCount + 1;
    while (!schedule.empty() && schedule.front().frame <= next) {
        Input::QueuePointer(schedule.front().event);
        schedule.pop_front();
    }
}

}  // namespace engine
