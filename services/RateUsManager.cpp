#include "services/RateUsManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { RateUsManager::ins = nullptr; });
constexpr int kFinished = 3;
}  // namespace

void RateUsManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    rateFlag = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RateFlag), 0);
}

void RateUsManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RateUsManager::DontShowRateUs() {
    CloseWindow();
    rateFlag = kFinished;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RateFlag), rateFlag);
}

void RateUsManager::CloseWindow() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseRateUsWindow();
}
