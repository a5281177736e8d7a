/*
 * Turns mouse and trigger calls into one drag of a board item. A press records the grab offset,
 * each drag call moves the item, and the trigger methods keep the list of slots it overlaps.
 * Release then hands the item to the nearest slot through CheckMerging, or flies it home. The
 * item's collider doubles as the permission to drag, so switching it off in mid-drag ends the
 * drag. Release must run once per drag, which `_dragging` ensures.
 */
#include "minigames/rescue/Drag.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Tweens.h"
#include "engine/core/Input.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"

namespace {
bool Running() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}

// An extra-time popup over the board: a drag neither starts nor drops.
bool BoardHeld() {
    return Parking::Instance && Parking::Instance->BoardHeld();
}
}  // namespace

void Drag::Awake() {
    _mergeItem = gameObject().GetComponent<MergeItem>();
}

// Looks the item up again when the reference is empty, so it also works before Awake has run.
MergeItem* Drag::Item() {
    if (!_mergeItem) _mergeItem = gameObject().GetComponent<MergeItem>();
    return _mergeItem.get();
}

// The slot is two levels up: the item's parent is the holder, and the holder's parent carries the
// ParkingItem. Null when either level is missing.
ParkingItem* Drag::OwnSlot() const {
    engine::GameObject* holder = gameObject().parent();
    engine::GameObject* slot = holder ? holder->parent() : nullptr;
    return slot ? slot->GetComponent<ParkingItem>() : nullptr;
}

void Drag::OnMouseDown() {
    MergeItem* item = Item();
    if (!item || !item->CanDrag() || BoardHeld()) return;
    _camera = engine::Camera::main();
    if (!_camera) return;
    // The grab offset in screen units keeps the item from jumping to the pointer. Pressed at (110,
    // 205) with the item at (100, 200), it is (10, 5); a pointer later at (150, 205) puts the item
    // at (140, 200).
    _position = engine::Input::mousePosition() - _camera->WorldToScreenPoint(transform().position()).xy();
    // The trigger methods do not look at `_dragging`, so slots gathered outside a drag are dropped
    // here.
    _currentCollisions.clear();
    _lockOnForceRelease = false;
    _dragging = true;
    item->ChangeSortOrder(kDraggedOrder);
    if (Parking::Instance) Parking::Instance->CheckParkingItemsIndicator(*item);
}

void Drag::OnMouseDrag() {
    if (!enabled() || !_dragging) return;
    MergeItem* item = Item();
    if (!item) return;
    if (item->CanDrag() && !BoardHeld()) {
        _lockOnForceRelease = false;
        if (!_camera) return;
        const engine::Vector2 screen = engine::Input::mousePosition() - _position;
        engine::Vector3 world = _camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        transform().SetPosition({world.x, world.y, _zIndex});
        if (_checkForDarkSprite) Darken();
        return;
    }
    if (_lockOnForceRelease) return;
    // Dragging was switched off or the board held with the finger still down: the item is released
    // as if the finger had lifted. Release clears `_dragging`, so the drag and up calls that
    // follow do nothing.
    _lockOnForceRelease = true;
    Release();
}

// A drag already released when its dragging was switched off is over.
void Drag::OnMouseUp() {
    if (!_dragging || _lockOnForceRelease) return;
    Release();
}

void Drag::OnTriggerEnter2D(engine::Collider2D& other) {
    ParkingItem* slot = other.gameObject().GetComponent<ParkingItem>();
    if (!slot) return;
    // A slot is listed once, however often its enter call comes, so a single exit removes it.
    for (const auto& each : _currentCollisions)
        if (each.get() == slot) return;
    _currentCollisions.emplace_back(slot);
}

void Drag::OnTriggerExit2D(engine::Collider2D& other) {
    ParkingItem* slot = other.gameObject().GetComponent<ParkingItem>();
    if (!slot) return;
    // Entries whose slot no longer exists are swept out along with the one being left.
    std::erase_if(_currentCollisions,
                  [slot](const engine::Ref<ParkingItem>& each) { return !each || each.get() == slot; });
    if (_checkForDarkSprite)
        if (MergeItem* held = slot->Item()) held->DarkenSprite(false);
}

// Compares squared distances, which give the same order without a root. On a tie the slot entered
// first wins, and with no overlap the result is null.
ParkingItem* Drag::Nearest() const {
    ParkingItem* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const engine::Vector3 at = transform().position();
    for (const auto& slot : _currentCollisions) {
        if (!slot) continue;
        const engine::Vector3 d = slot->transform().position() - at;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            nearest = slot.get();
        }
    }
    return nearest;
}

void Drag::Darken() {
    // Lightens every overlapped slot's single item first, so that at most the nearest one is dark
    // once the nearest changes.
    for (const auto& slot : _currentCollisions)
        if (slot && slot->ParkedItemsCount() == 1)
            if (MergeItem* held = slot->Item()) held->DarkenSprite(false);
    ParkingItem* nearest = Nearest();
    if (!nearest || nearest == OwnSlot()) return;
    _darkenItem = nearest->Item();
    if (_darkenItem && nearest->ParkedItemsCount() == 1) _darkenItem->DarkenSprite(true);
}

void Drag::Release() {
    _dragging = false;
    MergeItem* item = Item();
    ParkingItem* target = Nearest();
    ParkingItem* own = OwnSlot();
    // A held board, a level no longer running, no overlap or the item's own slot all send the item
    // home.
    if (item && Running() && !BoardHeld() && target && target != own) {
        // A checked reference, since the item may be gone by the time the slot calls back.
        engine::Ref<MergeItem> dropped(item);
        target->CheckMerging(*item, [dropped] {
            if (dropped) dropped->ChangeSortOrder(MergeItem::kRestOrder);
        });
    } else {
        GetBackToCurrentParking(nullptr);
    }
    if (Parking::Instance) Parking::Instance->DisableParkingItemsIndicator();
    if (_checkForDarkSprite && _darkenItem) _darkenItem->DarkenSprite(false);
    _darkenItem = {};
}

void Drag::GetBackToCurrentParking(ParkingItem* slot) {
    MergeItem* item = Item();
    if (!item) return;
    // Read before the collider goes off for the flight, so that an item whose dragging was already
    // off stays off on landing. EnableDrag(true) itself takes effect only while the level is
    // running.
    const bool couldDrag = item->CanDrag();
    item->EnableDrag(false);
    ParkingItem* home = slot ? slot : OwnSlot();
    // With nowhere to fly to, the order and the drag permission are restored at once, since no
    // tween will do it.
    if (!home || !home->holder) {
        item->ChangeSortOrder(MergeItem::kRestOrder);
        item->EnableDrag(couldDrag);
        return;
    }
    const engine::Vector3 to = home->holder->transform().position();
    engine::Ref<MergeItem> flying(item);
    engine::Tweens::Move(transform(), {to.x, to.y, _zIndex}, kFlyBackSeconds)
        ->OnComplete([flying, couldDrag] {
            if (!flying) return;
            flying->ChangeSortOrder(MergeItem::kRestOrder);
            flying->EnableDrag(couldDrag);
        })
        .SetTarget(&gameObject());
}
