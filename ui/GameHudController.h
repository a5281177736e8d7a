#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The top bar: balances, income per second, level and experience bar, player name, the swap
// between the level bar and a coin display, and the message strip. Callers pass texts already
// formatted.
class GameHudController : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kMessageSeconds = 2;

    static inline GameHudController* ins = nullptr;

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> topCoinText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Slider> xpSlider;
    engine::Ref<engine::Text> coinEstimation;
    engine::Ref<engine::Text> diamondQuantityText;
    engine::Ref<engine::Text> goldQuantityText;
    engine::Ref<engine::Text> userNameText;
    engine::Ref<engine::GameObject> levelBar;
    engine::Ref<engine::GameObject> topCoin;
    engine::Ref<engine::GameObject> TopStatistic;
    engine::Ref<engine::GameObject> warningMsg;
    engine::Ref<engine::Text> messageText;

    void SetCoinText(const std::string& coin);
    void SetAddCoinText(const std::string& coin);
    void SetCoinEstimation(const std::string& coin);
    void SetDiamondQuantityText(const std::string& diamond);
    void SetGoldQuantitytext(const std::string& gold);
    void SetLevelNumber(int currentLevel);
    void SetLevelBarGui(double currentXp, double allXp);
    void SetUserNameText();

    void ShowCoinInsteadOfLevelBar();
    void ShowLevelBarInsteadOfCoin();
    void HideTopStatistic();
    void ShowTopStatistic();

    // One message at a time: a message that arrives while one shows is dropped.
    void ShowMsg(const std::string& msg);
    void CheckEnablingInstallBikeIcon(int boxMode);

    std::string StateName() const override { return "GameHudController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine HideMsg();
};
