/*
 * Carries a box on a parked vehicle from landing to opening. For a vehicle box, the timer set in
 * Start or a tap leads to PlayAnimation; the shake's animation event then calls DeactiveBox, which
 * uncovers the vehicle and frees the box's entry in the lot. A button box is refused by those
 * steps and goes through TapButtonBox instead, which clears the matching flag in BoxManager, if it
 * has one, and opens a page. The vehicle's own component holds the flags that tell the two kinds
 * apart.
 */
#include "playfield/BoxController.h"

#include <exception>

#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "playfield/BoxManager.h"
#include "playfield/CarDrag.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "session/RewardBoxManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"
#include "ui/SoundManager.h"
#include "ui/TouchController.h"

void BoxController::Build(engine::GameObject& box) {
    auto* animator = box.AddComponent<engine::Animator>();
    animator->AddState("Idle", 0, false);
    animator->AddState("UpAndDown", kBounceSeconds, true);
    animator->AddState("ShakeBox", kShakeSeconds, false);
    animator->AddState("PurpleBoxShake", kBounceSeconds, true);
    auto* controller = box.AddComponent<BoxController>();
    controller->_animator = animator;
    // The events drive the next step: the shake leads to the reveal, and the landing bounce passes
    // button boxes on to their own shake.
    animator->AddEvent("ShakeBox", 1, [controller] { controller->DeactiveBox(); });
    animator->AddEvent("UpAndDown", 1, [controller] { controller->DeactiveWhenBike(); });
    const auto* sprite = box.GetComponent<engine::SpriteRenderer>();
    auto* collider = box.AddComponent<engine::BoxCollider2D>();
    // Converts the sprite's pixels to world units, so a 200 pixel side at 100 pixels per unit
    // gives 2. Without a sprite the collider keeps its default size.
    if (sprite && sprite->sprite) collider->size = sprite->sprite->size / sprite->sprite->pixelsPerUnit;
}

void BoxController::Start() {
    audioSource = gameObject().GetComponentInParent<engine::AudioSource>();
    // The vehicle's picture stays hidden under the box until it bursts.
    engine::GameObject* car = CarObject();
    // If the box itself sat under the first child, hiding that child would hide the box too, so
    // that case is left alone.
    if (car && car->childCount() > 0 && !gameObject().IsChildOf(car->GetChild(0)))
        car->GetChild(0)->SetActive(false);
    // Scheduled under a name so that CancelAnim can withdraw it when a tap opens the box first.
    Invoke(kOpenInvoke, kOpenAfterSeconds, [this] { PlayAnimation(); });
}

engine::GameObject* BoxController::CarObject() const {
    engine::GameObject* holder = gameObject().parent();
    return holder ? holder->parent() : nullptr;
}

ParkedCarController* BoxController::Car() const {
    engine::GameObject* car = CarObject();
    return car ? car->GetComponent<ParkedCarController>() : nullptr;
}

int BoxController::SlotIndex() const {
    engine::GameObject* car = CarObject();
    const CarDrag* drag = car ? car->GetComponent<CarDrag>() : nullptr;
    // -1 stands for no known slot.
    return drag ? drag->OriginSlotIndex() : -1;
}

// The third cross-promotion box still opens by itself; only its burst is held.
bool BoxController::IsButtonBox(bool countThirdCross) const {
    const ParkedCarController* car = Car();
    if (!car) return false;
    return car->isItFirstCross || car->isItSecondCross || (countThirdCross && car->isItThirdCross) ||
           car->isItReward || car->isItVip || car->isItOneTimeOffer;
}

void BoxController::CancelAnim() {
    // Stops only the pending timer; a shake that has already begun runs on.
    CancelInvoke(kOpenInvoke);
}

void BoxController::CollisionParkingAnimation() {
    if (_animator) _animator->Play("UpAndDown");
    isClickable = true;
}

void BoxController::PlayAnimation() {
    if (IsButtonBox(false)) return;
    // Cleared before the shake so that a second tap cannot restart it.
    isClickable = false;
    PlayOpenSound();
    if (_animator) _animator->Play("ShakeBox");
    isPlayAnimation = true;
}

void BoxController::PlayOpenSound() {
    // PlayAnimation calls this before it starts the shake, so an exception escaping from here
    // would leave the box closed.
    try {
        const bool muted = VuraDezMiniGameManager::Instance && VuraDezMiniGameManager::Instance->MuteBoxSound;
        const bool soundOn = SoundManager::ins && SoundManager::ins->GetSoundState();
        if (soundOn && !muted && audioSource && BoxManager::ins && BoxManager::ins->openBox) {
            audioSource->PlayOneShot(BoxManager::ins->openBox);
        }
    } catch (const std::exception&) {
    }
}

