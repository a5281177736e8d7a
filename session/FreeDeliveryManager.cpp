/*
 * Collects coins in a fund and, once per cycle, moves the fund into the value of a delivery box.
 * The box drops when the board has room; a tap opens the window, and a watched video leads through
 * AdsReward to the congratulation page. Coins are paid only in GetFreeDelivery, so getCoin has to
 * survive from the cycle that set it until the confirm.
 */
#include "session/FreeDeliveryManager.h"

#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/CoinManager.h"
#include "session/FreeDeliveryBoxController.h"
#include "session/FreeDeliveryGuiController.h"
#include "session/GameManager.h"
#include "session/SplashManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

namespace {
engine::StaticReset reset([] { FreeDeliveryManager::ins = nullptr; });
}  // namespace

void FreeDeliveryManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void FreeDeliveryManager::Start() {
    StartCoroutine(InitializeFreeDeliveryBox(kCycleSeconds));
}

void FreeDeliveryManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void FreeDeliveryManager::OnApplicationPause(bool paused) {
    // A second way to a reward: if the flag is still set when the game resumes, the page opens
    // now.
    if (!paused) AdsReward();
}

void FreeDeliveryManager::AddToCoin(double coin) {
    deliveryCoin += coin;
}

engine::Routine FreeDeliveryManager::InitializeFreeDeliveryBox(int delay) {
    co_await engine::WaitForSeconds(delay);
    // One chain: each cycle runs again after 780 s.
    for (;;) {
        // The value is replaced, not added to: with 500 unclaimed and 300 in the fund, the box is
        // then worth 300.
        getCoin = deliveryCoin;
        deliveryCoin = 0;
        // A box still on the board carries the new value.
        if (!box && !waitingForRoom_ && getCoin > 0) StartCoroutine(DropBoxWhenRoom());
        co_await engine::WaitForSeconds(kCycleSeconds);
    }
}

engine::Routine FreeDeliveryManager::DropBoxWhenRoom() {
    // Raised for as long as the wait lasts, which may span several cycles; without it each cycle
    // would start another waiting routine and several boxes would drop.
    waitingForRoom_ = true;
    while (!CanDropBox()) co_await engine::WaitForSeconds(kRoomCheckSeconds);
    waitingForRoom_ = false;
    DropBox();
}

// Every condition must hold at the same moment: template and lot present, cars loaded, a free
// slot, splash finished. The tutorial step counts only in the main race; event races skip it.
bool FreeDeliveryManager::CanDropBox() const {
    const ParkingLotManager* lot = ParkingLotManager::ins;
    if (!boxTemplate || !lot || !lot->isLoadedCar || lot->IsParkingFull()) return false;
    if (SplashManager::ins && !SplashManager::ins->splashLoadingFinished) return false;
    const bool mainRace = GameManager::IsMainRace();
    return !mainRace || !TutorialManager::ins ||
           TutorialManager::ins->GetCurrentTutorialId() >= kTutorialStep;
}

// Call only right after CanDropBox returned true: the lot is used here without a null check, and a
// free slot is expected.
void FreeDeliveryManager::DropBox() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    const int slot = lot->GetFreeRandomParking();
    engine::GameObject* target = lot->GetParkingSlotByIndex(slot);
    if (!target) return;
    // Reserved before the box starts flying, so that no vehicle is given the slot in the meantime.
    lot->RemoveFromFreeParkingList(slot);
    engine::GameObject* object = engine::GameObject::Instantiate(boxTemplate, boxParent.get());
    // From the drop height above the slot, as the board's other boxes.
    engine::Vector3 from = target->transform().position();
    // Only the height comes from the start point; x stays that of the slot. Without a start point
    // the box begins at the slot itself.
    if (const ImportantPointsRepository* points = ImportantPointsRepository::ins;
        points && points->startPointBox)
        from.y = points->startPointBox->transform().position().y;
    from.z = FreeDeliveryBoxController::kFlyingDepth;
    object->transform().SetPosition(from);
    box = object->GetComponent<FreeDeliveryBoxController>();
    ++boxesDropped;
    if (box) box->DroppOffRandomBox(slot);
}

void FreeDeliveryManager::OpenDeliveryWindow() {
    ++boxesOpened;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenFreeDeliveryWindow();
    if (!deliveryWindow) return;
    // The value is read at the tap, so a box that stayed through another cycle shows the later
    // amount.
    deliveryWindow->SetUiPage(getCoin);
    deliveryWindow->gameObject().SetActive(true);
}

void FreeDeliveryManager::CloseDeliveryWindow() {
    // Off before the hook, which opens world input only when no page is up.
    if (deliveryWindow) deliveryWindow->gameObject().SetActive(false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseFreeDeliveryWindow();
}

void FreeDeliveryManager::GetDeliveryCoinByAds() {
    if (!ServerApi::CheckInternetConnection()) return;
    FirebaseAnalytics::LogEvent("req_ad_coin");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    // The ad may answer after this manager is destroyed; the reference then tests false and the
    // callback stops before touching it.
    engine::Ref<FreeDeliveryManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool result) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::FreeDeliveryByAds, FirebaseLogs::AdsCallback,
                                    result ? "True" : "False");
        if (!result || !self) return;
        self->rewarded = true;
        // The ad answered in this session: pay now rather than wait for a resume that may never come.
        self->AdsReward();
    });
}

void FreeDeliveryManager::AdsReward() {
    if (!rewarded) return;
    // Cleared before the page opens, because both the ad callback and a resume call this method;
    // whichever comes second finds nothing to do.
    rewarded = false;
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward::freeDelivery,
                                                                          getCoin);
    CloseDeliveryWindow();
}

void FreeDeliveryManager::GetFreeDelivery() {
    CoinManager::Add(getCoin);
    // Emptied after paying, so a second confirm before the next cycle adds 0.
    getCoin = 0;
}

nlohmann::json FreeDeliveryManager::DumpState() const {
    nlohmann::json onBoard = nullptr;
    if (box)
        onBoard = {{"slotParking", box->slotParking},
                   {"isClickable", box->isClickable},
                   {"path", box->gameObject().Path()}};
    return {{"deliveryCoin", deliveryCoin},
            {"getCoin", getCoin},
            {"rewarded", rewarded},
            {"box", onBoard},
            {"boxesDropped", boxesDropped},
            {"boxesOpened", boxesOpened},
            {"windowShown", deliveryWindow && deliveryWindow->gameObject().activeInHierarchy()}};
}
