#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ENUM_congratulatonState.h"

// The congratulation page's view: one fill operation per kind of reward, the two layouts and the
// choice between the confirm and the ad button.
class CongratulatonGuiManager : public engine::Component {
  public:
    static constexpr size_t kRankSprite = 10;

    static inline CongratulatonGuiManager* ins = nullptr;

    engine::Ref<engine::Image> bonusImage;
    engine::Ref<engine::Image> otherShopIcon;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::Text> bonusText2;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::GameObject> confirmButton;
    engine::Ref<engine::GameObject> adsButton;
    engine::Ref<engine::GameObject> tapToClose;
    engine::Ref<engine::GameObject> diamondReward;
    engine::Ref<engine::GameObject> bikeImageParticle1;
    engine::Ref<engine::GameObject> bikeImageParticle2;
    // Sprite names, at least 13, indexed as the views use them.
    std::vector<std::string> bonusSprite;
    std::string tempText;

    // The warp prizes show what they pay at this moment next to their length.
    void SetCongratulatonGui_x4h(double coin);
    void SetCongratulatonGui_x4car();
    void SetCongratulatonGui_x20diamond();
    void SetCongratulatonGui_x3diamond();
    void SetCongratulatonGui_x150s();
    void SetCongratulatonGui_x1day(double coin);
    void SetCongratulatonGui_x2day(double coin);
    void SetCongratulatonGui_x5earning();
    void SetCongratulatonGui_SpeedBoost(const std::string& months);
    void SetCongratulatonGui_Boosts_4h(double coin);
    void SetCongratulatonGui_Boosts_24h(double coin);
    void SetCongratulatonGui_Boosts_48h(double coin);
    void SetCongratulaton_Quest_Coin(int prize);
    void SetCongratulatonGui_CoinReward(const std::string& text);
    void SetCongratulaton_Quest_Diamond(int prize);
    void SetCongratulaton_Quest_Glory(int prize);
    void SetCongratulaton_OtherShop(const std::string& icon, const std::string& info);
    void SetCongratulation_RankCongratulation();
    void SetCongratulation_FirstCrossInstall();
    void SetCongratulation_SecondCrossInstall();
    void SetCongratulation_ThirdCrossInstall();
    void SetCongratulatonGui_RewardBox(int type);

    void SetIcon(bool isOtherShopIcon);
    void SetConfrimButton();
    void SetAdsButton();
    void SetBikePage(bool bike, ENUM_congratulatonState bonusState);

    // The picture the page shows is bonusSprite[index].
    bool ShowsSprite(size_t index) const;
    static std::string GloryText(int prize);
    // "X" and the amount in the big-number form.
    static std::string WarpAmountText(double coin);
    // "x4h = 11.3M": a lucky warp's length and its coins.
    static std::string LuckyWarpText(const std::string& length, double coin);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowPicture(size_t spriteIndex, const std::string& text);
    void StandardView(size_t spriteIndex, const std::string& text);
    void CrossView(size_t spriteIndex, ENUM_congratulatonState state);
};
