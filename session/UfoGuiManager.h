#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The UFO page: shows the drawn bonus and its claim buttons; a new copy on every open.
class UfoGuiManager : public engine::Component {
  public:
    static constexpr float kShortScreenTop = -742.22f;

    static inline UfoGuiManager* ins = nullptr;

    engine::Ref<engine::Image> bonus;
    // [0] the golden box, [1] the x5 picture.
    std::array<engine::Ref<engine::GameObject>, 2> bonusImage;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::Text> broochText;
    engine::Ref<engine::GameObject> AdVideoButton;
    engine::Ref<engine::RectTransform> freeButton;
    // The page that also sells the diamond offer; this game has none.
    bool vsOffer = false;

    void SetBonusGui_x4Car();
    void SetBonus_x5Earning();
    void VideoButton();
    void DiamondButton();
    void CloseUfoPage();
    void DestroyPage();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void FitAndAdButton();
};
