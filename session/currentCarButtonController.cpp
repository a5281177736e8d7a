/*
 * Keeps the quick-buy button in step with the player's coins and carries out a press on it.
 * InitButton fills the button from the catalogue through SetButton, which ends in
 * UpdateCarBuyablePossibility; that method decides whether a press can reach BuyCar. BuyCar passes
 * through Refusal, the price check and the big sale before it takes coins, and falls back to
 * ShopHint when coins are short. The shown level and price live in carIndex and latestCostDouble,
 * so both must be set before a press means anything.
 */
#include "session/currentCarButtonController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "store/BigSaleManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"
#include "ui/TourElementHandler.h"

namespace {
engine::StaticReset reset([] { currentCarButtonController::ins = nullptr; });

constexpr engine::Color kAffordable = engine::Color::White();
// "#C8C8C880"
constexpr engine::Color kHintOnly{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
constexpr int kLeastTutorialState = 5;
constexpr int kLeastUnlockedLevel = 2;

// The player's main tutorial, also in an event race: the event's own tutorial stops at its third
// step and would keep the button shut for the whole event.
int TutorialState() {
    // A player with no stored state reads as 0, which is below kLeastTutorialState and keeps the
    // tutorial gate shut.
    return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::CurrentTutorialState), 0);
}

std::string FreeUpgradeEarnedTime() {
    const std::string key = GameManager::IsMainRace()
                                ? ToString(ENUM_prefsKeys::FreeUpgradeEarnedTime)
                                : ToString(ENUM_eventPrefsKeys::FreeUpgradeEarnedTime_e);
    return UplayerPrefs::GetString(key, "-1");
}

void SetWorldInput(bool on) {
    if (!EventHandleManager::ins) return;
    if (on) {
        EventHandleManager::ins->ActiveMouse();
    } else {
        EventHandleManager::ins->InactiveMouse();
    }
}
}  // namespace

void currentCarButtonController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void currentCarButtonController::Start() {
    StartCoroutine(InitButton());
}

void currentCarButtonController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Until the short wait ends, carIndex and latestCostDouble keep their zero defaults unless
// SetButton is called earlier.
engine::Routine currentCarButtonController::InitButton() {
    co_await engine::WaitForSeconds(kInitSeconds);
    const STRUCT_car row = CarRepository::GetButtonCar();
    // carIndex is the row's index plus one: a row with index 4 makes the button show and buy level
    // 5.
    SetButton(row.index + 1, row.isometricView,
              ShopManager::CalculateCarPrice(row.initialCost, row.beingBoughtQuantity));
}

void currentCarButtonController::SetButton(int carId, const std::string& carSprite, double latestCost) {
    carIndex = carId;
    latestCostDouble = latestCost;
    if (carImg) carImg->SetSprite(carSprite);
    if (coinText) coinText->text = CommonFunctions::GetShowableCoinWithUnit(latestCostDouble);
    if (carIndexTxt) carIndexTxt->text = std::to_string(carIndex);
    UpdateCarBuyablePossibility();
}

bool currentCarButtonController::CarBuyTourSeen() {
    return engine::Preferences::GetString(kCarBuyTourKey, "0") == "1";
}

// Starts from the button's current block, so the colours for its other states stay as they were.
void currentCarButtonController::SetButtonColors(engine::Color color) {
    engine::ColorBlock colors = buyButton->colors();
    colors.normalColor = color;
    colors.highlightedColor = color;
    buyButton->SetColors(colors);
}

// Leaves the button in one of three states: payable, open only to lead into ShopHint, or shut. The
// middle state needs carIndex 3 or more (3 - 1 >= 2), the main race and a hint not yet seen. It
// must run again after a change of price, coins or the hint flag, since nothing here watches them.
void currentCarButtonController::UpdateCarBuyablePossibility() {
    if (!buyButton) return;
    if (AbilityToBuyCar()) {
        SetButtonColors(kAffordable);
        buyButton->SetInteractable(true);
    } else if (!CarBuyTourSeen() && carIndex - 1 >= kLeastUnlockedLevel && GameManager::IsMainRace()) {
        SetButtonColors(kHintOnly);
        buyButton->SetInteractable(true);
    } else {
        buyButton->SetInteractable(false);
    }
}

