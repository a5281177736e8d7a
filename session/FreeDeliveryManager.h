#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class FreeDeliveryBoxController;
class FreeDeliveryGuiController;

// The delivery fund: every coin income is added to it; each cycle turns it into the value of a
// free-delivery box, which drops onto a free slot and, tapped, opens the delivery window, where a
// rewarded video pays it through the congratulation page. The fund, the box value and the box
// live only in memory.
class FreeDeliveryManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kCycleSeconds = 780;
    static constexpr double kRoomCheckSeconds = 1;
    // Boxes wait until the tutorial has reached the board's own boxes.
    static constexpr int kTutorialStep = 10;

    static inline FreeDeliveryManager* ins = nullptr;

    double deliveryCoin = 0;
    double getCoin = 0;
    // A video was watched and its box value not yet handed to the congratulation page.
    bool rewarded = false;

    // Scene-set: the box template, where boxes stand and the delivery window.
    engine::Prefab boxTemplate;
    engine::Ref<engine::GameObject> boxParent;
    engine::Ref<FreeDeliveryGuiController> deliveryWindow;
    // The box on the board, flying or landed; at most one.
    engine::Ref<FreeDeliveryBoxController> box;
    int boxesDropped = 0;
    int boxesOpened = 0;

    void AddToCoin(double coin);
    // Waits `delay` game seconds, moves the fund into the box value, then runs again every 780 s.
    engine::Routine InitializeFreeDeliveryBox(int delay);
    // The delivery window's video button.
    void GetDeliveryCoinByAds();
    // Opens the congratulation page for a watched video's box value, once.
    void AdsReward();
    // The congratulation page's confirm: pays the box value.
    void GetFreeDelivery();
    void SetDeliverCoin(double coin) { deliveryCoin = coin; }
    double GetDeliverCoin() const { return getCoin; }
    // A box was tapped: the window shows the box value.
    void OpenDeliveryWindow();
    void CloseDeliveryWindow();

    std::string StateName() const override { return "FreeDeliveryManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Drops the box once a slot is free and the tutorial is past the board's boxes.
    engine::Routine DropBoxWhenRoom();
    bool CanDropBox() const;
    void DropBox();
    bool waitingForRoom_ = false;
};
