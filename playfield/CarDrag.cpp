/*
 * Turns pointer gestures on a parked vehicle into merges, swaps, slot moves, race starts, trashing
 * and recalls. A press records the grab offset, dragging moves the vehicle and looks for targets,
 * and the release picks an outcome by probe flags or by nearest object, depending on the
 * tutorial's guide type. A drop that finds no use ends in a flight back to the origin slot. A
 * racing vehicle keeps its parked object, made undraggable, and a tap on that object brings it
 * home. isDraggable, isMerging and MouseAsButton decide which gestures are obeyed, and StepAllows
 * adds the tutorial's limits.
 */
#include "playfield/CarDrag.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "foundations/CommonFunctions.h"
#include "foundations/LogManager.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/MergingMechanism.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/ReturningCarController.h"
#include "playfield/SingleParkLotController.h"
#include "playfield/TrashController.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/TutorialManager.h"

namespace {

constexpr int kProbeGuideType = 2;
constexpr const char* kPathFull = "No More Empty Raceline!";

engine::Vector3 Offsets() {
    // The fallback offsets apply when there is no GameManager. The drag copy, the parked position
    // and the flight back all use this offset, so they line up on the slot.
    const GameManager* game = GameManager::ins;
    return {game ? game->xOffset : 0.009f, game ? game->yOffset : 0.275f, 0};
}

bool PathHasRoom() {
    // A missing limitation manager counts as a full path, so no race can start without one.
    return RacePathLimitationManager::ins && RacePathLimitationManager::ins->GetRacePathCapacity() > 0;
}

// A refused merge or swap, or one that found its pair incomplete, leaves the vehicle to fly back.
template <class Rule>
bool Attempt(Rule rule) {
    // Turns an exception into a plain false after logging it, so callers have one failure path to
    // handle.
    try {
        return rule();
    } catch (const std::exception& error) {
        LogManager::Error(error.what());
        return false;
    }
}

}  // namespace

void CarDrag::Awake() {
    _parkedCarController = gameObject().GetComponent<ParkedCarController>();
}

ParkedCarController* CarDrag::Parked() const {
    // Falls back to a fresh lookup when the cached pointer is not set, for example when called
    // before Awake.
    return _parkedCarController ? _parkedCarController : gameObject().GetComponent<ParkedCarController>();
}

int CarDrag::OriginSlotIndex() const {
    const engine::GameObject* slot = originSlot.get();
    const auto* controller = slot ? slot->GetComponent<SingleParkLotController>() : nullptr;
    // -1 stands for no slot or a slot object without its controller.
    return controller ? controller->index : -1;
}

void CarDrag::MakeCarDraggable() {
    isDraggable = true;
    if (auto* parked = Parked()) {
        parked->ResumeBinding();
        parked->MakeItOpaque();
    }
}

void CarDrag::MakeCarUndraggable() {
    isDraggable = false;
    if (auto* parked = Parked()) parked->MakeItTransparent();
}

// ---------------------------------------------------------------- gates

bool CarDrag::StepAllows(Gesture gesture) {
    // This test also changes state: some steps set a flag when a gesture is asked about. Call it
    // once per gesture and not as a harmless query.
    if (!TutorialManager::ins) return true;
    switch (TutorialManager::ins->GetCurrentTutorialId()) {
        case 9:
            return gesture == Gesture::drag || gesture == Gesture::release;
        case 10:
            return false;
        case 11:
            // The release itself is refused in this step, but from slot 1 it still sets the flag
            // that step 12 reads. The tap is allowed a single time.
            if (gesture == Gesture::release && OriginSlotIndex() == 1) tutorialLvl12Check = true;
            if (gesture != Gesture::tap || tutorialLvl11Check) return false;
            tutorialLvl11Check = true;
            return true;
        case 12:
            if (gesture == Gesture::drag) return !tutorialLvl12Check;
            if (gesture != Gesture::release) return false;
            // Releases from other slots pass freely. From slot 1 one release passes, and the flag
            // it sets then refuses further drags in this step as well.
            if (OriginSlotIndex() != 1) return true;
            if (tutorialLvl12Check) return false;
            tutorialLvl12Check = true;
            return true;
        default:
            return true;
    }
}

bool CarDrag::ProbeMode() const {
    return TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialGuideType() == kProbeGuideType;
}

bool CarDrag::WorldInputOpen() const {
    const bool gateOpen = !EventHandleManager::ins || EventHandleManager::ins->activeMouse;
    const bool locked = TutorialManager::ins && TutorialManager::ins->lockObject;
    return gateOpen && !locked;
}

