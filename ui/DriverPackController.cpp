/*
 * Closes the guide's panel and decides by two one-shot flags, the mini-game one first, whether the
 * tutorial moves on.
 */
#include "ui/DriverPackController.h"

#include "minigames/rescue/MiniGameManager.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialManager.h"

namespace {
void MoveTutorialOn() {
    TutorialManager* tutorial = TutorialManager::ins;
    if (!tutorial) return;
    // Set before the call, so GoToNextTutorial runs with the mode at -1.
    tutorial->tutorialMode = -1;
    tutorial->GoToNextTutorial();
}
}  // namespace

void DriverPackController::CloseEvent() {
    if (driverPack) driverPack->SetActive(false);
    if (justinBox) justinBox->SetActive(false);
    TourElementHandler* tour = TourElementHandler::ins;
    // The rescue game's introduction leads to its entry button, not to the next step.
    if (MiniGameManager::showNextMini) {
        // Cleared even when no tour exists, so the next close takes the normal path.
        MiniGameManager::showNextMini = false;
        if (tour) tour->StartCoroutine(tour->HandleMiniTutorial());
        return;
    }
    if (tour && tour->GetUnlockedItemState()) {
        // Used up here; the next close advances the tutorial.
        tour->SetUnlockedItemState(false);
        return;
    }
    MoveTutorialOn();
}

void DriverPackController::CloseJustinStop() {
    MoveTutorialOn();
}
