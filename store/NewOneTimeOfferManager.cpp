/*
 * Drops the one-time offer box, opens its popup and pays the bought pack. PopUpNewMethod waits for
 * room on the parking and then creates the box; ShowPopup opens the popup from the template that
 * routine may have switched to the tablet one. GiveRewards later finds the pack from the stored
 * band and the bought product id. Two static flags guard the drop: `isActive` covers a drop under
 * way, `isOneTimeOfferBoxInParking` a box that is out, and Reset clears both.
 */
#include "store/NewOneTimeOfferManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ParkingLotManager.h"
#include "services/BannerManager.h"
#include "session/DiamondManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/SpecialOfferPopup.h"
#include "ui/DeviceSettingsManager.h"
#include "ui/VideoVariablesContainer.h"

namespace {
// The flags are static like the instance pointer, so they need the same reset; a leftover
// `isActive` would block every later drop.
engine::StaticReset reset([] {
    NewOneTimeOfferManager::Instance = nullptr;
    NewOneTimeOfferManager::Reset();
});

constexpr const char* kPackPrefix = "special_onetime_offer_0";
// The longest single boost GiveRewards asks for; longer pack times are split into steps of this
// length.
constexpr int kSpeedStepSeconds = 150;
constexpr int kSpeedLabel = 0;
constexpr int kBoxLabel = 3;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// "special_onetime_offer_01" to "_03": packs 0 to 2; -1 for any other id.
int PackOfProduct(const std::string& productId) {
    const std::string prefix = kPackPrefix;
    // The size check allows exactly one character after the prefix, so an id ending in "010" is
    // refused before its last digit is looked at.
    if (productId.size() != prefix.size() + 1 || productId.compare(0, prefix.size(), prefix) != 0) return -1;
    const char digit = productId.back();
    // "_02" gives pack 1, while "_04" gives -1, which Pack answers with null.
    return digit >= '1' && digit <= '3' ? digit - '1' : -1;
}

bool BoxOnTheParking() {
    return NewOneTimeOfferManager::isOneTimeOfferBoxInParking;
}
}  // namespace

void NewOneTimeOfferManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

void NewOneTimeOfferManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

void NewOneTimeOfferManager::Reset() {
    isOneTimeOfferBoxInParking = false;
    isActive = false;
}

void NewOneTimeOfferManager::SetOneTimeOfferBoxNotInParking() {
    // Both flags must be down before PopUpNewMethod can drop another box.
    Reset();
    VideoVariablesContainer::intervalInSeconds = VideoVariablesContainer::intervalInSecondsDefault;
}

engine::Routine NewOneTimeOfferManager::CheckAndShowPopupCoroutine() {
    popupCalled = true;
    co_return;
}

engine::Routine NewOneTimeOfferManager::PopUpNewMethod() {
    if (isActive || CarRepository::lastFreeCar < kFromLevel) co_return;
    // Set before the first wait, so a second call made while this one is waiting returns at once
    // and no second box is dropped.
    isActive = true;
    if (isOneTimeOfferBoxInParking) co_return;
    // Looks again once a second, because both the parking and the box flag can change while the
    // routine is suspended.
    while ((ParkingLotManager::ins && ParkingLotManager::ins->IsParkingFull()) || BoxOnTheParking())
        co_await engine::WaitForSecondsRealtime(1);
    // Replaces the member itself, so ShowPopup needs no device check of its own.
    if (DeviceSettingsManager::GetDeviceType() == static_cast<int>(ENUM_Device_Type::Tablet))
        specialOfferPopupPrefab = specialOfferPopupPrefabTablet;
    // Checked after the wait, since a mini-game may have started meanwhile. Dropping `isActive`
    // here lets a later call try again.
    if (MiniGameManager::IsInMiniGame() || !BoxManager::ins) {
        isActive = false;
        co_return;
    }
    // Raised before the box is created, so code that runs during its creation already finds the
    // flag set.
    isOneTimeOfferBoxInParking = true;
    BoxManager::ins->InstantiateBox(CarRepository::GetGift().gift,
                                    static_cast<int>(ENUM_boxMode::_oneTimeOffer), -1);
}

