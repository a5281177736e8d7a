/*
 * Offers a higher car level in place of the current one, for diamonds or a video. OpenOffer
 * decides whether there is an offer, resets the answer state and installs a callback; each
 * purchase path and the refusal report through Tell to AnswerOffer, which updates the offer timing
 * and delivers the car. The callback and the reward flag are static, so they are not tied to one
 * window's life and must be reset for each offer.
 */
#include "session/FreeUpgradeHudManager.h"

#include <cmath>
#include <string>

#include "backend/ServerApi.h"
#include "engine/core/Statics.h"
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
#include "session/FreeUpgradeManager.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "session/currentCarButtonController.h"
#include "ui/HudEvenetHandler.h"

namespace {
// These belong to no instance, so destroying the window does not clear them.
engine::StaticReset reset([] {
    FreeUpgradeHudManager::callBack = nullptr;
    FreeUpgradeHudManager::rewarded = false;
    FreeUpgradeHudManager::isUpgrade = false;
});

std::string NameOf(int level) {
    return "Lvl" + std::to_string(level) + ": " + CarRepository::GetCarByIndex(level).name;
}

void Tell(bool upgrade) {
    if (FreeUpgradeHudManager::callBack) FreeUpgradeHudManager::callBack(upgrade);
}
}  // namespace

// Fills the window and stores the callback that receives the player's answer: true for the
// upgrade, false for a refusal. The two levels are carLevel and carLevel + addedCar, so 8 and 2
// show cars 8 and 10.
void FreeUpgradeHudManager::SetFreeUpgradeWindow(int carLevel, int addedCar,
                                                 std::function<void(bool)> callback) {
    const int newLevel = carLevel + addedCar;
    const STRUCT_car current = CarRepository::GetCarByIndex(carLevel);
    const STRUCT_car offered = CarRepository::GetCarByIndex(newLevel);
    if (currentCar) currentCar->SetSprite(current.isometricView);
    if (newCar) newCar->SetSprite(offered.isometricView);
    if (currentCarName) currentCarName->text = NameOf(carLevel);
    if (newCarName) newCarName->text = NameOf(newLevel);
    // Speed is shown as a share of the car at index carsLength. With a top speed of 20, an offered
    // speed of 7.6 is rounded to 8 and sets the slider to 0.4. A top speed of 0 leaves the slider
    // alone.
    const float topSpeed = CarRepository::GetCarByIndex(CarRepository::carsLength).movementSpeed;
    if (speedSlider && topSpeed > 0)
        speedSlider->SetValue(static_cast<float>(std::nearbyint(offered.movementSpeed)) / topSpeed);
    if (EarningsSlider) EarningsSlider->SetValue(static_cast<float>(newLevel));
    callBack = std::move(callback);
}

void FreeUpgradeHudManager::PurchaseByDiamond() {
    // A balance equal to the price is enough. The test must come before Reduce, which lowers the
    // balance it reads.
    if (DiamondManager::quantity >= kDiamondPrice) {
        Tell(true);
        isUpgrade = true;
        if (animator) animator->SetTrigger("Changed");
    }
    // Called even when the balance is short: Reduce then deducts nothing and sends the player to
    // the diamond shop.
    DiamondManager::Reduce(kDiamondPrice);
}

void FreeUpgradeHudManager::PurchaseByAd() {
    if (!ServerApi::CheckInternetConnection()) return;
    FirebaseAnalytics::LogEvent("req_ad_freeupgradeHUD");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    engine::Ref<FreeUpgradeHudManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool result) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::FreeUpgradeByAds, FirebaseLogs::AdsCallback,
                                    result ? "True" : "False");
        if (!result) return;
        // Set even if this window is already destroyed, since the flag is static; only the
        // immediate payout needs the instance.
        rewarded = true;
        // The ad answered in this session: upgrade now rather than wait for a resume.
        if (self) self->AdsReward();
    });
}

void FreeUpgradeHudManager::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Ref<FreeUpgradeHudManager> self(this);
    // The resume check is delayed, and the flag is read only when it fires. If the ad callback has
    // paid by then, it does nothing.
    Invoke("AdsReward", kResumeRewardDelaySeconds, [self] {
        if (self) self->AdsReward();
    });
}

void FreeUpgradeHudManager::AdsReward() {
    if (!rewarded) return;
    // Cleared before the reward is given, so the ad callback and the delayed resume check cannot
    // both pay for one video.
    rewarded = false;
    GiveReward();
}

void FreeUpgradeHudManager::GiveReward() {
    Tell(true);
    isUpgrade = true;
    if (animator) animator->SetTrigger("Changed");
}

