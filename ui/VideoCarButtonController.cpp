/*
 * Offers one car level on a HUD button and delivers it for diamonds or for a watched video.
 * InitButton waits for the catalogue and stores the offer in LastCar and carIndex; BuyCar then
 * either pays and delivers at once, or shows an ad whose answer passes through AnswerVideo and,
 * after a short delay, AdsReward. Both ways end in DeliverLevel and Restart, which loads the next
 * offer. The video cool-down is kept in VideoVariablesContainer as an end time, so it does not
 * depend on this button staying alive.
 */
#include "ui/VideoCarButtonController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/GameConfig.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "ui/GameHudController.h"
#include "ui/InGameNotification.h"
#include "ui/ShopingSoundFxController.h"
#include "ui/VideoVariablesContainer.h"

namespace {
engine::StaticReset reset([] { VideoCarButtonController::ins = nullptr; });

void Message(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}
}  // namespace

void VideoCarButtonController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void VideoCarButtonController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void VideoCarButtonController::Start() {
    isAnimating = false;
    StartCoroutine(InitButton());
}

bool VideoCarButtonController::DiamondMode() {
    // All three conditions must hold; without a GameConfig the button falls back to videos.
    return GameManager::IsMainRace() && GameConfig::Ins && GameConfig::Ins->isGetCarbuttonByGem;
}

double VideoCarButtonController::CoolDownLeft() {
    const VideoVariablesContainer* shared = VideoVariablesContainer::ins;
    if (!shared) return 0;
    // The end time is compared with the engine clock: an end of 130 at time 100 leaves 30 seconds.
    // Without the container there is no cool-down at all.
    const double left = shared->newVideoTime - engine::Time::time;
    return left > 0 ? left : 0;
}

engine::Routine VideoCarButtonController::InitButton() {
    // Waits before the first test, so even with a loaded catalogue a new offer appears only after
    // 0.1 seconds.
    do {
        co_await engine::WaitForSeconds(kInitPollSeconds);
    } while (CarRepository::carsLength == 0);
    LastCar = CarRepository::GetVideoButtonCar();
    if (GameManager::IsMainRace() && txtGemCount) txtGemCount->text = std::to_string(LastCar.diamondCost);
    // A negative index means there is no car to offer. LastCar has already been replaced by then,
    // but carIndex and the picture keep the earlier offer.
    if (LastCar.index < 0) {
        engine::Debug::LogError("Video Car index is not valid");
        co_return;
    }
    // The catalogue index counts from 0 and the level from 1, so index 4 is offered and delivered
    // as level 5.
    SetButton(LastCar.index + 1, LastCar.isometricView);
}

void VideoCarButtonController::SetButton(int carId, const std::string& carSprite) {
    carIndex = carId;
    if (carImg) carImg->SetSprite(carSprite);
    if (carIndexTxt) carIndexTxt->text = std::to_string(carId);
}

void VideoCarButtonController::Update() {
    // Diamond mode has no cool-down, so the fill is emptied and the rest of the update skipped.
    // The mode is read again on each update, so the icons follow a change of the setting.
    if (DiamondMode()) {
        if (animationImage) animationImage->SetFillAmount(0);
        engine::SetShown(adsIcon.get(), false);
        engine::SetShown(txtWatch.get(), false);
        engine::SetShown(gemIcon.get(), true);
        engine::SetShown(txtGemCount.get(), true);
        if (txtGemCount) txtGemCount->text = std::to_string(LastCar.diamondCost);
        return;
    }
    // Outside the main race the four icons and texts are left as the scene has them.
    if (GameManager::IsMainRace()) {
        engine::SetShown(adsIcon.get(), true);
        engine::SetShown(txtWatch.get(), true);
        engine::SetShown(gemIcon.get(), false);
        engine::SetShown(txtGemCount.get(), false);
    }
    const double left = CoolDownLeft();
    if (left > 0) {
        // left is a double, so this is no integer division: 30 of 60 seconds gives a fill of 0.5.
        if (animationImage) animationImage->SetFillAmount(static_cast<float>(left / videoRefreshTime));
        if (InGameNotification::ins) InGameNotification::ins->HideVideoCarTag();
    } else if (animationImage) {
        animationImage->SetFillAmount(0);
    }
}

