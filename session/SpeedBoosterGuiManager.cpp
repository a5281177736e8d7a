#include "session/SpeedBoosterGuiManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterManager.h"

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
}

void SpeedBoosterGuiManager::SetTimerTextAndSlider(int remainingTime) {
    if (remainingTime > SpeedBoosterManager::kUnlimitedDisplaySeconds) {
        if (timerText) timerText->text = "Unlimited";
        if (slider) slider->SetValue(1);
        return;
    }
    const int t = std::max(remainingTime, 0);
    if (timerText) timerText->text = SpeedBoosterButtonGui::TimeText(t);
    if (slider) slider->SetValue(std::min(1.0f, static_cast<float>(t) / kFullBarSeconds));
}
