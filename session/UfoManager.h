#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_luckyBonus.h"

// The UFO bonus: every minute a UFO flies over the map; a tap draws x5 earnings or a golden box
// and opens the UFO page, where the bonus is taken for an ad, for diamonds or, on the tutorial's
// first UFO, for free.
class UfoManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kPeriodSeconds = 60;
    static constexpr int kTestPeriodSeconds = 30;
    static constexpr int kFirstStep = 20;
    static constexpr int kFromLevelIndex = 5;
    static constexpr int kDiamondPrice = 3;
    static constexpr int kEarningSeconds = 120;
    static constexpr int kGoldenBoxes = 4;
    static constexpr int kGiftBonusFromLastFreeCar = 6;
    static constexpr int kGiftBonusLevels = 3;

    static inline UfoManager* ins = nullptr;

    engine::Prefab ufoPrefab;
    int remainingTime = 0;
    ENUM_luckyBonus luckyBonus = ENUM_luckyBonus::_earning5x;
    int showUfoWindowState = 0;
    int showUfoPageCounter = 0;
    int ufosMade = 0;
    int claims = 0;

    // The bonus of a draw from 1 to 9.
    static ENUM_luckyBonus DrawBonus(int draw);
    // The golden box's vehicle level: 0 (the default gift level) or the gift level plus 3.
    static int GoldenBoxLevel();

    void StartGenerateHelicopter();
    void SetTimer();
    // Draws the bonus and opens its page; draw 0 draws from the game's generator.
    void RandomBonus(int draw = 0);
    void SetUfoBonusElements();
    void GetBonusByClick();
    void GiveReward();
    void WatchAdsButton();
    void DiamondButton();
    void FreeButton();
    // The page was closed without a claim.
    void ClosePage();
    void CounterShowingWindow() { ++showUfoPageCounter; }
    int GetUfoPageCounter() const { return showUfoPageCounter; }
    void InstantiateHelicopter(bool isfirst);
    bool CountdownRunning() const { return IsRunning(countdown_); }

    std::string StateName() const override { return "UfoManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine StartAfterASecond();
    engine::Routine Countdown();
    // Each page pays once: claims on a page already paid or closed are ignored.
    bool TakeClaim();

    engine::RoutineHandle countdown_;
    bool claimOpen_ = false;
    int nextAdRequest_ = 0;
};
