/*
 * Fills the Google sign-in page from the live login flag and the stored link mark, and passes a
 * press on to the HUD's recovery page.
 */
#include "backend/GooglePlayGuiController.h"

#include "backend/GooglePlayServiceManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "ui/HudEvenetHandler.h"

void GooglePlayGuiController::SetTheLoginButton() {
    const int linked = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), -1);
    // The stored mark is enough by itself: a 2 shows the signed-in texts even if _islog is false,
    // while the default -1 does not.
    const bool signedIn = (GooglePlayServiceManager::ins && GooglePlayServiceManager::ins->_islog) ||
                          linked == 1 || linked == 2;
    if (signButton) signButton->SetInteractable(!signedIn);
    if (titleText) titleText->text = signedIn ? "Logout Google" : "Login Google";
    if (buttontext) buttontext->text = signedIn ? "Logout" : "Login";
    if (noteText) noteText->text = signedIn ? logoutNote : loginNote;
}

void GooglePlayGuiController::SignButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenRecoveryAccount();
}