void VideoCarButtonController::BuyCar() {
    if (DiamondMode()) {
        // Read before the payment, because a balance of exactly the price would look too small
        // once it is taken. Reduce is called in either case, but only an affordable purchase goes
        // on to delivery.
        const bool enough = DiamondManager::quantity >= LastCar.diamondCost;
        DiamondManager::Reduce(LastCar.diamondCost);
        if (!enough) return;
        if (ShopingSoundFxController::ins) ShopingSoundFxController::ins->playSoundFx();
        DeliverLevel(LastCar.index + 1);
        Restart();
        rewarded = false;
        return;
    }
    if (const double left = CoolDownLeft(); left > 0) {
        const std::string what = GameManager::IsMainRace() ? "Next free plane available within "
                                                           : "Next free car available within ";
        // Rounded up, so 12.3 seconds reads as 13s and a running cool-down never shows 0s.
        Message(what + std::to_string(static_cast<int>(std::ceil(left))) + "s");
        return;
    }
    if (!ServerApi::CheckInternetConnection()) {
        Message("Video not ready, Check your internet connection!");
        return;
    }
    FirebaseAnalytics::LogEvent("req_ad_main");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    // The ad answers later, when this button may be gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<VideoCarButtonController> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool result) {
        if (self) self->AnswerVideo(result);
    });
}

void VideoCarButtonController::AnswerVideo(bool result) {
    // Only a watched video schedules the reward; a failed one starts no cool-down, so the player
    // can try again. Both outcomes are logged.
    if (result) {
        rewarded = true;
        engine::Ref<VideoCarButtonController> self(this);
        Invoke("AdsReward", kRewardDelaySeconds, [self] {
            if (self) self->AdsReward();
        });
    }
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::BuyingCarByVideoAds, FirebaseLogs::AdsCallback,
                                result ? "True" : "False");
}

void VideoCarButtonController::AdsReward() {
    // The flag is used up before delivery, so a second call for the same video gives nothing.
    if (!rewarded) return;
    rewarded = false;
    DeliverLevel(carIndex);
    // The cool-down starts at delivery, not at the click: a reward given at time 200 allows the
    // next video at 260.
    if (VideoVariablesContainer::ins)
        VideoVariablesContainer::ins->newVideoTime =
            static_cast<float>(engine::Time::time) + videoRefreshTime;
    Restart();
}

void VideoCarButtonController::DeliverLevel(int level) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    // With a free place the car is put straight on the lot. A full or absent lot turns it into a
    // bonus box holding the same level, so the reward is not lost for want of space.
    if (lot && !lot->IsParkingFull()) {
        lot->GenerateRandomCar(level);
    } else if (BoxManager::ins) {
        BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), level);
    }
    if (CarCounter::ins)
        CarCounter::ins->SetCountCarByIndex(level, static_cast<int>(GameManager::enumRaceType));
    ++delivered;
    auto* animator = gameObject().GetComponent<engine::Animator>();
    // Played from the start each time, and skipped when the animator has no such state.
    if (animator && animator->HasState(kDeliveredState)) animator->Play(kDeliveredState, 0, 0);
}

void VideoCarButtonController::Restart() {
    // A coroutine needs an active object; when the button is hidden the old offer simply stays.
    if (gameObject().activeInHierarchy()) StartCoroutine(InitButton());
}

nlohmann::json VideoCarButtonController::DumpState() const {
    return {{"carIndex", carIndex},
            {"rewarded", rewarded},
            {"delivered", delivered},
            {"diamondMode", DiamondMode()},
            {"coolDownSeconds", CoolDownLeft()},
            {"fill", animationImage ? animationImage->fillAmount() : 0.0f}};
}
