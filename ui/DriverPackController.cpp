#include "ui/DriverPackController.h"

#include "ui/TourElementHandler.h"
#include "ui/TutorialManager.h"

namespace {
void MoveTutorialOn() {
    TutorialManager* tutorial = TutorialManager::ins;
    if (!tutorial) return;
    tutorial->tutorialMode = -1;
    tutorial->GoToNextTutorial();
}
}  // namespace

void DriverPackController::CloseEvent() {
    if (driverPack) driverPack->SetActive(false);
    if (justinBox) justinBox->SetActive(false);
    TourElementHandler* tour = TourElementHandler::ins;
    // The unlocked-feature popup shown in the panel frees the board as it closes.
    if (tour && tour->TakePopupClose()) {
        if (TutorialManager::ins) TutorialManager::ins->lockObject = false;
        MoveTutorialOn();
        return;
    }
    if (tour && tour->GetUnlockedItemState()) {
        tour->SetUnlockedItemState(false);
        return;
    }
    MoveTutorialOn();
}

void DriverPackController::CloseJustinStop() {
    MoveTutorialOn();
}
