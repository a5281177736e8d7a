#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"

// The lucky spin's five daily charges: their save, the 12-hour refill after the last one is used
// and the reset on a new local calendar day.
class ChargeLuckyChanceManeger : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kCharges = 5;
    static constexpr int kRefillSeconds = 43200;
    static constexpr int kNoChargeTime = -1;

    static inline ChargeLuckyChanceManeger* ins = nullptr;

    // [0] charges left, [1] game-epoch seconds when the last one was used (-1: no refill due).
    std::array<int, 2> chance_LastCharge{0, 0};
    // Seconds to the refill; -1 while no countdown runs.
    int timer = -1;
    // The local calendar day of the last reset, "yyyy-MM-dd".
    std::string lastCheckDate;
    bool gotChances = false;
    engine::Ref<engine::Text> timerText;

    void LoadLastChargeChance();
    void SaveLastChargeChance();
    engine::Routine DisableTagAtStartCheck();
    int GetCountChance() const { return chance_LastCharge[0]; }
    int GetLastChargeTime() const { return chance_LastCharge[1]; }
    // Kept within 0 to 5: a count below zero would read back as a wrapped byte of 255 charges.
    void SetChanceCount(int count);
    void SetLastChargeTime(int time) { chance_LastCharge[1] = time; }
    void CalculateChance();
    void SetTimer();
    void CheckDateChange();
    static std::string TodayText();
    static std::string CountdownText(int seconds);

    std::string StateName() const override { return "ChargeLuckyChanceManeger"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void StartCountdown();
    engine::Routine Timer();
    static std::string ModeKey();

    engine::RoutineHandle countdown_;
};
