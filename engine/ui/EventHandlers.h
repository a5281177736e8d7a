#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a UI handler learns about the pointer that reached it. Positions in screen pixels,
// origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // The object under the pointer at this event, the one that took the press, and the one
    // receiving the drag.
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
};

// Components implement these to receive pointer events from the EventSystem. An event goes
// to the first object, from the hit object up through its parents, that has a handler.
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and release on the same handler, without a drag in between.
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent on press to the object that would receive a drag (a scroll view stops its motion).
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect() = 0;
};

}  // namespace engine
