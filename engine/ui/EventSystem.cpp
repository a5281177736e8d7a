/*
 * Turns pointer events into handler calls: a raycast finds the topmost graphic, hover is brought
 * up to date, and the phase then leads to a press, a move or a release. What a press finds is kept
 * in a state per pointer id, so later moves and releases reach the same objects wherever the
 * pointer has gone. Handlers run in the middle of this and may disable the system or simulate a
 * click, so routing is wrapped in Routed, which puts off clearing the states until the outermost
 * call ends.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// Counts down: the first simulated tap gets -1000, the next -1001.
int nextSimulatedPointer = -1000;

// Kept in the order of enabling. The front one is current, and when it is disabled the next takes
// over.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The nearest object, from a upwards, that is b or holds b; null when the two share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* o = a; o; o = o->parent())
        if (b == o || b->IsChildOf(o)) return o;
    return nullptr;
}

// Walks the draw order backwards, so hits come out topmost first. It does not update the canvases,
// which lets OnInput do that once for all the frame's events.
std::vector<RaycastResult> RaycastNow(Vector2 screen) {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> graphics = Canvas::GraphicsInDrawOrder();
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
        Graphic* g = graphics[static_cast<size_t>(i)];
        if (!g->raycastTarget || !CanvasGroup::Resolve(g->gameObject()).blocksRaycasts) continue;
        if (!g->ContainsScreenPoint(screen)) continue;
        hits.push_back({&g->gameObject(), g, g->canvas(), i});
    }
    return hits;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width) &&
           p.y <= static_cast<float>(Screen::height);
}

// One enabled Selectable that refuses is enough for false; a handler without a Selectable counts
// as interactable.
bool Interactable(GameObject& handler) {
    for (Selectable* s : handler.GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && !s->IsInteractable()) return false;
    return true;
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& all = EnabledSystems();
    return all.empty() ? nullptr : all.front();
}

void EventSystem::OnEnable() {
    auto& all = EnabledSystems();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    Runtime::Get().AddSystem(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    if (Runtime* rt = Runtime::Current()) rt->RemoveSystem(this);
    // While routing, callers up the stack still hold a reference to a PointerState in the map, so
    // Routed clears it later.
    if (routing_)
        clearPending_ = true;
    else
        pointers_.clear();
}

std::vector<RaycastResult> EventSystem::Raycast(Vector2 screenPosition) {
    Canvas::UpdateAll();
    return RaycastNow(screenPosition);
}

void EventSystem::OnInput() {
    if (current() != this) return;
    auto& events = Input::frameEvents();
    if (events.empty()) return;
    Canvas::UpdateAll();
    // Events are passed by reference, so the overUi mark set in Route stays on the frame's list
    // for those who read it afterwards.
    for (size_t i = 0; i < events.size(); ++i) ProcessPointer(events[i]);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Stored before the handlers run, so they already see the new selection, and selecting the
    // same object again from one of them returns at once.
    selected_ = object;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// The delta is measured from the position of this pointer's previous event, so it must be taken
// before the position is overwritten.
PointerEventData& EventSystem::Prepare(PointerState& state, Vector2 position, GameObject* hit) {
    PointerEventData& d = state.data;
    d.delta = position - d.position;
    d.position = position;
    d.pointerCurrentRaycast = hit;
    d.pointerPress = state.press.get();
    d.pointerDrag = state.drag.get();
    return d;
}

template <class F>
void EventSystem::Routed(F&& route) {
    // Only the outermost call resets the flag and clears. When a handler simulates a click, the
    // inner call leaves both to the outer one, whose state is still in use.
    bool outer = !routing_;
    routing_ = true;
    route();
    if (!outer) return;
    routing_ = false;
    if (clearPending_) {
        clearPending_ = false;
        pointers_.clear();
    }
}

void EventSystem::ProcessPointer(PointerEvent& event) {
    Routed([&] { Route(event); });
}

void EventSystem::Route(PointerEvent& event) {
    std::vector<RaycastResult> hits = RaycastNow(event.screenPosition);
    event.overUi = !hits.empty();
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    // Looked up before operator[] creates the entry. A new pointer takes the event's position as
    // its previous one, so its first delta is zero instead of a jump from the origin.
    bool fresh = pointers_.find(event.pointerId) == pointers_.end();
    // A std::map reference survives the insertion and removal of other keys, which a click
    // simulated by a handler does.
    PointerState& state = pointers_[event.pointerId];
    state.data.pointerId = event.pointerId;
    if (fresh) state.data.position = event.screenPosition;
    Prepare(state, event.screenPosition, hit);
    UpdateHover(state, hit);
    switch (event.phase) {
        case PointerPhase::Down:
            // A second down without an up ends the earlier press first. The null hit has no click
            // handler, so this release cannot click.
            if (state.pressed) Release(state, nullptr);
            Press(state, hit);
            break;
        case PointerPhase::Move:
            if (state.pressed) Move(state);
            break;
        case PointerPhase::Up:
            if (state.pressed) Release(state, hit);
            break;
    }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* hit) {
    GameObject* old = state.hover.get();
    if (old == hit) return;
    // Objects from the common ancestor upwards stay hovered and hear nothing. Going from an icon
    // in row A to row B of one list, the icon and row A get an exit, row B an enter, and the list
    // neither.
    GameObject* common = old && hit ? CommonRoot(old, hit) : nullptr;
    PointerEventData& d = state.data;
    for (GameObject* o = old; o && o != common; o = o->parent())
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (GameObject* o = hit; o && o != common; o = o->parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(o,
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    state.hover = hit;
}

void EventSystem::Press(PointerState& state, GameObject* hit) {
    PointerEventData& d = state.data;
    state.pressed = true;
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    // Pressing where nothing handles selection passes null and so clears the selection.
    SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no pointer-down handler the click handler is remembered instead, so that Release can
    // compare it with the one under the pointer.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    state.press = press;
    state.drag = drag;
    d.pointerPress = press;
    d.pointerDrag = drag;
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& state) {
    PointerEventData& d = state.data;
    GameObject* drag = state.drag.get();
    if (!drag) return;
    // Distance is taken from the press point, not the last event: with a threshold of 10, slow
    // steps to 4 and 8 pixels start nothing and the step to 12 does. That same event then also
    // delivers the first OnDrag.
    if (!d.dragging && Vector2::Distance(d.pressPosition, d.position) >= dragThreshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;
        // The pressed object gets its up now and is forgotten, so Release will not send it a
        // second one. If it is also the drag object, it keeps the press until release.
        if (GameObject* press = state.press.get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            state.press = nullptr;
            d.pointerPress = nullptr;
        }
    }
    if (d.dragging) ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state, GameObject* hit) {
    PointerEventData& d = state.data;
    GameObject* press = state.press.get();
    // Order is up, click, end of drag. The state is reset only after them, since the handlers read
    // it through the event data.
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (press && d.eligibleForClick && press == ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit))
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(state.drag.get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    state.pressed = false;
    state.press = nullptr;
    state.drag = nullptr;
    d.pointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

ClickResult EventSystem::SimulateClick(GameObject* target) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) return ClickResult::Inactive;
    EventSystem* es = current();
    if (!es) return ClickResult::NoEventSystem;
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    if (!handler) return ClickResult::NoHandler;
    Canvas::UpdateAll();
    auto* rt = target->GetComponent<RectTransform>();
    if (!rt) return ClickResult::NotHit;
    Vector2 at = rt->screenRect().center();
    std::vector<RaycastResult> hits = OnScreen(at) ? RaycastNow(at) : std::vector<RaycastResult>{};
    if (hits.empty()) return ClickResult::NotHit;
    // Handlers are compared, not objects: a label drawn over its own button leads up to the same
    // handler and does not block the tap.
    if (ExecuteEvents::GetEventHandler<IPointerClickHandler>(hits.front().gameObject) != handler)
        return ClickResult::Blocked;
    // Asked before the tap, because the click may change the handler. The events are sent either
    // way; only the result differs.
    bool interactable = Interactable(*handler);
    // Each tap has a pointer of its own, so a tap made from a handler of another leaves it alone.
    int pointerId = nextSimulatedPointer--;
    PointerEvent down{PointerPhase::Down, at, pointerId};
    PointerEvent up{PointerPhase::Up, at, pointerId};
    Input::NoteSimulatedPress();
    es->Routed([&] {
        es->Route(down);
        es->Route(up);
        // A tap leaves nothing hovered, as a finger lifted from the screen.
        if (auto it = es->pointers_.find(pointerId); it != es->pointers_.end())
            es->UpdateHover(it->second, nullptr);
    });
    // Done after Routed, which uses the entry until it returns; erasing an id that is already gone
    // does nothing.
    es->pointers_.erase(pointerId);
    return interactable ? ClickResult::Clicked : ClickResult::NotInteractable;
}

}  // namespace engine
