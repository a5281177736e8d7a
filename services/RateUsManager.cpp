/*
 * Moves a stored flag from unrated through pending to finished, and pays the diamonds on the last
 * move. The rate button makes it pending; coming back to the game and closing the prompt both end
 * in Finish, which starts the reward routine.
 */
#include "services/RateUsManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Links.h"
#include "services/ServicesSettings.h"
#include "session/DiamondManager.h"
#include "session/UIPagePriorityManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {
engine::StaticReset reset([] { RateUsManager::ins = nullptr; });
constexpr int kPending = 1;
constexpr int kFinished = 3;

void Store(int flag) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RateFlag), flag);
}

void ClosePrompt() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseRateUsWindow();
}
}  // namespace

void RateUsManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // A pending flag loaded from an earlier run still pays once the prompt is closed.
    rateFlag = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RateFlag), 0);
}

void RateUsManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RateUsManager::RateUsButton() {
    platform::Links::Current().Open("market://details?id=" + ServicesSettings::Current().appPackageId);
    clickRateButton = true;
    // A finished flag stays finished, so opening the store page again cannot earn a second reward.
    if (rateFlag == 0) {
        rateFlag = kPending;
        Store(rateFlag);
    }
}

void RateUsManager::OnApplicationPause(bool paused) {
    // Only the first resume after a press counts; later ones leave the prompt alone.
    if (paused || !clickRateButton) return;
    clickRateButton = false;
    ClosePrompt();
    Finish();
}

void RateUsManager::CloseWindow() {
    ClosePrompt();
    Finish();
}

void RateUsManager::DontShowRateUs() {
    ClosePrompt();
    // Finish is bypassed here, so a reward still pending is given up as well.
    rateFlag = kFinished;
    Store(rateFlag);
}

// Only a pending rating pays, and it is finished before the reward starts.
void RateUsManager::Finish() {
    if (rateFlag != kPending) return;
    rateFlag = kFinished;
    Store(rateFlag);
    StartCoroutine(Reward());
}

engine::Routine RateUsManager::Reward() {
    co_await engine::WaitForSeconds(kRewardWaitSeconds);
    // Holds the payment back while a level-up is showing, looking again every 0.2 seconds.
    while (UIPagePriorityManager::ins && UIPagePriorityManager::ins->isLevelUp)
        co_await engine::WaitForSeconds(kRewardWaitSeconds);
    DiamondManager::Add(kRewardDiamonds);
    // The flag is stored already: the diamonds are saved with it, or a quit now loses them.
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    ++rewardsPaid_;
    if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
}

nlohmann::json RateUsManager::DumpState() const {
    return {{"rateFlag", rateFlag}, {"clickRateButton", clickRateButton}, {"rewardsPaid", rewardsPaid_}};
}
