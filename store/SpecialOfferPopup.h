#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/NewOneTimeOfferTriple.h"

// The one-time offer box's popup: one pack of the player's level band, sold at its sale price.
class SpecialOfferPopup : public engine::Component {
  public:
    static constexpr std::array<const char*, 3> prices = {"4.99$", "9.99$", "19.99$"};
    static constexpr std::array<const char*, 3> eventPrices = {"2.49$", "4.99$", "9.99$"};
    // Band and pack of the last popup, for the process.
    static inline int offerIndex = 0;
    static inline int offerPackIndex = 0;

    NewOneTimeOfferTriple offers;
    engine::Ref<engine::GameObject> warningMsg;
    engine::Ref<engine::Text> priceText, planeLevelText, gemText, speedText, ultimateBoxText, eventOldPrice,
        eventPrice;
    engine::Ref<engine::Image> plane, planeOutline, planeIcon, planeIconOutline, bgImage, trailImage,
        bannerImage;
    engine::Ref<engine::GameObject> badge, buyButton, eventBuyButton;

    // Picks the band of the level and steps down through its packs.
    static void ChoosePack(const NewOneTimeOfferTriple& table, int level);

    void BuyItem();
    void ClosePopup();
    void OpenWarning();
    void CloseWarning();

  protected:
    void Start() override;

  private:
    void Fill();
};
