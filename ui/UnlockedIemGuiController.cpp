/*
 * Prepares one shared popup for three kinds of occasion and undoes it on close. SetGuiItem handles
 * tutorial steps, SetEventGui an event and FillMiniGame the two mini-game unlocks; each writes the
 * same title, body and icon. The flags isEvent and isMini remember which kind was prepared, and
 * CloseWindow reads them to decide whether to restore the tabs, just close, or move the tutorial
 * on. A new kind of popup therefore has to set or clear these flags as well as its texts.
 */
#include "ui/UnlockedIemGuiController.h"

#include <optional>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"

namespace {

engine::StaticReset reset([] { UnlockedIemGuiController::ins = nullptr; });

// Two separate numberings follow: the Element values go to TutorialElementPosition, the Item
// values to TutorialManager::SetItemState. The same feature has a different number in each, as the
// quest does with 15 and 1.
constexpr int kLuckySpinElement = 13;
constexpr int kQuestElement = 15;
constexpr int kTimeWarpElement = 14;
constexpr int kExchangeElement = 6;
constexpr int kLuckySpinItem = 0;
constexpr int kQuestItem = 1;
constexpr int kTimeWarpItem = 2;
constexpr int kBoosterItem = 3;

void ShowElement(int element) {
    if (TutorialElementPosition::ins) TutorialElementPosition::ins->ShowElement(element);
}

void SetItem(int item) {
    if (TutorialManager::ins) TutorialManager::ins->SetItemState(item, true);
}

}  // namespace

void UnlockedIemGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UnlockedIemGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UnlockedIemGuiController::SetTitle(const std::string& text) const {
    if (title) title->text = text;
}

void UnlockedIemGuiController::SetPicture(const engine::Sprite& picture) const {
    if (icon) icon->sprite = picture;
}

void UnlockedIemGuiController::SetPictureOfElement(int element) const {
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    engine::RectTransform* rect = elements ? elements->ElementRect(element) : nullptr;
    if (!rect) return;
    // Looks at one image per child; when that image has no sprite the search moves on to the next
    // child. If no child has one, the icon keeps the picture of the previous popup.
    for (size_t i = 0; i < rect->gameObject().childCount(); ++i) {
        const auto* image = rect->gameObject().GetChild(i)->GetComponentInChildren<engine::Image>(true);
        if (image && image->sprite) {
            SetPicture(*image->sprite);
            return;
        }
    }
}

void UnlockedIemGuiController::SetBody(const std::string& text) const {
    if (body) body->text = text;
}

void UnlockedIemGuiController::SetStepBody(int id) const {
    const std::optional<TutorialStep> step =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(id) : std::nullopt;
    // The default line covers both a missing repository and an unknown id. A step that exists
    // without a description gives an empty line, not the default.
    SetBody(step ? step->description : kDefaultBody);
}

void UnlockedIemGuiController::SetGuiItem(int id) {
    // Clears what an earlier event popup left behind; otherwise CloseWindow would take its event
    // branch and the tutorial would not advance.
    isEvent = false;
    // A tutorial popup says the step's words under the feature's picture.
    if (id == kLuckySpinStep || id == kQuestStep || id == kTimeWarpStep || id == kBoosterStep)
        SetStepBody(id);
    switch (id) {
        case kLuckySpinStep:
            SetTitle("LUCKYSPIN UNLOCKED!");
            SetPicture(luckySpine);
            ShowElement(kLuckySpinElement);
            SetItem(kLuckySpinItem);
            break;
        case kQuestStep:
            SetTitle("QUEST UNLOCKED!");
            SetPictureOfElement(kQuestElement);
            ShowElement(kQuestElement);
            SetItem(kQuestItem);
            break;
        case kTimeWarpStep:
            SetTitle("TIMEWARP UNLOCKED!");
            SetPictureOfElement(kTimeWarpElement);
            ShowElement(kTimeWarpElement);
            SetItem(kTimeWarpItem);
            break;
        case kBoosterStep:
            SetTitle("BOOSTER UNLOCKED!");
            SetPicture(boosterSpr);
            SetItem(kBoosterItem);
            break;
        // Title, picture and body stay as they were, since this id only brings back icons and item
        // states.
        case kRestoreAll:
            RestoreByLevel();
            break;
        default:
            break;
    }
}

