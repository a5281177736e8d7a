/*
 * Runs two countdowns each frame, one that marks a reward box as due and one that starts a special
 * offer, and handles a box from tap to reward. A tap fixes the box's type and opens a claim, the
 * claim button requests an ad, and a rewarded answer closes the claim and passes the type to the
 * congratulation page. Advancing the cycle is a separate call that also saves the next type, so it
 * has to come after the reward has been read. The countdown values live in a shared container, not
 * in this object.
 */
#include "session/RewardBoxManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoVariablesContainer.h"

namespace {

engine::StaticReset reset([] { RewardBoxManager::ins = nullptr; });

constexpr double kCheckDelaySeconds = 3;

std::string Key() {
    return ToString(ENUM_prefsKeys::lastRewardBoxType);
}

// An index outside the table gives an empty value instead of an invalid read: type 3 in a table of
// two strings yields an empty string.
template <class T>
T At(const std::vector<T>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : T{};
}

}  // namespace

void RewardBoxManager::Awake() {
    // A duplicate leaves before it reads the saved type.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    rewardType = 0;
    if (UplayerPrefs::HasKey(Key())) {
        const int stored = UplayerPrefs::GetInt(Key(), 0);
        // Outside the cycle (a damaged store) the cycle starts again.
        rewardType = stored >= 0 && stored < kTypesInTurn ? stored : 0;
    }
    currentRewardType = static_cast<EnumRewardBoxType>(rewardType);
}

void RewardBoxManager::Start() {
    RefreshCarSprite();
    StartCoroutine(CheckForRewardBox());
}

void RewardBoxManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine RewardBoxManager::CheckForRewardBox() {
    co_await engine::WaitForSeconds(kCheckDelaySeconds);
}

void RewardBoxManager::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime);
    CountDown(dt);
    CountDownSpecialOffer(dt);
}

int RewardBoxManager::FreeCarLevel() {
    // With 8 as the last free car the level is 6; with 2 the difference would be 0, so the lower
    // limit makes it 1.
    return std::max(CarRepository::lastFreeCar - 2, 1);
}

void RewardBoxManager::RefreshCarSprite() {
    // Slot 1 is the free car's type number, so the list must have at least two entries before it
    // is written.
    if (rewardSprites.size() < 2) rewardSprites.resize(2);
    rewardSprites[1] = CarRepository::GetCarByIndex(FreeCarLevel()).isometricView;
}

void RewardBoxManager::CountDown(float deltaTime) {
    const bool mainRace = GameManager::IsMainRace();
    // Without a level manager the index is 0, which is below the starting level, so the countdown
    // stands still.
    const int levelIndex = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    // Leaving the main race or entering a mini game pauses the timer and keeps the time left.
    if (!mainRace || levelIndex < kDropFromLevelIndex || MiniGameManager::IsInMiniGame()) return;
    // The frame that takes the timer to zero or below still returns; the next eligible frame
    // restarts it and marks the box. With 0.01 left and a frame of 0.02, the timer goes to -0.01
    // first, and that overshoot is dropped by the restart.
    if (VideoVariablesContainer::rewardBoxTimer > 0) {
        VideoVariablesContainer::rewardBoxTimer -= deltaTime;
        return;
    }
    VideoVariablesContainer::rewardBoxTimer = VideoVariablesContainer::rewardBoxTimerDefault;
    timeToDropRewardBox = true;
}

// Unlike the box timer, this one does not depend on the race or the level, only on its start flag,
// mini games and the cars unlocked.
void RewardBoxManager::CountDownSpecialOffer(float deltaTime) {
    if (!VideoVariablesContainer::startSpecialCounter || MiniGameManager::IsInMiniGame() ||
        CarRepository::lastFreeCar < kOfferFromLastFreeCar)
        return;
    VideoVariablesContainer::intervalInSeconds -= deltaTime;
    if (VideoVariablesContainer::intervalInSeconds > 0) return;
    // The flag is cleared before the popup starts, so the offer fires once until something sets
    // the flag again. The countdown is used up even when there is no offer manager.
    VideoVariablesContainer::startSpecialCounter = false;
    VideoVariablesContainer::intervalInSeconds = 0;
    if (NewOneTimeOfferManager* offers = NewOneTimeOfferManager::Instance)
        offers->StartCoroutine(offers->PopUpNewMethod());
}

