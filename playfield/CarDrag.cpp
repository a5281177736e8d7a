#include "playfield/CarDrag.h"

#include "playfield/ParkedCarController.h"
#include "playfield/SingleParkLotController.h"

ParkedCarController* CarDrag::Parked() const {
    return gameObject().GetComponent<ParkedCarController>();
}

void CarDrag::MakeCarDraggable() {
    isDraggable = true;
    if (auto* parked = Parked()) parked->MakeItOpaque();
}

void CarDrag::MakeCarUndraggable() {
    isDraggable = false;
    if (auto* parked = Parked()) parked->MakeItTransparent();
}

int CarDrag::OriginSlotIndex() const {
    const engine::GameObject* slot = originSlot.get();
    const auto* controller = slot ? slot->GetComponent<SingleParkLotController>() : nullptr;
    return controller ? controller->index : -1;
}
