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
    // The page that also sells the big offer's diamonds: its children 2 and 3 (the offer line
    // and its button) are fitted to the screen's proportions.
    bool vsOffer = false;
    engine::Ref<engine::Text> offerDiamondText;
    engine::Ref<engine::Text> offerPriceText;

    void SetBonusGui_x4Car();
    void SetBonus_x5Earning();
    void VideoButton();
    void DiamondButton();
    void OfferButton();
    void CloseUfoPage();
    void DestroyPage();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void FitAndAdButton();
};