void RewardBoxManager::OnBoxClick() {
    ++boxClicks;
    RefreshCarSprite();
    timeToDropRewardBox = false;
    // The type is copied from the saved turn at each tap, so the page, the picture and the reward
    // agree on one value.
    currentRewardType = static_cast<EnumRewardBoxType>(rewardType);
    const int type = static_cast<int>(currentRewardType);
    if (rewardMessage) rewardMessage->text = At(rewardMessages, type);
    if (rewardSprite) {
        rewardSprite->SetSprite(At(rewardSprites, type));
        // The same image serves all types, so the scale is written each time; otherwise the car's
        // 1.2 would carry over to the next box.
        const float scale = currentRewardType == EnumRewardBoxType::FreeCar ? kFreeCarPictureScale : 1;
        rewardSprite->gameObject().transform().SetLocalScale({scale, scale, 1});
    }
    claimOpen_ = true;
    // Request numbers start at 1, so 0 matches none of them: an ad asked for an earlier box cannot
    // pay this one.
    unpaidRequest_ = 0;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenRewardBoxPage();
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::RewardBoxOnBoxClick);
}

void RewardBoxManager::OnClaimClick() {
    FirebaseAnalytics::LogEvent("req_ad_rewardbox");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    const int request = ++nextAdRequest_;
    // A repeated tap replaces the awaited request. After requests 1 and 2, answer 1 is logged but
    // ignored, while answer 2 can pay.
    unpaidRequest_ = request;
    // The manager may be gone when the ad answers, so the callback tests this reference first.
    engine::Ref<RewardBoxManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self, request](bool rewarded) {
        if (self) self->AnswerAd(request, rewarded);
    });
}

// The box opened last pays once: a second answer, or the answer to an earlier request of the
// same box, finds it paid.
void RewardBoxManager::AnswerAd(int request, bool rewarded) {
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::RewardBoxGiveReward, FirebaseLogs::AdsCallback,
                                rewarded ? "True" : "False");
    if (!rewarded || !claimOpen_ || request != unpaidRequest_) return;
    GiveReward();
}

void RewardBoxManager::GiveReward() {
    // The claim is closed before the pages are called, so an answer arriving meanwhile finds
    // nothing left to pay.
    claimOpen_ = false;
    ++claims;
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetRewardBoxCongratulationEvent(static_cast<int>(currentRewardType));
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseRewardBoxPage();
}

// The page's next type follows too, so a confirm without a new tap never pays the same box twice.
void RewardBoxManager::NextRewardType() {
    // The cycle runs 0, 1, 2, 3 and back to 0, since (3 + 1) % 4 is 0. Type 4, the banner
    // remover's gems, is therefore never reached by turns.
    rewardType = (rewardType + 1) % kTypesInTurn;
    UplayerPrefs::SetInt(Key(), rewardType);
    currentRewardType = static_cast<EnumRewardBoxType>(rewardType);
}

// Grants type 4 directly and leaves the cycle, the open claim and the claim counter untouched.
void RewardBoxManager::GiveRewardForRemoveBanner() {
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetRewardBoxCongratulationEvent(
            static_cast<int>(EnumRewardBoxType::FreeGemForBannerRemover));
}

std::string RewardBoxManager::GetRewardSprite(EnumRewardBoxType type) const {
    switch (type) {
        case EnumRewardBoxType::FreeGem:
        case EnumRewardBoxType::FreeGemForBannerRemover:
            return "RewardBox_Gem";
        case EnumRewardBoxType::FreeCar:
            return "RewardBox_Car";
        case EnumRewardBoxType::Earning5X:
            return "RewardBox_Earning";
        case EnumRewardBoxType::TimeWarp:
            return "RewardBox_Warp";
    }
    // Reached only by a value outside the enum.
    return "";
}

std::string RewardBoxManager::GetRewardTextCongrats(EnumRewardBoxType type) const {
    // A text set in the table wins; a missing or empty entry falls back to the built-in wording
    // below.
    const std::string authored = At(congratPageMessages, static_cast<int>(type));
    if (!authored.empty()) return authored;
    switch (type) {
        case EnumRewardBoxType::FreeGem:
            return "x10";
        case EnumRewardBoxType::FreeGemForBannerRemover:
            return "x7";
        case EnumRewardBoxType::FreeCar:
            return "Free Plane";
        case EnumRewardBoxType::Earning5X:
            return "10 min x5 earnings";
        case EnumRewardBoxType::TimeWarp:
            return "30 min income";
    }
    return "";
}

nlohmann::json RewardBoxManager::DumpState() const {
    return {{"timeToDropRewardBox", timeToDropRewardBox},
            {"rewardType", rewardType},
            {"currentRewardType", static_cast<int>(currentRewardType)},
            {"rewardBoxTimer", VideoVariablesContainer::rewardBoxTimer},
            {"startSpecialCounter", VideoVariablesContainer::startSpecialCounter},
            {"intervalInSeconds", VideoVariablesContainer::intervalInSeconds},
            {"boxClicks", boxClicks},
            {"claims", claims}};
}