// Reads the row afresh because the price depends on beingBoughtQuantity; AddToBeingBought has to
// run first or the old price would stay on the button.
void currentCarButtonController::UpdateCarCostAfterBuying() {
    const STRUCT_car row = CarRepository::GetCarByIndex(carIndex);
    latestCostDouble = ShopManager::CalculateCarPrice(row.initialCost, row.beingBoughtQuantity);
    if (coinText) coinText->text = CommonFunctions::GetShowableCoinWithUnit(latestCostDouble);
    UpdateCarBuyablePossibility();
}

bool currentCarButtonController::AbilityToBuyCar() const {
    return latestCostDouble <= CoinManager::quantity;
}

// The order matters: a full lot refuses even a chosen slot, while the tutorial and level gates
// apply only to slotIndex -1. With slot -1, state 4 gives the tutorial message, state 5 with
// lastFreeCar 2 the first-levels message, and state 5 with lastFreeCar 3 an empty string.
std::string currentCarButtonController::Refusal(int slotIndex, bool parkingFull, int tutorialState,
                                                int lastFreeCar) {
    if (parkingFull) return kParkingFullMessage;
    if (slotIndex != -1) return "";
    if (tutorialState < kLeastTutorialState) return kTutorialMessage;
    if (lastFreeCar <= kLeastUnlockedLevel) return kFirstLevelsMessage;
    return "";
}

void currentCarButtonController::BuyCar(int slotIndex) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    // A missing lot counts as full, so it is refused below and lot can be used without a check
    // after that point.
    const bool full = !lot || lot->IsParkingFull();
    const std::string refusal = Refusal(slotIndex, full, TutorialState(), CarRepository::lastFreeCar);
    if (!refusal.empty()) {
        if (!full) LogManager::Log("Tutorial state is less than 4, cannot buy car");
        if (GameHudController::ins) GameHudController::ins->ShowMsg(refusal);
        return;
    }
    if (!AbilityToBuyCar()) {
        StartCoroutine(ShopHint());
        return;
    }
    LogManager::Log("The number is for big sale: " + FreeUpgradeEarnedTime());
    if (GameManager::IsMainRace() && BigSaleManager::ins &&
        BigSaleManager::ins->ShouldShowBigSale(carIndex)) {
        // The showing is recorded before the window opens, because declining calls BuyCar again
        // and would otherwise meet the same sale. No coins are taken on this path.
        BigSaleManager::ins->UpdateLastShowTime();
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenBigSaleWindow();
        BigSaleManager::ins->SetBigSaleWindow(carIndex, false);
        return;
    }
    // Charges the price that was shown; UpdateCarCostAfterBuying overwrites latestCostDouble, so
    // running it first would charge for the next purchase instead.
    CoinManager::Reduce(latestCostDouble);
    CarRepository::AddToBeingBought(carIndex);
    UpdateCarCostAfterBuying();
    lot->GenerateButtonCar(carIndex, slotIndex);
    if (SoundManager::ins && SoundManager::ins->GetSoundState()) SoundManager::ins->PlayBuySound();
    if (ShopManager::ins) ShopManager::ins->UpdateCarBuyablePossibility();
}

// Holds the pointer and world input for about 1.6 s in all (0.4 + 0.2 + 1). Each way out must undo
// both locks.
engine::Routine currentCarButtonController::ShopHint() {
    pointerLocked = true;
    SetWorldInput(false);
    co_await engine::WaitForSecondsRealtime(kHintLockSeconds);
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    // Another window has opened meanwhile, so the hint gives way; the flag is not written and the
    // hint can come again.
    if (!hub || hub->openWindow) {
        pointerLocked = false;
        SetWorldInput(true);
        co_return;
    }
    hub->OpenShop();
    if (TourElementHandler::ins) TourElementHandler::ins->unlockedItemState = 1;
    co_await engine::WaitForSecondsRealtime(kHintShopSeconds);
    if (TourElementHandler::ins) TourElementHandler::ins->SetJustinInfo(kHintText, kHintStep, kHintFigure);
    // The flag is written before the refresh because UpdateCarBuyablePossibility reads it: with
    // coins still short, the button now shuts.
    engine::Preferences::SetString(kCarBuyTourKey, "1");
    engine::Preferences::Save();
    UpdateCarBuyablePossibility();
    co_await engine::WaitForSecondsRealtime(kHintReleaseSeconds);
    SetWorldInput(true);
    pointerLocked = false;
}
