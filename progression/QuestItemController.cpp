/*
 * Fills one quest item and handles its claim. Each of the three fill methods sets the requirement
 * and the quest mode, works out the progress from a counter or a status, and passes it to
 * SetProgress, which caps it and shows the claim button once the requirement is met. ClaimQuest
 * later uses the mode to choose the manager that gets the claim, then destroys the item.
 */
#include "progression/QuestItemController.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "playfield/CarCounter.h"
#include "progression/AchievementsQuestManeger.h"
#include "progression/DailyQuestManager.h"
#include "progression/GloryCollectedRepositories.h"
#include "progression/GloryQuestManager.h"
#include "progression/QuestGuiController.h"
#include "services/AdsCounter.h"
#include "ui/ParticleManager.h"

namespace {

// The window's first prize picture, or "diamond" when there is no window or its list is empty.
std::string FirstPrizeSprite() {
    const QuestGuiController* window = QuestGuiController::ins;
    return window && !window->prizesSprite.empty() ? window->prizesSprite.front() : std::string("diamond");
}

}  // namespace

void QuestItemController::SetTitle(const std::string& text) const {
    if (questTitle) questTitle->text = text;
}

void QuestItemController::SetPrizeText(const std::string& text) const {
    if (prizeText) prizeText->text = text;
}

void QuestItemController::SetPrizePicture(const std::string& sprite) const {
    if (prizeImage) prizeImage->SetSprite(sprite);
}

void QuestItemController::SetQuestItem(int id, int prizeValue, int requireQuantity, int carIndex,
                                       ENUM_questStatus status, int nextQuest, ENUM_raceType raceType) {
    _carRequireIndex = carIndex;
    questMode = ENUM_questMode::achievementsQuest;
    // Set before SetProgress, which compares against it; otherwise the item would be measured by
    // its previous requirement.
    _requireQuantity = requireQuantity;
    SetProgress(CarCounter::ins ? CarCounter::ins->GetCountCarByIndex(carIndex, static_cast<int>(raceType))
                                : 0);
    // Equality is enough because SetProgress caps the value: with 5 required and 7 counted,
    // _progress is 5. The parameter id is passed since _id is not set until later.
    if (_progress == _requireQuantity && AchievementsQuestManeger::ins)
        AchievementsQuestManeger::ins->UpdateQuestItem(id);
    _prizeValue = prizeValue;
    _Status = status;
    _id = id;
    _nextQuest = nextQuest;
    const bool planes = raceType == ENUM_raceType::central;
    SetTitle("Get " + std::to_string(requireQuantity) + " Lv." + std::to_string(carIndex) + " " +
             (planes ? "planes" : "cars") + " in the " + ToString(raceType) + " Airport");
    SetPrizeText("x" + std::to_string(prizeValue));
    UpdateQuestItemUI();
    SetPrizePicture(FirstPrizeSprite());
}

void QuestItemController::SetDailyQuestItem(int id, const std::string& title, int prizeValue,
                                            int requireQuantity, ENUM_questStatus status,
                                            ENUM_dailyMode dailyMode) {
    _requireQuantity = requireQuantity;
    questMode = ENUM_questMode::dailyQuest;
    _dailyMode = dailyMode;
    int progress = 0;
    // Each mode has its own counter, and a missing counter reads as 0. QuestRepository::DailyReset
    // clears both, so the progress covers one day.
    if (dailyMode == ENUM_dailyMode::brantel)
        progress = CarCounter::ins ? CarCounter::ins->brantel : 0;
    else
        progress = AdsCounter::ins ? AdsCounter::ins->GetWatchedAds() : 0;
    SetProgress(progress);
    if (_progress == _requireQuantity && DailyQuestManager::ins)
        DailyQuestManager::ins->UpdateDailyQuestItem(id);
    _prizeValue = prizeValue;
    _Status = status;
    _id = id;
    SetTitle(title);
    SetPrizeText(std::to_string(prizeValue));
    UpdateQuestItemUI();
    SetPrizePicture(FirstPrizeSprite());
}

void QuestItemController::SetGloryQuestItem(int threshold, ENUM_questStatus status) {
    // Reaching the rank is all or nothing, so the bar has a single step: (0/1) or (1/1).
    _requireQuantity = 1;
    questMode = ENUM_questMode::gloryQuest;
    _Status = status;
    int progress = 0;
    if (status == ENUM_questStatus::completed) {
        // Overrides the last place given by FillGloryQuestItems, so a reward ready to claim stands
        // at the top.
        gameObject().SetAsFirstSibling();
        progress = 1;
    }
    SetProgress(progress);
    SetPrizeText("");
    SetTitle("Reach top " + std::to_string(threshold) + " in Leader Board");
    SetPrizePicture(GloryCollectedRepositories::GetGloryImage(threshold));
}

// Below the requirement the button and status stay as they were; nothing here hides the button
// again. A requirement of 0 is met at once by a progress of 0.
void QuestItemController::SetProgress(int progress) {
    if (progress < _requireQuantity) {
        _progress = progress;
    } else {
        // The bar never shows more than the requirement.
        _progress = _requireQuantity;
        _Status = ENUM_questStatus::completed;
        if (claimButton) claimButton->SetActive(true);
        if (particlePos && ParticleManager::ins && ParticleManager::ins->UnderClimeItem) {
            engine::GameObject* effect =
                engine::GameObject::Instantiate(ParticleManager::ins->UnderClimeItem, particlePos.get());
            effect->SetAsFirstSibling();
        }
    }
    UpdateQuestItemUI();
}

void QuestItemController::UpdateQuestItemUI() {
    // At least 1, so a requirement of 0 does not divide by zero. With 2 of 5 the slider gets 0.4
    // and the text reads (2/5).
    const int requirement = std::max(_requireQuantity, 1);
    if (progressBarSlider)
        progressBarSlider->SetValue(static_cast<float>(_progress) / static_cast<float>(requirement));
    if (progressBarText)
        progressBarText->text =
            "(" + std::to_string(_progress) + "/" + std::to_string(_requireQuantity) + ")";
}

void QuestItemController::ClaimQuest() {
    // A second tap before the item is gone claims nothing more.
    if (claimed_) return;
    // Set before any manager is called and never cleared, so an item can be claimed once in its
    // life.
    claimed_ = true;
    if (claimButton) claimButton->SetActive(false);
    switch (questMode) {
        case ENUM_questMode::gloryQuest:
            if (GloryQuestManager::ins) GloryQuestManager::ins->ClaimGloryItem();
            break;
        case ENUM_questMode::achievementsQuest:
            if (AchievementsQuestManeger::ins) AchievementsQuestManeger::ins->ClaimQuestItem(this);
            break;
        case ENUM_questMode::dailyQuest:
            if (DailyQuestManager::ins) DailyQuestManager::ins->ClaimDailyItem(this);
            break;
    }
    // Comes last because the managers above receive this item and read it while it still exists.
    // It goes even when the manager is absent.
    engine::GameObject::Destroy(&gameObject());
}
