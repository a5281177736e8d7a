#include "session/FreeDeliveryBoxController.h"

#include <cmath>

#include "playfield/ParkingLotManager.h"
#include "session/GameManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

void FreeDeliveryBoxController::DroppOffRandomBox(int slotIndex) {
    slotParking = slotIndex;
    if (ParkingLotManager::ins)
        desiredSlotPosition = ParkingLotManager::ins->GetParkingSlotByIndex(slotIndex);
    StartCoroutine(Fly());
}

engine::Routine FreeDeliveryBoxController::Fly() {
    if (!desiredSlotPosition) co_return;
    const GameManager* game = GameManager::ins;
    engine::Vector3 target = desiredSlotPosition->transform().position();
    target.x += game ? game->xOffset : 0;
    target.y += game ? game->yOffset : 0;
    for (;;) {
        engine::Vector3 at = transform().position();
        const float dx = target.x - at.x, dy = target.y - at.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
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
    isClickable = true;
    engine::Vector3 at = transform().position();
    at.z = kLandedDepth;
    transform().SetPosition(at);
}

void FreeDeliveryBoxController::DestroyBox() {
    engine::GameObject::Destroy(&gameObject());
}

void FreeDeliveryBoxController::OnMouseUpAsButton() {
    const bool worldInput = !EventHandleManager::ins || EventHandleManager::ins->activeMouse;
    if (!worldInput || !isClickable) return;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenFreeDeliveryWindow();
    if (ParkingLotManager::ins) ParkingLotManager::ins->AddToFreeParkingList(slotParking);
    DestroyBox();
}
