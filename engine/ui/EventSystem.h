#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // Position in the draw order; higher is drawn later, on top.
    int depth = 0;
};

enum class ClickResult { Clicked, Inactive, NoEventSystem, NoHandler, NotHit, Blocked, NotInteractable };

// Routes the frame's pointer events to the UI. Placed in a scene as a component; while
// enabled it is a System of the runtime and, at the input step of every frame, sends each
// event of Input::frameEvents() to the topmost raycast target under it and marks the event
// overUi when there is one.
//
// Routing: a press goes to the nearest pointer-down handler from the hit object upwards (or
// the click handler when there is none); a release goes back to that object, and is a click
// when the click handler under the pointer is the same one and no drag began. Moving the
// pressed pointer past dragThreshold starts a drag on the nearest drag handler of the
// pressed object, which cancels the click. Hover enter and exit follow the topmost target.
// Only the first enabled EventSystem routes input.
class EventSystem final : public Component, public System {
  public:
    float dragThreshold = 10;  // screen pixels

    static EventSystem* current();
    // Hits at a screen point, topmost first: active and enabled graphics marked raycastTarget
    // whose rectangle (inside any masks) holds the point, not under a canvas group that stops
    // raycasts. Alpha 0 still blocks.
    static std::vector<RaycastResult> Raycast(Vector2 screenPosition);
    // A tap at the centre of the object's rectangle, delivered as a real press and release
    // would be: it clicks only when the object's click handler is the one hit there.
    static ClickResult SimulateClick(GameObject* target);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    // Routes one event now, as the input step does.
    void ProcessPointer(PointerEvent& event);

    void OnInput() override;
    // Before the world's pointer input, so it can see which events the UI took.
    int order() const override { return -100; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> hover;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };

    template <class F>
    void Routed(F&& route);
    void Route(PointerEvent& event);
    PointerEventData& Prepare(PointerState& state, Vector2 position, GameObject* hit);
    void UpdateHover(PointerState& state, GameObject* hit);
    void Press(PointerState& state, GameObject* hit);
    void Move(PointerState& state);
    void Release(PointerState& state, GameObject* hit);

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    // A handler may disable the system while an event is being routed.
    bool routing_ = false;
    bool clearPending_ = false;
};

}  // namespace engine
