#pragma once

#include <string>

#include "foundations/ENUM_prefsKeys.h"

class HudEvenetHandler;

// The page and state steps that every sign-in and account path shares; each does nothing while
// its owner is not in the scene.
namespace signin {

std::string Key(ENUM_prefsKeys key);
HudEvenetHandler* Hub();
void ShowMessage(const std::string& text);
void CloseLoadingPage();
// The API client's flag that holds the cloud writers back while local data may be replaced.
void SetRestoring(bool on);
// A requested sign-in is deciding which copy to keep (`SignInChecker` 2): no cloud write goes.
bool SignInPending();
// Closing a page that is not up would also turn the playfield's taps back on under another page.
void CloseChoicePage();
void ClosePlayServicePage();

}  // namespace signin
