/*
 * Exchanges two parked vehicles by destroying both and creating new ones in the crossed slots.
 * SetCars records the pair in class-level fields, and ChangeCarPosition then works from that
 * record, so SetCars has to come first. The dropped vehicle appears in the target's slot at once.
 * The target is created in its new slot too, while a separate copy flies there from the old one.
 */
#include "playfield/ChangingMechanism.h"

#include <stdexcept>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarDrag.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ReturningCarController.h"
#include "session/GameManager.h"

namespace {

engine::StaticReset reset([] {
    ChangingMechanism::ins = nullptr;
    ChangingMechanism::_firstCar = {};
    ChangingMechanism::_secondCar = {};
    ChangingMechanism::_firstCarDragComponent = {};
    ChangingMechanism::_secondCarDragComponent = {};
    ChangingMechanism::_firstSlotIndex = ChangingMechanism::_secondSlotIndex = 0;
    ChangingMechanism::_firstCarIndex = ChangingMechanism::_secondCarIndex = 0;
    ChangingMechanism::secondPosition = {};
});

// A vehicle that is null or has no CarDrag empties the drag reference but leaves both indexes at
// their earlier values. ChangeCarPosition therefore tests the references before it uses an index.
void Record(engine::GameObject* car, engine::Ref<CarDrag>& drag, int& slotIndex, int& carIndex) {
    CarDrag* component = car ? car->GetComponent<CarDrag>() : nullptr;
    drag = component;
    if (!component) return;
    carIndex = component->carIndex;
    slotIndex = component->OriginSlotIndex();
}

// With these flags ChangeCarPosition and MergingMechanism::Brantels both refuse the vehicle, so it
// cannot be swapped or merged while the flight is under way.
void HoldInFlight(engine::GameObject& car) {
    if (auto* drag = car.GetComponent<CarDrag>()) {
        drag->isDraggable = false;
        drag->isMerging = true;
    }
}

}  // namespace

void ChangingMechanism::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ChangingMechanism::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ChangingMechanism::SetCars(engine::GameObject* firstCar, engine::GameObject* secondCar) {
    _firstCar = firstCar;
    _secondCar = secondCar;
    Record(firstCar, _firstCarDragComponent, _firstSlotIndex, _firstCarIndex);
    Record(secondCar, _secondCarDragComponent, _secondSlotIndex, _secondCarIndex);
}

// Needs a live ParkingLotManager; ChangeCarPosition checks for one before calling.
void ChangingMechanism::RemoveUsedSlotsFromParking() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    lot->RemoveUsedParkingLotIndex(_firstSlotIndex);
    lot->RemoveUsedParkingLotIndex(_secondSlotIndex);
}

void ChangingMechanism::AddUsedSlotsFromParking() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    // The indexes are crossed on purpose. With level 3 in slot 2 dropped on level 7 in slot 5,
    // slot 5 is booked for level 3 and slot 2 for level 7, number plates included.
    lot->AddUsedParkingLotIndex(_secondSlotIndex, _firstCarIndex);
    lot->SetplateNumber(_secondSlotIndex, _firstCarIndex);
    lot->AddUsedParkingLotIndex(_firstSlotIndex, _secondCarIndex);
    lot->SetplateNumber(_firstSlotIndex, _secondCarIndex);
}

void ChangingMechanism::PutFirstCarBack() {
    CarDrag* drag = _firstCarDragComponent.get();
    engine::GameObject* slot = drag ? drag->originSlot.get() : nullptr;
    // A vehicle without an origin slot stays where it was dropped.
    if (!_firstCar || !slot) return;
    const GameManager* game = GameManager::ins;
    const engine::Vector3 at = slot->transform().position();
    _firstCar->transform().SetPosition(
        {at.x + (game ? game->xOffset : 0.009f), at.y + (game ? game->yOffset : 0.275f), at.z - 1});
}

// Returns false with nothing changed when either vehicle is locked, the lot is absent or a slot
// index is negative. The dropped vehicle is not moved back in that case; only the throwing path
// does that.
bool ChangingMechanism::ChangeCarPosition() {
    CarDrag* first = _firstCarDragComponent.get();
    CarDrag* second = _secondCarDragComponent.get();
    if (!_firstCar || !_secondCar || !first || !second) {
        PutFirstCarBack();
        throw std::runtime_error(kNotSet);
    }
    if (!first->isDraggable || !second->isDraggable) return false;
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot || _firstSlotIndex < 0 || _secondSlotIndex < 0) return false;
    first->isDraggable = false;
    second->isDraggable = false;
    // From here on only the recorded indexes are used, never the two old objects.
    engine::GameObject::Destroy(_firstCar.get());
    engine::GameObject::Destroy(_secondCar.get());
    RemoveUsedSlotsFromParking();
    AddUsedSlotsFromParking();

    engine::GameObject* moved =
        lot->InstantiateCarInSlotByIndex(_secondSlotIndex, _firstCarIndex, false, false);
    if (auto* parked = moved->GetComponent<ParkedCarController>()) parked->PlayChangeSound();

    // The target's real vehicle is created before the flying copy because its position is the goal
    // of the flight.
    engine::GameObject* arriving =
        lot->GetInstantiateCarInSlotByIndex(_firstSlotIndex, _secondCarIndex, true);
    HoldInFlight(*arriving);
    secondPosition = arriving->transform().position();

    // Created in the slot the target has just left, which is already booked for the other vehicle,
    // so that the flight starts where the player last saw it.
    engine::GameObject* flying =
        lot->GetInstantiateCarInSlotByIndex(_secondSlotIndex, _secondCarIndex, false);
    // Only a picture of the vehicle on its way: never a drop target, never bound to a slot.
    ParkedCarController::MarkAsCopy(*flying);
    HoldInFlight(*flying);
    if (auto* flight = flying->GetComponent<ReturningCarController>())
        flight->Move_Routine(flying->transform(), flying->transform().position(), secondPosition,
                             _firstSlotIndex);
    return true;
}