void CarDrag::ClearGestureFlags() {
    MouseAsButton = false;
    isDragging = false;
    if (auto* parked = Parked()) parked->InactiveTriggerFlag();
}

// ---------------------------------------------------------------- pointer

void CarDrag::OnMouseDown() {
    // What the last gesture left behind must not decide this one (a recall tap whose release
    // never came, probe flags that outlived their drop).
    ClearGestureFlags();
    if (!StepAllows(Gesture::press)) return;
    try {
        ParkingLotManager* lot = ParkingLotManager::ins;
        engine::GameObject* slot = originSlot.get();
        const auto* slotController = slot ? slot->GetComponent<SingleParkLotController>() : nullptr;
        engine::Camera* camera = engine::Camera::main();
        if (!lot || !slotController || !camera || !WorldInputOpen()) return;
        dist = camera->WorldToScreenPoint(transform().position());
        // Stores where the vehicle was grabbed, in screen units. With the vehicle at (200,300) and
        // the pointer at (210,290) this is (10,-10), so moving the pointer to (260,290) puts the
        // vehicle at (250,300) without a jump. The depth in dist.z is kept for turning screen
        // points back into world points.
        pos = engine::Input::mousePosition() - dist.xy();
        if (!isDraggable) return;
        // The copy stands in the slot while the vehicle itself follows the pointer.
        engine::Vector3 copyAt = slot->transform().position() + Offsets();
        copyAt.z = kCopyDepth;
        if (auto* parked = Parked()) parked->MakeCarIllusionWhileDragging(copyAt);
        lot->MakeBordeInParkingByIndex(carIndex, slotController->index);
    } catch (const std::exception&) {
    }
}

void CarDrag::OnMouseDrag() {
    if (!StepAllows(Gesture::drag) || !isDraggable || !WorldInputOpen()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (TrashController::ins) TrashController::ins->ShowTrashBin();
    isDragging = true;
    const engine::Vector2 screen = engine::Input::mousePosition() - pos;
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, dist.z});
    // The converted depth is replaced so that the vehicle stays at the drag depth wherever the
    // pointer goes.
    world.z = kDraggedDepth;
    transform().SetPosition(world);
    if (auto* parked = Parked()) {
        if (ProbeMode()) {
            parked->RaycastChecker();
        } else {
            parked->DistanceChecker(true);
        }
    }
}

void CarDrag::OnMouseUp() {
    if (!StepAllows(Gesture::release)) return;
    ParkedCarController* parked = Parked();
    if (parked) {
        parked->RefreshFreeCarLot();
        parked->RefreshDestinationColor();
    }
    bool dropped = false;
    // The tap that recalled this vehicle also made it draggable, so without this branch the same
    // release would be handled as a drop.
    if (MouseAsButton) {
        MouseAsButton = false;
    } else if (!isMerging && isDraggable) {
        isDragging = false;
        // Undoes the drag depth before the drop is judged.
        engine::Vector3 here = transform().position();
        here.z = 0;
        transform().SetPosition(here);
        if (parked && parked->carIllusionWhileDragging)
            engine::GameObject::Destroy(parked->carIllusionWhileDragging.get());
        if (ParkingLotManager::ins) ParkingLotManager::ins->DeleteSlotBoarders();
        if (ProbeMode()) {
            DropByProbe();
        } else {
            DropByDistance();
        }
        dropped = true;
    }
    // After a probe drop the trigger flags are left in place, and the next press clears them. In
    // the other cases they are cleared here.
    if (parked && (!ProbeMode() || !dropped)) parked->InactiveTriggerFlag();
}

void CarDrag::OnMouseUpAsButton() {
    // The world gate is tested first because StepAllows uses up the single tap of step 11; a tap
    // made while input is locked must not spend it.
    if (!WorldInputOpen() || !StepAllows(Gesture::tap)) return;
    // A draggable vehicle is not out racing, so there is nothing to recall. isMerging also covers
    // the flight back.
    if (isDraggable || isMerging || inBox) return;
    RecallFromRace();
}

// ---------------------------------------------------------------- drops

