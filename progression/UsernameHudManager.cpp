/*
 * Runs the name window, from opening it to handing a new name to ServerApi. OnEnable brings the
 * window to its starting state: busy sign hidden, field prepared, continue button off.
 * ChangeUsernameButton checks the text, shows the busy sign and starts the change as a coroutine
 * on ServerApi's component. InteractableButton, NotInteractableButton and Closeloading switch the
 * controls, and the references are checked before use, so a window lacking a control still works.
 */
#include "progression/UsernameHudManager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "progression/UserManager.h"

namespace {
engine::StaticReset reset([] { UsernameHudManager::ins = nullptr; });
}  // namespace

void UsernameHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UsernameHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UsernameHudManager::OnEnable() {
    Closeloading();
    if (username) {
        username->contentType = engine::ContentType::Alphanumeric;
        username->characterLimit = characterLimit;
        // A name the field would not take (the game's own "Captain_..." names) is not shown cut
        // and cleaned into another one: the field starts empty then.
        username->SetTextWithoutNotify(IsValidName(UserManager::userName) ? UserManager::userName : "");
    }
    // The button starts off even when the field shows a valid name; it stays so until
    // InteractableButton is called.
    NotInteractableButton();
}

bool UsernameHudManager::IsValidName(const std::string& name) const {
    return IsValidName(name, characterLimit);
}

// The size is counted in bytes, which equals characters here because bytes from 0x80 up are
// refused. With limit 15, "Player7" passes, while "Captain_7" fails on the underscore and 16
// letters fail on length. The unsigned char parameter keeps isalnum within the range it accepts,
// and the 0x80 test keeps the locale from admitting other letters.
bool UsernameHudManager::IsValidName(const std::string& name, int limit) {
    return !name.empty() && static_cast<int>(name.size()) <= limit &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
}

void UsernameHudManager::ChangeUsernameButton() {
    if (!username) return;
    const std::string name = username->text();
    // The field filters typing, but the name goes into the store and every leaderboard record.
    if (!IsValidName(name)) return;
    if (loading) loading->SetActive(true);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->ChangeUsername(name));
}

// Works in one direction: an empty field turns the button off, but text in the field does not turn
// it on.
void UsernameHudManager::CheckedInputText() {
    if (username && username->text().empty()) NotInteractableButton();
}

void UsernameHudManager::InteractableButton() {
    if (continueBtn) continueBtn->SetInteractable(true);
}

void UsernameHudManager::NotInteractableButton() {
    if (continueBtn) continueBtn->SetInteractable(false);
}

void UsernameHudManager::Closeloading() {
    if (loading) loading->SetActive(false);
}

// A missing control is reported as empty text or false.
nlohmann::json UsernameHudManager::DumpState() const {
    return {{"username", username ? username->text() : ""},
            {"continueBtn", continueBtn && continueBtn->interactable()},
            {"loading", loading && loading->activeSelf()},
            {"characterLimit", characterLimit}};
}