void NewOneTimeOfferManager::ShowPopup() {
    // Runs even when no popup can be opened, because the manager is checked only afterwards.
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
    NewOneTimeOfferManager* manager = Instance;
    if (!manager || !manager->specialOfferPopupPrefab) return;
    engine::GameObject::Instantiate(manager->specialOfferPopupPrefab, manager->windowParent.get());
}

bool NewOneTimeOfferManager::GiveRewards(const std::string& productId) {
    NewOneTimeOfferManager* manager = Instance;
    const std::string bandKey = Key(ENUM_prefsKeys::NewOneTimeOfferIdx);
    const std::string packKey = Key(ENUM_prefsKeys::NewOneTimeOfferPackIdx);
    // Both keys must exist, but only the band's value is used below; the pack itself comes from
    // the product id.
    if (!manager || !UplayerPrefs::HasKey(bandKey) || !UplayerPrefs::HasKey(packKey)) {
        LogManager::Error("One-time pack " + productId + ": no pack was chosen on this device");
        return false;
    }
    const int band = UplayerPrefs::GetInt(bandKey, 0);
    const NewOneTimeOfferItem* pack = manager->offers.Pack(band, PackOfProduct(productId));
    auto* showroom = CarExhibition::CarExhibitionHandler::ins;
    BoxManager* boxes = BoxManager::ins;
    SpeedBoosterManager* speed = SpeedBoosterManager::ins;
    // Everything that pays is checked before the first reward is given, so a refusal never leaves
    // a pack half paid. New rewards that depend on another manager belong in this check too.
    if (!pack || !showroom || !boxes || !speed) {
        LogManager::Error("One-time pack " + productId + " of band " + std::to_string(band) +
                          " cannot be paid");
        return false;
    }
    showroom->GiveReward(pack->planeLevel);
    DiamondManager::Add(pack->gem);
    // A speed of 400 gives two boosts of 150 seconds here, and the line after the loop adds the
    // remaining 100.
    for (int step = 0; step < pack->speed / kSpeedStepSeconds; ++step)
        speed->BoostSpeed2XByTime(kSpeedStepSeconds);
    if (pack->speed % kSpeedStepSeconds > 0) speed->BoostSpeed2XByTime(pack->speed % kSpeedStepSeconds);
    boxes->PlayAnimaitionAndSoundAfterBonusBox(kSpeedLabel);
    boxes->MakingBonusBoxDailyReward(pack->ultimateBox, static_cast<int>(ENUM_boxMode::_ultimateBox), 0);
    boxes->PlayAnimaitionAndSoundAfterBonusBox(kBoxLabel);
    // The popup may already be gone when the purchase is paid, so a missing one is fine.
    if (auto* popup = engine::GameObject::FindObjectOfType<SpecialOfferPopup>()) popup->ClosePopup();
    return true;
}

nlohmann::json NewOneTimeOfferManager::DumpState() const {
    const auto stored = [](ENUM_prefsKeys key) -> nlohmann::json {
        const std::string name = Key(key);
        // Null tells a key that was never stored from a stored 0, which is a valid band.
        if (!UplayerPrefs::HasKey(name)) return nullptr;
        return UplayerPrefs::GetInt(name, 0);
    };
    return {{"isActive", isActive},
            {"isOneTimeOfferBoxInParking", isOneTimeOfferBoxInParking},
            {"bands", offers.offers.size()},
            {"popupOpen", engine::GameObject::FindObjectOfType<SpecialOfferPopup>() != nullptr},
            {"offerIndex", SpecialOfferPopup::offerIndex},
            {"offerPackIndex", SpecialOfferPopup::offerPackIndex},
            {"NewOneTimeOfferIdx", stored(ENUM_prefsKeys::NewOneTimeOfferIdx)},
            {"NewOneTimeOfferPackIdx", stored(ENUM_prefsKeys::NewOneTimeOfferPackIdx)}};
}
