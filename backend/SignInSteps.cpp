/*
 * Small null-checked steps over the HUD, the message display and the API client, letting sign-in
 * code call them without testing for those objects itself.
 */
#include "backend/SignInSteps.h"

#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "foundations/UplayerPrefs.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace signin {

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

void ShowMessage(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

void CloseLoadingPage() {
    if (Hub()) Hub()->CloseLoadingPage();
}

void SetRestoring(bool on) {
    if (ServerApi::ins) ServerApi::ins->isRestoring = on;
}

void CloseChoicePage() {
    HudEvenetHandler* hub = Hub();
    // The window pointer is tested before activeSelf, since the hub can exist without that window.
    if (hub && hub->restoreAccount && hub->restoreAccount->activeSelf()) hub->CloseRestoreAccount();
}

void ClosePlayServicePage() {
    HudEvenetHandler* hub = Hub();
    if (hub && hub->playServiceWindow && hub->playServiceWindow->activeSelf()) hub->ClosePlayService();
}

bool SignInPending() {
    // A missing entry reads as -1, so only a stored 2 counts as pending.
    return UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1) == 2;
}

}  // namespace signin
