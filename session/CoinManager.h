#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The coin balance and the coins earned over all time, this day, week and month. The amounts are
// class-level so any code reads and changes them without the instance; changes go through Add
// and Reduce, which also refresh the top bar.
class CoinManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kFirstStartCoins = 20000;
    static constexpr double kFirstStartEventCoins = 2000;

    static inline CoinManager* ins = nullptr;
    static inline double quantity = 0;
    static inline double totalCoinEarnednew = 0;
    static inline double totalCoinEarnedDaily = 0;
    static inline double totalCoinEarnedWeekly = 0;
    static inline double totalCoinEarnedMonthly = 0;

    static void Add(double amount);
    // Callers check the balance first: overspending sets the balance to 0 and throws.
    static void Reduce(double amount);
    engine::Routine AddCoinDelay(double prize);

    static double GetQuantity() { return quantity; }
    static double GetTotalQuantity();
    static double GetDailyQuantity();
    static double GetWeeklyQuantity();
    static double GetMonthlyQuantity();

    void LoadLatestAndTotalCoin();
    void SaveLatestAndTotalCoin();

    std::string StateName() const override { return "CoinManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void ShowBalance();
    static double LoadAllTimeSum();
    static double LoadPeriodSum(const char* what, const std::string& key);
};
