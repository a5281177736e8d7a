/*
 * Keeps the player's consent as the text "1" in the preferences: the button writes it and hides
 * the page, and Consented accepts exactly that text.
 */
#include "services/ConsentMenu.h"

#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/LogManager.h"

namespace {
// Both statics outlive the component, so the reset drops the old page and callback.
engine::StaticReset reset([] {
    ConsentMenu::staticMenu = {};
    ConsentMenu::openPrivacyPolicy = nullptr;
});
}  // namespace

void ConsentMenu::Awake() {
    staticMenu = menu;
}

// Written to memory only: the preference store's next save takes it to disk.
void ConsentMenu::ConsentBtn() {
    engine::Preferences::SetString(kPrivacyPolicyKey, "1");
    if (menu) menu->SetActive(false);
}

void ConsentMenu::PrivacyPolicyBtn() {
    if (openPrivacyPolicy) {
        openPrivacyPolicy();
    } else {
        LogManager::Warning("ConsentMenu: nothing opens the privacy policy yet");
    }
}

bool ConsentMenu::Consented() {
    return engine::Preferences::GetString(kPrivacyPolicyKey) == "1";
}