void CarDrag::DropByProbe() {
    ParkedCarController* parked = Parked();
    if (!parked) return FlyBack();
    // The order settles overlapping targets. The start point wins while the path has room; on a
    // full path, a merge, swap or trashing still goes ahead, and the full message appears if none
    // of them applies.
    if (parked->isInTriggerWithStartPoint && PathHasRoom()) return StartRace();
    if (parked->isInTriggerWithSameCar) {
        if (!Attempt([] { return MergingMechanism::ins && MergingMechanism::ins->Brantels(); })) {
            LogManager::Error("IsIntriggerwithsamecar");
            FlyBack();
        }
        return;
    }
    if (parked->isInTriggerWithAnotherCar) {
        if (!Attempt([] { return ChangingMechanism::ins && ChangingMechanism::ins->ChangeCarPosition(); })) {
            LogManager::Error("with another car");
            FlyBack();
        }
        return;
    }
    if (parked->isinTriggerWithTrash)
        return Trash(CarRepository::GetCarByIndex(carIndex).initialCost / kTrashRefundDivisorProbe);
    if (parked->isInTriggerWithStartPoint) ShowPathFull();
    FlyBack();
}

void CarDrag::DropByDistance() {
    ParkedCarController* parked = Parked();
    if (!parked) return BackToPrePos();
    // Runs the check once more at the drop position, so selectedObj reflects where the vehicle was
    // let go.
    parked->DistanceChecker(false);
    // Comes before the outcomes below because they read the origin slot for its index or position.
    RestoreOriginSlot();
    engine::GameObject* selected = parked->selectedObj.get();
    if (!selected) return BackToPrePos();
    if (const auto* target = selected->GetComponent<ParkedCarController>()) {
        if (target->isItIllusion || !TryMergeOrSwap(*selected)) BackToPrePos();
        return;
    }
    if (selected->tag() == "StartPointDistanceHandler") {
        if (PathHasRoom()) return StartRace();
        ShowPathFull();
        return BackToPrePos();
    }
    if (const auto* slot = selected->GetComponent<SingleParkLotController>()) {
        // Without a parking lot manager the slot cannot be confirmed as free, so the vehicle flies
        // back. MoveToSlot relies on this test when it uses the manager.
        if (ParkingLotManager::ins && !ParkingLotManager::ins->IsDestinationFull(slot->index))
            return MoveToSlot(*selected);
        return BackToPrePos();
    }
    if (selected->tag() == "trashDistanceHandler")
        return Trash(CarRepository::GetCarByIndex(carIndex).initialCost / kTrashRefundDivisorDistance);
    BackToPrePos();
}

bool CarDrag::TryMergeOrSwap(engine::GameObject& target) {
    const auto* other = target.GetComponent<CarDrag>();
    if (!other) return false;
    if (other->carIndex == carIndex) {
        // Brantels takes no arguments and works on the recorded pair, so the pair must be set
        // first. The swap below follows the same order.
        MergingMechanism::SetCars(&gameObject(), &target);
        return Attempt([] { return MergingMechanism::ins && MergingMechanism::ins->Brantels(); });
    }
    // A swap needs a slot on both sides; a vehicle without one is left alone.
    if (!other->originSlot) return false;
    ChangingMechanism::SetCars(&gameObject(), &target);
    return Attempt([] { return ChangingMechanism::ins && ChangingMechanism::ins->ChangeCarPosition(); });
}

void CarDrag::MoveToSlot(engine::GameObject& slot) {
    // The old slot must be passed on before originSlot is overwritten.
    ParkingLotManager::ins->ChangeCarPos(&gameObject(), originSlot.get(), &slot);
    destinationSlot = &slot;
    originSlot = &slot;
    if (auto* parked = Parked()) parked->RefreshFreeCarLot();
}

void CarDrag::StartRace() {
    ParkedCarController* parked = Parked();
    if (parked) parked->PlayDropToRace();
    const int slot = OriginSlotIndex();
    // The parked object returns to its slot and stays there, while AddToRace is given the level
    // and slot index for the racer. That slot index links the two when the vehicle is recalled.
    transform().SetPosition(ParkedPositionOnOrigin());
    if (RacePathManager::ins) RacePathManager::ins->AddToRace(carIndex, slot);
    if (ParticleManager::ins) ParticleManager::ins->PlayStartPointParticle();
    if (ParkingLotManager::ins) ParkingLotManager::ins->AddUndraggableCar(slot, true);
    MakeCarUndraggable();
    if (TutorialManager::ins) TutorialManager::ins->DelegateEvent(false);
}

void CarDrag::Trash(double refund) {
    CoinManager::Add(refund);
    if (GameHudController::ins)
        GameHudController::ins->SetCoinText(CommonFunctions::GetShowableCoinWithUnit(CoinManager::quantity));
    // Frees the slot in the lot's records, using an index read from this object before it is
    // destroyed.
    if (ParkingLotManager::ins) ParkingLotManager::ins->RemoveUsedParkingLotIndex(OriginSlotIndex());
    if (ParticleManager::ins) ParticleManager::ins->CarDeletingParticle(transform().position());
    engine::GameObject::Destroy(&gameObject());
}

