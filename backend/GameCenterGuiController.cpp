/*
 * Drives the sign-in page: it writes the texts for the current state and lets one button sign in
 * or out. SignRoutine first waits for a connection check, then either signs out or saves the game
 * and starts a second check, whose callback begins the sign-in. The singletons it uses are tested
 * for null, since they may be absent.
 */
#include "backend/GameCenterGuiController.h"

#include "backend/GameCenterServiceManager.h"
#include "backend/ServerApi.h"
#include "backend/SignInSteps.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "session/GameManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
using namespace signin;
constexpr const char* kCheckConnection = "Please check your connection!";

}  // namespace

void GameCenterGuiController::SetTexts() {
    // Without a service manager the page shows the texts for a signed-out player.
    const bool signedIn =
        GameCenterServiceManager::ins && GameCenterServiceManager::ins->GetConnectionState();
    if (titleText) titleText->text = signedIn ? "Logout Game Center" : "Login Game Center";
    if (buttontext) buttontext->text = signedIn ? "Logout" : "Login";
    if (noteText)
        noteText->text = signedIn ? "Are you sure, you want to logout? If you logged out, From now, your "
                                    "information include your "
                                    "level, Planes you have received, purchase , etc.,Will not be saved and "
                                    "we will not be held "
                                    "liable."
                                  : "if you logged in, all information, including your level, planes you "
                                    "have received, purchase, "
                                    "etc., trasferred we will not be held liable.";
}

void GameCenterGuiController::SignButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    StartCoroutine(SignRoutine());
}

engine::Routine GameCenterGuiController::SignRoutine() {
    bool online = false;
    if (WebRequest::ins) {
        // Capturing `online` by reference works because the routine's frame, which holds it, stays
        // alive while the check is awaited.
        WebRequest::StatusCallback onAnswer = [&online](bool connected) { online = connected; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    // Fetched after the wait, so the pointer reflects the state once the check has ended. Without
    // WebRequest `online` stays false and the player gets the connection message.
    GameCenterServiceManager* service = GameCenterServiceManager::ins;
    if (!online || !service) {
        ShowMessage(kCheckConnection);
        CloseLoadingPage();
        co_return;
    }
    if (service->GetConnectionState()) {
        service->SignOut();
        co_return;
    }
    // Progress is saved before the second check starts, so it is stored before OnConnectClick can
    // run.
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    // The second check is not waited for by the page: it goes on with its answer.
    WebRequest::StatusCallback second = [](bool connected) {
        if (!connected) {
            CloseLoadingPage();
            ShowMessage(kCheckConnection);
            return;
        }
        // The restoring flag and the sign-in key are both set before OnConnectClick, so they are
        // in place when the connection begins.
        if (ServerApi::ins) ServerApi::ins->isRestoring = true;
        UplayerPrefs::SetString(GameCenterServiceManager::kSignInKey, "true");
        if (GameCenterServiceManager::ins) GameCenterServiceManager::ins->OnConnectClick();
    };
    // Runs as a routine of WebRequest, not of this page, so the check does not belong to the page
    // that asked for it.
    if (WebRequest::ins) WebRequest::ins->StartCoroutine(WebRequest::ins->CheckInternet(second, false));
}
