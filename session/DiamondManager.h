#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The diamond balance, one for the main game and the event races, and the day a member last
// received the daily diamonds.
class DiamondManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kMemberDailyDiamonds = 20;

    static inline DiamondManager* ins = nullptr;
    static inline double quantity = 0;
    // Days since 2010-01-01; -1 when never.
    static inline int lastGetDiamondTime = -1;

    // A negative amount is ignored. Nothing is saved here.
    static void Add(double amount);
    static constexpr const char* kShortMessage = "Not enough diamonds!";

    // Deducts nothing and refuses (ShortOfDiamonds) when the balance does not cover the amount.
    static void Reduce(double amount);
    // A purchase the balance does not cover: the player is told and the diamond shop opens.
    static void ShortOfDiamonds();
    // Mini-game prizes: added and saved at once.
    static void GiveRewardMiniGame(double amount);
    static bool HaveGemsToSpendForMiniGame(double amount);
    static double GetQuantity() { return quantity; }

    void AddDailyDiamond();
    void AddFreeDiamond(int diamond);
    void SetLastDiamondTime();
    engine::Routine ShowDiamondCollect();
    void LoadDiamondQuantity();
    void SaveDiamondQuantity();

    std::string StateName() const override { return "DiamondManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void ShowBalance();
};