void CarDrag::ShowPathFull() {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(kPathFull);
}

// ---------------------------------------------------------------- flights

void CarDrag::RestoreOriginSlot() {
    if (!originSlot && PreOriginSlot) originSlot = PreOriginSlot.get();
}

engine::Vector3 CarDrag::ParkedPositionOnOrigin() const {
    const engine::GameObject* slot = originSlot.get();
    // With no slot the current position is returned, so the vehicle stays where it is. Otherwise
    // it sits one unit below the slot's depth: a slot at z 0 gives -1.
    if (!slot) return transform().position();
    const engine::Vector3 at = slot->transform().position();
    return at + Offsets() + engine::Vector3{0, 0, -1};
}

void CarDrag::BackToPrePos() {
    RestoreOriginSlot();
    FlyBack();
}

void CarDrag::FlyBack() {
    // Both flags are set before the flight starts, so drags, drops and recall taps are ignored
    // until FlightBack restores them.
    isDraggable = false;
    isMerging = true;
    const engine::GameObject* slot = originSlot.get();
    engine::Vector3 target = slot ? slot->transform().position() + Offsets() : transform().position();
    target.z = kCopyDepth;
    StartCoroutine(FlightBack(target));
}

engine::Routine CarDrag::FlightBack(engine::Vector3 target) {
    const engine::Vector3 from = transform().position();
    float t = 0;
    while (t < 1) {
        // Progress grows with frame time, so the flight lasts about one second divided by the rate
        // at any frame rate; a rate of 2 would take half a second.
        t += kFlightBackRate * static_cast<float>(engine::Time::deltaTime);
        transform().SetPosition(engine::Vector3::Lerp(from, target, ReturningCarController::Ease(t)));
        co_await engine::NextFrame();
    }
    isMerging = false;
    isDraggable = true;
    if (auto* parked = Parked()) parked->ResumeBinding();
}

void CarDrag::InitAutoMerge() {
    MergingMechanism* merging = MergingMechanism::ins;
    // A merge already under way is left to finish, and this vehicle is not sent flying meanwhile.
    if (merging && merging->isMergingInProgress) return;
    // Only the pair this vehicle's own probe recorded may merge; an older pair may still be on record.
    const bool ownPair = MergingMechanism::_firstCar.get() == &gameObject();
    if (ownPair && Attempt([merging] { return merging && merging->Brantels(); })) return;
    LogManager::Error("brantels");
    FlyBack();
}

// ---------------------------------------------------------------- recall

void CarDrag::RecallFromRace() {
    const int slot = OriginSlotIndex();
    try {
        // The racer's position is read before it is removed from the race, so the copy can set off
        // from the point where the player saw it.
        const CarController* racer =
            RacePathManager::ins ? RacePathManager::ins->GetCarInSlot(slot) : nullptr;
        if (racer) MakeNewCarToSlot(racer->transform().position());
    } catch (const std::exception&) {
    }
    // Each step has its own handler, so a standard exception in one does not keep the vehicle from
    // becoming draggable or the slot from being released.
    try {
        if (RacePathManager::ins) RacePathManager::ins->RemoveFromRace(slot);
    } catch (const std::exception&) {
    }
    MakeCarDraggable();
    try {
        if (ParkingLotManager::ins) ParkingLotManager::ins->RemoveUndraggableCar(slot);
    } catch (const std::exception&) {
    }
    // Lets a waiting BackToParking continue, while MouseAsButton tells the coming release that it
    // belongs to this tap.
    backToParking = true;
    MouseAsButton = true;
}

void CarDrag::MakeNewCarToSlot(engine::Vector3 carPos) {
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    engine::GameObject* copy = engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), parent);
    copy->transform().SetPosition(carPos);
    // The flying copy only shows the vehicle coming home; the parked copy is the vehicle.
    ParkedCarController::MarkAsCopy(*copy);
    // The flight ends at this object's own position, where the parked vehicle already stands.
    if (auto* flight = copy->GetComponent<ReturningCarController>())
        flight->ReternCarToSlot(transform().position());
}

engine::Routine CarDrag::BackToParking(std::function<void(bool)> callBack) {
    while (!backToParking) co_await engine::WaitForSeconds(kBackToParkingPollSeconds);
    // An empty callback is allowed; the routine then just ends once the vehicle is back.
    if (callBack) callBack(true);
}

void CarDrag::SetBackToParkingFromTutorial() {
    // Sets the same two flags as a recall tap without touching the race or the slot, so code
    // waiting on BackToParking moves on.
    backToParking = true;
    MouseAsButton = true;
}
