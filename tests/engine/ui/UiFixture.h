/*
 * Builds the scene that UI tests share: a screen of a chosen size, a root canvas with its scaler,
 * and an event system. Tests add elements under the root, queue pointer events and then run
 * frames, because queued events only take effect when the world advances.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace uitest {

// A test world with one screen-size canvas (reference 1080x1920) and an event system.
struct UiWorld {
    // Declared first so the world exists before the constructor creates objects in it. The
    // pointers below are plain references to those objects and own nothing.
    test::TestWorld world;
    engine::RectTransform* root = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::EventSystem* events = nullptr;

    explicit UiWorld(int width = 1080, int height = 1920) {
        // The resolution is set before the canvas is made, so the canvas starts out on the screen
        // size the test asked for.
        engine::Screen::SetResolution(width, height);
        root = Canvas("Canvas", 0, &canvas);
        scaler = root->gameObject().GetComponent<engine::CanvasScaler>();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // Inside this struct the bare name means this method, so the component type has to be written
    // engine::Canvas.
    engine::RectTransform* Canvas(const std::string& name, int sortingOrder, engine::Canvas** out = nullptr) {
        auto* rt = engine::RectTransform::Create(name);
        auto* c = rt->gameObject().AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        rt->gameObject().AddComponent<engine::CanvasScaler>();
        if (out) *out = c;
        return rt;
    }

    // An element placed by its bottom-left corner in the parent, in canvas units.
    static engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, engine::Rect r) {
        auto* rt = engine::RectTransform::Create(name, parent);
        // With both anchors on the parent's corner and the pivot at zero, the anchored position is
        // the element's own corner and the size delta is its full size.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return rt;
    }
    static engine::Image* ImageBox(const std::string& name, engine::GameObject* parent, engine::Rect r) {
        return Box(name, parent, r)->gameObject().AddComponent<engine::Image>();
    }

    void Pointer(engine::PointerPhase phase, engine::Vector2 at, int id = 0) {
        // Only queues the event; the caller must run a frame before looking for its effect.
        engine::Input::QueuePointer({phase, at, id});
    }
    // Press and release in one frame.
    void Tap(engine::Vector2 at) {
        Pointer(engine::PointerPhase::Down, at);
        Pointer(engine::PointerPhase::Up, at);
        world.Frames(1);
    }
    std::string TopHit(engine::Vector2 at) {
        auto hits = engine::EventSystem::Raycast(at);
        // The first hit is the topmost one, and an empty string means that nothing was hit.
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
};

}  // namespace uitest