// Polls every 0.2 s and reports once, so the callback can come up to about that much after the
// shake starts. If the shake never starts, the callback is never called.
engine::Routine BoxController::IsPlayingAnimation(std::function<void(bool)> callBack) {
    while (!isPlayAnimation) co_await engine::WaitForSeconds(kPlayingCheckSeconds);
    if (callBack) callBack(true);
}

void BoxController::DeactiveBox() {
    // Counts the third cross-promotion box as a button box, so its shake may play but it does not
    // uncover a vehicle.
    if (IsButtonBox(true)) return;
    try {
        RevealCar();
    } catch (const std::exception&) {
        // A vehicle whose slot or parts are gone stays boxed.
    }
}

void BoxController::RevealCar() {
    engine::GameObject* carObject = CarObject();
    ParkedCarController* car = Car();
    if (!carObject || !car) return;
    auto* drag = carObject->GetComponent<CarDrag>();
    car->isItIllusion = false;
    if (drag) {
        // The drag flags change before ResumeBinding, so that call already finds the vehicle
        // unboxed.
        drag->isDraggable = true;
        drag->inBox = false;
        car->ResumeBinding();
    }
    const int slot = SlotIndex();
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (lot) lot->RemoveBoxCar(slot);
    // The first child is the picture that Start hid.
    if (carObject->childCount() > 0) carObject->GetChild(0)->SetActive(true);
    if (_animator) _animator->SetEnabled(false);
    // Kept before the box is switched off, for the two effects that play in its place.
    const engine::Vector3 position = transform().position();
    gameObject().SetActive(false);
    if (ParticleManager::ins) {
        ParticleManager::ins->PlayFxBehindNewCar(position);
        ParticleManager::ins->PlayBoxParticle(position);
    }
    if (lot && drag) lot->SetplateNumber(slot, drag->carIndex);
}

void BoxController::DeactiveWhenBike() {
    if (IsButtonBox(true) && _animator) _animator->Play("PurpleBoxShake");
}

bool BoxController::TapButtonBox(bool noPageOpen) {
    // Not checked for null here: the caller must have made sure that Car() finds a vehicle. The
    // result is true when the tap was used up by a page.
    ParkedCarController* car = Car();
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    BoxManager* boxes = BoxManager::ins;
    ParkingLotManager* lot = ParkingLotManager::ins;
    const auto inputOff = [] {
        if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    };
    const auto removeBox = [this, lot] {
        if (lot) lot->RemoveNonCarBox(SlotIndex());
    };
    const bool cross = car->isItFirstCross || car->isItSecondCross || car->isItThirdCross;
    if (cross && noPageOpen && hub) {
        inputOff();
        // While this flag is set BoxManager drops no further cross-promotion box, so opening the
        // page lets the next one come.
        if (boxes) boxes->CrossSellingIsInParking = false;
        removeBox();
        if (car->isItFirstCross) {
            hub->OpenFirstCrossPage();
        } else if (car->isItSecondCross) {
            hub->OpenSecondCrossPage();
        } else {
            hub->OpenThirdCrossPage();
        }
        return true;
    }
    if (car->isItReward && noPageOpen && RewardBoxManager::ins && hub) {
        inputOff();
        if (boxes) boxes->RewardBoxIsInParking = false;
        removeBox();
        RewardBoxManager::ins->OnBoxClick();
        return true;
    }
    if (car->isItOneTimeOffer && noPageOpen && hub) {
        inputOff();
        removeBox();
        NewOneTimeOfferManager::ShowPopup();
        return true;
    }
    if (car->isItVip && noPageOpen && hub) {
        inputOff();
        // Ends the wait in BoxManager's membership loop, which then starts its next 195 s count.
        if (boxes) boxes->vipInLot = false;
        hub->OpenGoldMemberShipPopUp();
        // A membership box was dropped without a numbered slot, so there is no lot entry to remove
        // and the whole vehicle object goes. It comes last because this box is part of that
        // object.
        engine::GameObject::Destroy(CarObject());
        return true;
    }
    return false;
}

void BoxController::OnMouseUpAsButton() {
    if (!Car()) return;
    if (TapButtonBox(TouchController::AllPagesDeactive())) return;
    // With no event manager, world input counts as on.
    const bool worldInput = !EventHandleManager::ins || EventHandleManager::ins->activeMouse;
    if (worldInput && isClickable) {
        // The timer has to go first, or it would start the shake again at 7 s on a box already
        // opened by the tap.
        CancelAnim();
        PlayAnimation();
    }
}
