/*
 * Moves a delivery box from its drop point to a parking slot, makes it tappable there and turns
 * the tap into the delivery window. DroppOffRandomBox must come first, since it sets the slot that
 * Fly aims at. Update watches the slot reference and re-homes the box when the slot object is
 * gone.
 */
#include "session/FreeDeliveryBoxController.h"

#include <cmath>

#include "playfield/ParkingLotManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

void FreeDeliveryBoxController::DroppOffRandomBox(int slotIndex) {
    slotParking = slotIndex;
    if (ParkingLotManager::ins)
        desiredSlotPosition = ParkingLotManager::ins->GetParkingSlotByIndex(slotIndex);
    StartCoroutine(Fly());
}

namespace {
engine::Vector3 DropPoint(const engine::GameObject& slot) {
    const GameManager* game = GameManager::ins;
    engine::Vector3 target = slot.transform().position();
    target.x += game ? game->xOffset : 0;
    target.y += game ? game->yOffset : 0;
    return target;
}
}  // namespace

engine::Routine FreeDeliveryBoxController::Fly() {
    if (!desiredSlotPosition) co_return;
    const engine::Vector3 target = DropPoint(*desiredSlotPosition);
    for (;;) {
        engine::Vector3 at = transform().position();
        const float dx = target.x - at.x, dy = target.y - at.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Snapping the last step avoids overshooting: a distance of 0.5 takes steps of 0.2 and
        // 0.2, then lands from 0.1. A distance of 0 also ends here, so the division below never
        // sees it.
        if (distance <= kStepUnits) {
            at.x = target.x;
            at.y = target.y;
        } else {
            at.x += dx / distance * kStepUnits;
            at.y += dy / distance * kStepUnits;
        }
        transform().SetPosition(at);
        if (at.y == target.y) break;
        co_await engine::WaitForSeconds(kStepSeconds);
    }
    CollisionParkingAnimation();
}

void FreeDeliveryBoxController::CollisionParkingAnimation() {
    if (_animator) _animator->Play("UpAndDown");
    if (boxParticle) {
        engine::GameObject* glow = engine::GameObject::Instantiate(boxParticle, &gameObject());
        glow->transform().SetPosition(transform().position());
    }
    // Taps count only from here on; Update also reads this flag to tell a landed box from a flying
    // one.
    isClickable = true;
    engine::Vector3 at = transform().position();
    at.z = kLandedDepth;
    transform().SetPosition(at);
}

void FreeDeliveryBoxController::DestroyBox() {
    engine::GameObject::Destroy(&gameObject());
}

// A new map for the level rebuilds the lot and its free list: hold the same slot on the new lot,
// or leave when a vehicle got it first.
void FreeDeliveryBoxController::Update() {
    if (desiredSlotPosition) return;
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot || lot->IsDestinationFull(slotParking)) return DestroyBox();
    lot->RemoveFromFreeParkingList(slotParking);
    desiredSlotPosition = lot->GetParkingSlotByIndex(slotParking);
    if (!isClickable) {
        // The old flight still aims at the point computed from the former slot; left running, it
        // would pull the box against the new flight.
        StopAllCoroutines();
        StartCoroutine(Fly());
        return;
    }
    // A landed box is moved straight over, without a second flight, animation or glow.
    engine::Vector3 at = DropPoint(*desiredSlotPosition);
    at.z = kLandedDepth;
    transform().SetPosition(at);
}

void FreeDeliveryBoxController::OnMouseUpAsButton() {
    const bool worldInput = !EventHandleManager::ins || EventHandleManager::ins->activeMouse;
    if (!worldInput || !isClickable) return;
    if (FreeDeliveryManager::ins)
        FreeDeliveryManager::ins->OpenDeliveryWindow();
    else if (HudEvenetHandler::ins)
        HudEvenetHandler::ins->OpenFreeDeliveryWindow();
    // The box held its slot out of the free list, so it must give it back before it goes, or the
    // slot would stay reserved.
    if (ParkingLotManager::ins) ParkingLotManager::ins->AddToFreeParkingList(slotParking);
    DestroyBox();
}
