/*
 * Finds a slot's highlight sprite and writes its plate text; without a plate, writes do nothing
 * and reads give empty text.
 */
#include "playfield/SingleParkLotController.h"

#include "engine/core/GameObject.h"

void SingleParkLotController::Awake() {
    const engine::GameObject& slot = gameObject();
    // The second child holds the sprite when there is one, otherwise the slot itself does.
    bigPlate = slot.childCount() > 1 ? slot.GetChild(1)->GetComponent<engine::SpriteRenderer>()
                                     : slot.GetComponent<engine::SpriteRenderer>();
}

void SingleParkLotController::SetPlateNumber(int number) {
    if (plateNumber) plateNumber->text = std::to_string(number);
}

void SingleParkLotController::SetEmptyPlate() {
    if (plateNumber) plateNumber->text.assign(1, '-');
}

std::string SingleParkLotController::PlateText() const {
    return plateNumber ? plateNumber->text : std::string();
}