// The features the player's level has already reached, after a start or a level-up.
void UnlockedIemGuiController::RestoreByLevel() const {
    // The tests are independent, so each level also gets what lower levels gave. Level 13 brings
    // back the quest, exchange and time warp, but the booster needs 17. The exchange has only an
    // icon to show and the booster only an item state to set.
    const int level = TutorialManager::CurrentLevelIndex();
    if (level > 9) {
        ShowElement(kQuestElement);
        SetItem(kQuestItem);
    }
    if (level > 10) ShowElement(kExchangeElement);
    if (level > 12) {
        ShowElement(kTimeWarpElement);
        SetItem(kTimeWarpItem);
    }
    if (level > 16) SetItem(kBoosterItem);
}

void UnlockedIemGuiController::SetEventGui() {
    // Closing does not clear this flag; it stays true until the next SetGuiItem call.
    isEvent = true;
    SetBody(kDefaultBody);
    SetTitle("NEW EVENT");
    SetPicture(eventIcon);
    engine::SetShown(eventButton, true);
}

void UnlockedIemGuiController::FillMiniGame(const std::string& text, const engine::Sprite& picture) {
    // Makes the next CloseWindow take the mini-game branch, which resets the flag itself.
    isMini = true;
    SetBody(kDefaultBody);
    SetTitle(text);
    SetPicture(picture);
    if (!unlockTabs.empty()) engine::SetShown(unlockTabs[0], true);
    // Two different members whose names differ only in the first letter: miniGameButton is shown
    // and MiniGameButton hidden.
    engine::SetShown(miniGameButton, true);
    engine::SetShown(MiniGameButton, false);
}

void UnlockedIemGuiController::SetMiniGameGui() {
    FillMiniGame("New Adventure Unlocked", miniGameSprite);
}

void UnlockedIemGuiController::SetIdleMiniGameGui() {
    FillMiniGame("Poor or Rich Unlocked", duriRarMiniGame);
}

void UnlockedIemGuiController::CloseWindow(bool flag) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    // Tested first, so a mini-game popup closes this way whatever flag and isEvent say, and the
    // tutorial does not move.
    if (isMini) {
        if (hub) hub->CloseUnlockTourItemPage();
        engine::SetShown(miniGameButton, false);
        isMini = false;
        // Needs both tabs. The first is left visible and the second hidden, then the second is
        // moved to the first one's place among its siblings.
        if (unlockTabs.size() >= 2 && unlockTabs[0] && unlockTabs[1]) {
            unlockTabs[0]->SetActive(true);
            unlockTabs[1]->SetActive(false);
            unlockTabs[1]->SetSiblingIndex(unlockTabs[0]->GetSiblingIndex());
        }
        return;
    }
    // A true flag closes a tutorial popup without advancing the tutorial, just as for an event.
    if (flag || isEvent) {
        if (AssetBundleNewLoader::ins) engine::SetShown(eventButton, false);
        if (hub) hub->CloseUnlockTourItemPage();
        return;
    }
    // Only a plain tutorial popup gets here. The lock is released and the mode set to -1 before
    // the next step is asked for, so GoToNextTutorial runs with both already changed.
    if (TutorialManager* tutorial = TutorialManager::ins) {
        tutorial->SetLockObject(false);
        tutorial->SetTutorialMode(-1);
        tutorial->GoToNextTutorial();
    }
    if (hub) hub->CloseUnlockTourItemPage();
}

nlohmann::json UnlockedIemGuiController::DumpState() const {
    return {{"isEvent", isEvent}, {"isMini", isMini}, {"title", title ? title->text : ""}};
}
