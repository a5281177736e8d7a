/*
 * Both buttons of the prompt set the same flag first, then either connect or open the recovery
 * request window.
 */
#include "backend/AskForRecovery.h"

#include "backend/GooglePlayServiceManager.h"
#include "ui/HudEvenetHandler.h"

// The flag is set before OnConnectClick runs, and the loading page replaces the prompt before
// connecting.
void AskForRecovery::OnContinueButtonClicked() {
    GooglePlayServiceManager* play = GooglePlayServiceManager::ins;
    if (play) play->IsContinueButtonClicked = true;
    if (HudEvenetHandler::ins) {
        HudEvenetHandler::ins->CloseRecoveryAccount();
        HudEvenetHandler::ins->OpenLoadingPage(false);
    }
    if (play) play->OnConnectClick(true);
}

void AskForRecovery::OnRecoverButtonClicked() {
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->IsContinueButtonClicked = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenRecoveryRequestWindow();
}
