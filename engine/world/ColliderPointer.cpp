/*
 * Turns the frame's pointer events into mouse calls on colliders. ProcessFrame picks the topmost
 * collider under each press or release, and the state remembers which pointer is down and what it
 * pressed. That collider gets its drag and up calls wherever the pointer goes, until the same
 * pointer lets go. Reset drops the press without sending an up.
 */
#include "engine/world/ColliderPointer.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Statics.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "engine/world/HandlerDispatch.h"
#include "engine/world/IMouseHandler.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Physics2D.h"
#include "engine/world/Renderer.h"
#include "engine/world/SortingLayer.h"

namespace engine {
namespace {
// held may be true with pressed null: a press on empty space still claims the pointer until its
// release.
struct State {
    bool held = false;
    int pointerId = 0;
    Ref<Collider2D> pressed;
};
State state;
StaticReset reset([] { ColliderPointer::Reset(); });

enum class MouseCall { Down, Drag, Up, UpAsButton };

const char* NameOf(MouseCall call) {
    switch (call) {
        case MouseCall::Down:
            return "OnMouseDown";
        case MouseCall::Drag:
            return "OnMouseDrag";
        case MouseCall::Up:
            return "OnMouseUp";
        case MouseCall::UpAsButton:
            return "OnMouseUpAsButton";
    }
    return "";
}

void Send(Collider2D& collider, MouseCall call) {
    SendToHandlers<IMouseHandler>(collider.gameObject(), NameOf(call), [call](IMouseHandler& h) {
        switch (call) {
            case MouseCall::Down:
                h.OnMouseDown();
                break;
            case MouseCall::Drag:
                h.OnMouseDrag();
                break;
            case MouseCall::Up:
                h.OnMouseUp();
                break;
            case MouseCall::UpAsButton:
                h.OnMouseUpAsButton();
                break;
        }
    });
}

// Larger draws later, so it is on top.
std::tuple<int, int> DrawRank(const Collider2D& c) {
    auto* r = c.gameObject().GetComponent<Renderer>();
    if (!r) return {SortingLayer::ValueOf("Default"), 0};
    return {SortingLayer::ValueOf(r->sortingLayerName), r->sortingOrder};
}

bool OnTop(const Collider2D* a, const Collider2D* b) {
    // Smaller z wins, being nearer to a camera that looks along +z: z 0 beats z 1 whatever the
    // sorting. Equal depths fall to the draw rank, then to the collider created later.
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    auto rankA = DrawRank(*a), rankB = DrawRank(*b);
    if (rankA != rankB) return rankA > rankB;
    return a->serial() > b->serial();
}

void Press(const PointerEvent& e, Collider2D* hit) {
    state.held = true;
    state.pointerId = e.pointerId;
    state.pressed = Ref<Collider2D>(hit);
    if (hit) Send(*hit, MouseCall::Down);
}

void Release(Collider2D* hit) {
    // The state is cleared before the handlers run, so pressed() already answers null inside them.
    // Pressing A and releasing over B gives A only OnMouseUp; releasing over A gives
    // OnMouseUpAsButton first, then OnMouseUp.
    state.held = false;
    Ref<Collider2D> pressed = state.pressed;
    state.pressed = {};
    if (pressed && pressed.get() == hit) Send(*pressed, MouseCall::UpAsButton);
    // The button handler may have destroyed it.
    if (pressed) Send(*pressed, MouseCall::Up);
}
}  // namespace

void ColliderPointer::Reset() {
    state = State{};
}

Collider2D* ColliderPointer::pressed() {
    return state.held ? state.pressed.get() : nullptr;
}

Collider2D* ColliderPointer::Pick(Vector2 worldPoint) {
    Collider2D* best = nullptr;
    for (Collider2D* c : Collider2D::All()) {
        if (!c->isActiveAndEnabled() || c->gameObject().layer() == LayerMask::kIgnoreRaycast) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        if (!c->OverlapPoint(worldPoint)) continue;
        if (!best || OnTop(c, best)) best = c;
    }
    return best;
}

void ColliderPointer::ProcessFrame() {
    Camera* camera = Camera::main();
    bool pressedOrReleased = false;
    // Handlers may queue input; walk a copy of this frame's events.
    std::vector<PointerEvent> events = Input::frameEvents();
    for (const PointerEvent& e : events) {
        // While one pointer is held, events of the others are ignored, so a second finger can
        // neither take over nor end the press.
        if (e.phase == PointerPhase::Move || (state.held && e.pointerId != state.pointerId)) continue;
        // With nothing held there is no press to end, as after a Reset.
        if (!state.held && e.phase == PointerPhase::Up) continue;
        Collider2D* hit =
            camera ? Pick(camera->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0}).xy())
                   : nullptr;
        pressedOrReleased = true;
        if (e.phase == PointerPhase::Down) {
            Press(e, hit);
        } else {
            Release(hit);
        }
    }
    // Drag goes out once a frame, from the frame after the press, even if the pointer rests; a
    // frame with a press or release sends none.
    if (state.held && !pressedOrReleased)
        if (Collider2D* pressed = state.pressed.get()) Send(*pressed, MouseCall::Drag);
}

}  // namespace engine
