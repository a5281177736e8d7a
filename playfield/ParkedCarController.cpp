#include "playfield/ParkedCarController.h"

#include "engine/world/SpriteRenderer.h"
#include "playfield/BoxController.h"
#include "playfield/CarDrag.h"
#include "playfield/ParkingLotManager.h"
#include "session/GameManager.h"

void ParkedCarController::Awake() {
    carDrag = gameObject().GetComponent<CarDrag>();
    if (auto* sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
        color = sprite->color;
}

void ParkedCarController::ApplyColor() {
    if (auto* sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->color = color;
}

void ParkedCarController::MakeItTransparent() {
    color.a = 0.5f;
    ApplyColor();
}

void ParkedCarController::MakeItOpaque() {
    color.a = 1;
    ApplyColor();
}

void ParkedCarController::SetBoxKind(ENUM_boxMode mode) {
    switch (mode) {
        case ENUM_boxMode::_rewardBox:
            isItReward = true;
            break;
        case ENUM_boxMode::_firstCross:
            isItFirstCross = true;
            break;
        case ENUM_boxMode::_secondCross:
            isItSecondCross = true;
            break;
        case ENUM_boxMode::_thirdCross:
            isItThirdCross = true;
            break;
        case ENUM_boxMode::_oneTimeOffer:
            isItOneTimeOffer = true;
            break;
        case ENUM_boxMode::_vip:
            isItVip = true;
            break;
        default:
            break;
    }
}

void ParkedCarController::DroppOffRandomBox(int slotIndex, int enumBoxMode) {
    if (!carDrag) carDrag = gameObject().GetComponent<CarDrag>();
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!carDrag || !lot) return;
    if (giftBox) giftBox->SetActive(true);
    carDrag->isDraggable = false;
    carDrag->inBox = true;
    const auto mode = static_cast<ENUM_boxMode>(enumBoxMode);
    SetBoxKind(mode);
    isItIllusion = true;
    engine::GameObject* target = nullptr;
    if (mode == ENUM_boxMode::_vip) {
        target = lot->GetVipSlot();
    } else {
        target = lot->GetParkingSlotByIndex(slotIndex);
        lot->AddBoxCar(slotIndex);
    }
    if (!target) return;
    carDrag->originSlot = target;
    isFirstTime = false;
    StartCoroutine(Landing(target));
}

engine::Routine ParkedCarController::Landing(engine::Ref<engine::GameObject> slot) {
    const GameManager* game = GameManager::ins;
    const engine::Vector3 offset{game ? game->xOffset : 0.009f, game ? game->yOffset : 0.275f, 0};
    while (slot) {
        co_await engine::WaitForSeconds(kLandingStepSeconds);
        if (!slot) co_return;
        const engine::Vector3 target = slot->transform().position() + offset;
        engine::Vector3 here = transform().position();
        const engine::Vector3 delta = target - here;
        here = delta.Magnitude() < kLandingStep ? target : here + delta / delta.Magnitude() * kLandingStep;
        transform().SetPosition(here);
        if (here.y == target.y) break;
    }
    if (!slot) co_return;
    engine::Vector3 landed = transform().position();
    landed.z = kLandedDepth;
    transform().SetPosition(landed);
    if (carDrag) carDrag->originSlot = slot.get();
    if (auto* box = giftBox ? giftBox->GetComponentInChildren<BoxController>(true) : nullptr) {
        box->CollisionParkingAnimation();
    }
}
