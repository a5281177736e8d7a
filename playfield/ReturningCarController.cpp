/*
 * Moves vehicle objects over several frames with three coroutines, each started by a public method
 * that returns at once. A recall moves this component's own object in fixed steps and destroys it
 * on arrival. A swap eases a moving copy to its end point, releases the parked vehicle bound to
 * the given slot, then destroys the copy. An auto-merge eases the vehicle itself onto its target
 * and then hands it to its own drag and merge code, so that object is not destroyed here.
 */
#include "playfield/ReturningCarController.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/Collider2D.h"
#include "foundations/LogManager.h"
#include "playfield/CarDrag.h"
#include "playfield/ParkedCarController.h"
#include "session/GameManager.h"
#include "ui/InGameTutorial.h"
#include "ui/ParentsRepository.h"

namespace {

// The first vehicle (not a copy) under the parked-vehicles parent bound to that slot.
CarDrag* ParkedVehicleOnSlot(int slotIndex) {
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* car = parent->GetChild(i);
        // A destroyed child can still be listed under the parent; leaving drag null keeps it from
        // matching.
        auto* drag = car->destroyed() ? nullptr : car->GetComponent<CarDrag>();
        const auto* parked = car->GetComponent<ParkedCarController>();
        if (drag && parked && !parked->isItIllusion && drag->OriginSlotIndex() == slotIndex) return drag;
    }
    return nullptr;
}

engine::Vector3 Offsets() {
    const GameManager* game = GameManager::ins;
    return {game ? game->xOffset : 0.009f, game ? game->yOffset : 0.275f, 0};
}

}  // namespace

float ReturningCarController::Ease(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

void ReturningCarController::ReternCarToSlot(engine::Vector3 slotPos) {
    if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    slotPosition = slotPos;
    // RecallFlight grows the object by 1.04 per step that does not arrive, which roughly undoes
    // this shrink. From 2.2 units away it takes five steps, four of them growing: 1.04^4 / 1.2 is
    // about 0.97 of the starting scale.
    transform().SetLocalScale(transform().localScale() / kRecallStartShrink);
    StartCoroutine(RecallFlight());
}

engine::Routine ReturningCarController::RecallFlight() {
    while (true) {
        co_await engine::WaitForSeconds(kRecallStepSeconds);
        const engine::Vector3 here = transform().position();
        const engine::Vector3 delta = slotPosition - here;
        const float distance = delta.Magnitude();
        // Snapping inside the last step prevents overshoot, and also keeps a zero distance away
        // from the division.
        transform().SetPosition(distance < kRecallStep ? slotPosition
                                                       : here + delta / distance * kRecallStep);
        const engine::Vector3 left = slotPosition - transform().position();
        if (left.x * left.x + left.y * left.y + left.z * left.z < kArrivedSquaredDistance) break;
        transform().SetLocalScale(transform().localScale() * kRecallGrowth);
    }
    if (InGameTutorial* hints = InGameTutorial::ins) {
        // Set before the check below so that the check can see it.
        hints->MergeInRaceLine = true;
        hints->CheckTutorialAfterDrag();
    }
    engine::GameObject::Destroy(&gameObject());
}

void ReturningCarController::Move_Routine(engine::Transform& moving, engine::Vector3 from, engine::Vector3 to,
                                          int slotIndex) {
    // The routine outlives this call, so it gets a Ref to the object instead of the caller's
    // Transform reference.
    StartCoroutine(SwapFlight(&moving.gameObject(), from, to, slotIndex));
}

engine::Routine ReturningCarController::SwapFlight(engine::Ref<engine::GameObject> moving,
                                                   engine::Vector3 from, engine::Vector3 to, int slotIndex) {
    try {
        float t = 0;
        while (t < 1) {
            // At 60 frames per second t grows by 0.1 a frame, so a flight lasts about a sixth of a
            // second.
            t += kFlightRate * static_cast<float>(engine::Time::deltaTime);
            if (moving) moving->transform().SetPosition(engine::Vector3::Lerp(from, to, Ease(t)));
            co_await engine::NextFrame();
        }
        // Looked up only after the flight, and done even if the moving copy has gone, so the
        // parked vehicle does not stay locked.
        if (CarDrag* arrived = ParkedVehicleOnSlot(slotIndex)) {
            arrived->MakeCarDraggable();
            arrived->isMerging = false;
            if (auto* parked = arrived->gameObject().GetComponent<ParkedCarController>())
                parked->MakeItLighter();
        }
        if (moving) engine::GameObject::Destroy(moving.get());
    } catch (const std::exception& error) {
        LogManager::Error(error.what());
    }
}

void ReturningCarController::MoveToOtherSlot(engine::Transform& moving, engine::Vector3 from,
                                             engine::Vector3 to) {
    StartCoroutine(AutoMergeFlight(&moving.gameObject(), from, to));
}

engine::Routine ReturningCarController::AutoMergeFlight(engine::Ref<engine::GameObject> moving,
                                                        engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 target = to + Offsets();
    // Replaces the summed z. With the fallback offsets, a target of (2, 3, 0) becomes (2.009,
    // 3.275, -1).
    target.z = kAutoMergeDepth;
    // Held as dragged from the start: an idle vehicle would bind itself to the slot it passes,
    // and the merge would then free the target's slot instead of the one it left.
    if (moving)
        if (auto* drag = moving->GetComponent<CarDrag>()) drag->isDragging = true;
    float t = 0;
    while (t < 1) {
        t += kFlightRate * static_cast<float>(engine::Time::deltaTime);
        if (moving) moving->transform().SetPosition(engine::Vector3::Lerp(from, target, Ease(t)));
        co_await engine::NextFrame();
    }
    if (!moving) co_return;
    auto* drag = moving->GetComponent<CarDrag>();
    auto* parked = moving->GetComponent<ParkedCarController>();
    if (!drag || !parked) co_return;
    // Set again in case the flag was cleared during the flight. The raycast then runs from the
    // landing position, before the merge starts.
    drag->isDragging = true;
    parked->RaycastChecker();
    drag->InitAutoMerge();
}
