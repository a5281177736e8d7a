/*
 * Fills the page that follows the merging of two cars. SetUnlocedCarPage takes the merged level
 * and derives the rest from it: the pictures through PictureOf, then the name, sliders and coins
 * per second from the next level's catalogue entry, and last the extra-plane button on the HUD.
 * Widgets that are not set are skipped.
 */
#include "ui/UnlockedCarHudController.h"

#include <cmath>
#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "ui/HudEvenetHandler.h"
#include "ui/LevelUpSoundFxController.h"

namespace {

engine::StaticReset reset([] { UnlockedCarHudController::ins = nullptr; });

constexpr float kLapSeconds = 60;

void SetPicture(engine::Image* image, int carIndex) {
    if (image) image->sprite = UnlockedCarHudController::PictureOf(carIndex);
}

}  // namespace

void UnlockedCarHudController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UnlockedCarHudController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Sprite UnlockedCarHudController::PictureOf(int carIndex) {
    const engine::SpriteRef art = CarTemplates::ParkedArt(carIndex);
    return {art.name, art.size, art.color, art.label, art.pixelsPerUnit};
}

void UnlockedCarHudController::SetUnlocedCarPage(int carIndex) {
    const int newLevel = carIndex + 1;
    SetPicture(lOldCar.get(), carIndex);
    SetPicture(rOldCar.get(), carIndex);
    SetPicture(newCarImg.get(), newLevel);
    SetPicture(nextCarImgButton.get(), newLevel);
    // Levels count from 1 here. With 10 cars, carIndex 8 still previews level 10, while carIndex 9
    // makes level 10 the new car and hides the preview.
    if (CarRepository::carsLength < carIndex + 2) {
        if (nextCarPack) nextCarPack->SetActive(false);
    } else {
        if (nextCarPack) nextCarPack->SetActive(true);
        SetPicture(nextCarImg.get(), carIndex + 2);
    }
    const STRUCT_car car = CarRepository::GetCarByIndex(newLevel);
    if (carName) carName->text = "Lvl." + std::to_string(newLevel) + " " + car.name;
    // The car's place in the catalogue as a fraction: index 4 of 10 cars puts both sliders at 0.5.
    // An empty catalogue gives 0 instead of a division by zero.
    const float share = CarRepository::carsLength > 0 ? static_cast<float>(car.index + 1) /
                                                            static_cast<float>(CarRepository::carsLength)
                                                      : 0;
    if (speedSlider) speedSlider->SetValue(share);
    if (EarningsSlider) EarningsSlider->SetValue(share);
    // movementSpeed works as laps per minute: 12 gives a 5-second lap, and 23 coins a lap then
    // show as 4 a second after rounding down. A speed of 0 shows 0.
    const float lapSeconds = car.movementSpeed > 0 ? kLapSeconds / car.movementSpeed : 0;
    const double perSecond = lapSeconds > 0 ? std::floor(car.coinEarning / lapSeconds) : 0;
    if (carEarningText) carEarningText->text = CommonFunctions::GetShowableCoinWithUnit(perSecond) + "/sec";
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub) return;
    // The choice rests on lastFreeCar, not on the level this page shows. The coroutine is started
    // on the hub, so it belongs to the hub and not to this page.
    if (CarRepository::lastFreeCar >= kExtraPlaneFromLevel) {
        hub->StartCoroutine(hub->ShowExtraPlaneButton());
    } else {
        hub->HideExtraPlaneButton();
    }
}

void UnlockedCarHudController::PlaySoundFx() {
    if (LevelUpSoundFxController::ins) LevelUpSoundFxController::ins->playSoundFx();
}
