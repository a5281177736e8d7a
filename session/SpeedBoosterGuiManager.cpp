/*
 * Fills the speed booster window: the remaining time, its bar and the row of gift items. OnEnable
 * rebuilds all of it whenever the window opens, and SetTimerTextAndSlider can refresh the time
 * alone. The bar value also decides when a gift counts as reached, so the slider and the gifts
 * share BarValue.
 */
#include "session/SpeedBoosterGuiManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "playfield/CarRepository.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardController.h"
#include "session/SpeedRewardManager.h"
#include "session/SpeedRewardRepository.h"

namespace {
engine::StaticReset reset([] { SpeedBoosterGuiManager::ins = nullptr; });
}  // namespace

void SpeedBoosterGuiManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpeedBoosterGuiManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void SpeedBoosterGuiManager::OnEnable() {
    if (SpeedBoosterManager::ins) SetTimerTextAndSlider(SpeedBoosterManager::ins->remainingTime);
    const bool boostShop = engine::Preferences::GetString("boostShopUnlock") == "1";
    if (openBoostShopButton) openBoostShopButton->gameObject().SetActive(boostShop);
    SetRewardItems();
    SetRewardGiftCoin();
}

// Maps the time to 0 through 1: half of kFullBarSeconds gives 0.5, longer times stay at 1 and
// negative ones at 0.
float SpeedBoosterGuiManager::BarValue(int remainingTime) {
    if (remainingTime > SpeedBoosterManager::kUnlimitedDisplaySeconds) return 1;
    return std::min(1.0f, static_cast<float>(std::max(remainingTime, 0)) / kFullBarSeconds);
}

void SpeedBoosterGuiManager::SetRewardItems() {
    constexpr int kFirstGiftLevel = 3;
    SpeedRewardManager* rewards = SpeedRewardManager::ins;
    // Without a booster manager the bar counts as empty.
    const float bar = BarValue(SpeedBoosterManager::ins ? SpeedBoosterManager::ins->remainingTime : 0);
    for (size_t i = 0; i < rewardItem.size(); ++i) {
        if (!rewardItem[i]) continue;
        engine::GameObject& item = *rewardItem[i];
        const int index = static_cast<int>(i);
        // Gifts start at vehicle level 3; below that, or without a reward manager, each item is
        // hidden.
        if (CarRepository::lastFreeCar < kFirstGiftLevel || !rewards) {
            item.SetActive(false);
            continue;
        }
        auto* controller = item.GetComponent<SpeedRewardController>();
        switch (static_cast<ENUM_boosterRewardState>(rewards->ShouldShowItem(index))) {
            case ENUM_boosterRewardState::notAvailable:
                item.SetActive(false);
                break;
            case ENUM_boosterRewardState::complate:
                item.SetActive(true);
                if (controller) controller->SetComplateItem();
                break;
            case ENUM_boosterRewardState::available:
                item.SetActive(true);
                // An available gift completes once the bar has passed its margin; a bar exactly on
                // the margin does not count. The manager is told as well as the cell, so that both
                // hold the same state.
                if (bar > rewards->GetRewardMargin(index)) {
                    if (controller) controller->SetComplateItem();
                    rewards->ChangeItemState(static_cast<int>(ENUM_boosterRewardState::complate), index);
                } else if (controller) {
                    controller->state = 1;
                }
                break;
        }
    }
}

void SpeedBoosterGuiManager::SetRewardGiftCoin() {
    // The same limit as kFirstGiftLevel in SetRewardItems: levels 1 and 2 have no gifts to show.
    if (CarRepository::lastFreeCar <= 2 || !SpeedRewardRepository::ins) return;
    const STRUCT_speedReward gift = SpeedRewardRepository::ins->GetGiftByCarIndex(CarRepository::lastFreeCar);
    for (size_t i = 0; i < rewardItem.size(); ++i) {
        if (!rewardItem[i]) continue;
        // The cell's position in rewardItem selects the gift, so the order of the list matters.
        if (auto* controller = rewardItem[i]->GetComponent<SpeedRewardController>())
            controller->SetRewardText(gift.GiftOfItem(static_cast<int>(i)));
    }
}

void SpeedBoosterGuiManager::SetTimerTextAndSlider(int remainingTime) {
    // Strictly above the limit; at exactly the limit the text still reads "Unlimited" through
    // TimeText, while the slider takes its value from BarValue.
    if (remainingTime > SpeedBoosterManager::kUnlimitedDisplaySeconds) {
        if (timerText) timerText->text = "Unlimited";
        if (slider) slider->SetValue(1);
        return;
    }
    // Clamped so that an expired booster shows "00:00" instead of negative digits.
    const int t = std::max(remainingTime, 0);
    if (timerText) timerText->text = SpeedBoosterButtonGui::TimeText(t);
    if (slider) slider->SetValue(BarValue(t));
}
