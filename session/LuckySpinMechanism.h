#pragma once

#include <cstdint>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "session/ENUM_luckyBonus.h"

// The lucky-spin window: a spin for an ad (one of the day's charges) or for diamonds, the draw,
// the wheel and the prize page once the wheel has stopped.
class LuckySpinMechanism : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kSpinPrice = 5;
    static constexpr float kAdCoolDownSeconds = 1.55f;
    static constexpr float kTurnSeconds = 4.5f;

    struct Prize {
        ENUM_luckyBonus bonus;
        const char* state;
        // Where the state plays from when the previous prize was not the 4-hour one; negative:
        // always from its start.
        float startPoint;
    };

    static inline LuckySpinMechanism* ins = nullptr;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> watchingByAdButton;
    engine::Ref<engine::Button> UsingDiamondButotn;
    engine::Ref<engine::Text> chancesQuantityText;
    engine::Ref<engine::GameObject> exitButton;

    uint8_t _chancesQuantity = 0;
    bool isRounding = false;
    ENUM_luckyBonus _enumLuckySpinState = ENUM_luckyBonus::_start;
    int lastDraw = 0;
    int spins = 0;

    // The prize of a draw r from 1 to 99.
    static Prize DrawPrize(int r);

    void RoundByWatchingAd();
    void RoundByDiamond();
    void UpdateAdButtonInteractability();
    bool IfHaveChance() const;
    void ReduceFromChancesQuantity();
    // Draws and spins; r 0 draws from the game's generator.
    void StartRounding(int r = 0);
    engine::Routine StopRounding();
    engine::Routine CoolDownButton();
    void GiveReward();
    void ShowChances();
    ENUM_luckyBonus GetLuckySpinState() const { return _enumLuckySpinState; }
    void AddToChancesQuantity();
    // The prize the congratulation page grants once: true when `shown` is the prize a finished
    // spin opened the page with, which is then used up.
    bool TakeSpinPrize(ENUM_luckyBonus shown);
    // The end of a turn: the prize is the last result and waits for its page's confirm.
    void RecordFinishedSpin(ENUM_luckyBonus prize);

    std::string StateName() const override { return "LuckySpinMechanism"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    // A spin's end runs on the charges' manager, which stays up when the window is closed
    // mid-turn, so a paid spin always ends on its page.
    engine::Component& LongLivedOwner();
    void AnswerAd(int request, bool rewarded);

    int nextAdRequest_ = 0;
    std::set<int> answeredAds_;
    // Prizes of finished spins whose page has not been confirmed yet.
    std::multiset<int> unpaidPrizes_;
};