// One button with two meanings. With an open offer both flags are false, so the first press
// declines and sets isCurrentCar, and the second closes the window. After an upgrade, or when
// there was no offer, a flag is already set and the first press closes it.
void FreeUpgradeHudManager::NotPurchase() {
    if (isUpgrade || isCurrentCar) {
        isUpgrade = false;
        isCurrentCar = false;
        if (HudEvenetHandler::ins) {
            HudEvenetHandler::ins->CloseFreeUpgradeWindow();
            HudEvenetHandler::ins->CloseShop(false);
        }
        return;
    }
    if (animator) animator->SetTrigger("NotPurchase");
    isCurrentCar = true;
    Tell(false);
}

void FreeUpgradeHudManager::OpenOffer() {
    FreeUpgradeManager* upgrade = FreeUpgradeManager::ins;
    const int level = currentCarButtonController::ins ? currentCarButtonController::ins->carIndex : 0;
    // Everything left from the previous offer is dropped before the new one is judged; an old
    // rewarded flag would otherwise pay out the new offer without a video.
    isUpgrade = false;
    isCurrentCar = false;
    rewarded = false;
    offerAnswered_ = false;
    offerTaken_ = false;
    bool offered = false;
    if (upgrade && level > 0) {
        // The highest level bought may have grown since the start.
        upgrade->SetLastFreeCar();
        offered = upgrade->ShouldShowUpgrade(level);
    }
    if (offered) {
        upgrade->UpdateLastShowTime();
        const int added = upgrade->GetAddedCarLevel();
        engine::Ref<FreeUpgradeHudManager> self(this);
        // Both levels are captured as they are now, so a change of the shop button's car while the
        // window is open does not alter the result. With level 8 and 2 added, accepting delivers
        // 10 and declining reports 8.
        SetFreeUpgradeWindow(level, added, [self, level, added](bool upgraded) {
            if (self) self->AnswerOffer(upgraded, upgraded ? level + added : level);
        });
        ShowOffer(true, "Take Lvl" + std::to_string(level + added) + " instead of Lvl" +
                            std::to_string(level) + "!");
    } else if (CarRepository::lastFreeCar < (upgrade ? upgrade->startLevel : 6)) {
        // The start level is given as the reason only while lastFreeCar is below it; 6 stands in
        // when there is no upgrade manager.
        ShowOffer(false, "Free upgrades start at plane level " +
                             std::to_string(upgrade ? upgrade->startLevel : 6) + ".");
    } else {
        ShowOffer(false, "No free upgrade right now. Check back soon!");
    }
    // Opened in every case; without an offer it shows only the reason.
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenFreeUpgradeWindow();
}

void FreeUpgradeHudManager::ShowOffer(bool shown, const std::string& text) {
    if (offerParts) offerParts->SetActive(shown);
    if (purchaseButtons) purchaseButtons->SetActive(shown);
    if (message) message->text = text;
    if (notPurchaseLabel) notPurchaseLabel->text = shown ? "No, thanks" : "Close";
    // Without an offer the button only closes the window.
    if (!shown) isCurrentCar = true;
    // Drops the callback of an earlier offer, so that nothing can still answer it through this
    // window.
    if (!shown) callBack = nullptr;
}

// A refusal is not final: decline, then accept passes the test below because offerTaken_ is still
// false, and the car is delivered. Accepting twice, or declining after any answer, returns at
// once.
void FreeUpgradeHudManager::AnswerOffer(bool upgraded, int level) {
    // Taken once: a later answer (the video after the diamonds) gives nothing more.
    if (offerAnswered_ && (!upgraded || offerTaken_)) return;
    offerAnswered_ = true;
    offerTaken_ = upgraded;
    // The timing is updated for either answer: an accepted offer and a refused one each have their
    // own call on the upgrade manager.
    if (FreeUpgradeManager* upgrade = FreeUpgradeManager::ins) {
        if (upgraded)
            upgrade->IncreaseEarnedTime();
        else
            upgrade->ChangeIntervalTime();
    }
    if (notPurchaseLabel) notPurchaseLabel->text = "Close";
    if (!upgraded) {
        if (message) message->text = "Offer declined: Lvl" + std::to_string(level) + " stays in the shop.";
        return;
    }
    // Reached only for an accepted offer; the purchase buttons are hidden next so it cannot be
    // bought again.
    DeliverLevel(level);
    if (purchaseButtons) purchaseButtons->SetActive(false);
    if (message) message->text = "Lvl" + std::to_string(level) + " is on your board!";
}

// On a free slot; with the parking full the level waits in the box queue.
void FreeUpgradeHudManager::DeliverLevel(int level) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (lot && !lot->IsParkingFull())
        lot->GenerateRandomCar(level);
    else if (BoxManager::ins)
        BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), level);
    // Runs whichever way the level was delivered, so a car still waiting in the box queue is
    // counted too, under the current race.
    if (CarCounter::ins)
        CarCounter::ins->SetCountCarByIndex(level, static_cast<int>(GameManager::enumRaceType));
    // Refreshed last, after the count has changed, in both the shop and the current-car button.
    if (ShopManager::ins) ShopManager::ins->UpdateCarBuyablePossibility();
    if (currentCarButtonController::ins) currentCarButtonController::ins->UpdateCarBuyablePossibility();
}
