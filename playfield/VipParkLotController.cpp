/*
 * Opens the gold membership popup when the slot is clicked, unless the tutorial's lockObject is
 * set.
 */
#include "playfield/VipParkLotController.h"

#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

void VipParkLotController::OnMouseUpAsButton() {
    if (TutorialManager::ins && TutorialManager::ins->lockObject) return;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenGoldMemberShipPopUp();
}
