#pragma once

#include <vector>

#include "backend/Response_STRUCT.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The first diamond shop page: fixed buttons for the six diamond packs and the festival pack
// with its countdown, filled from the catalogue each time it is shown.
class DiamondShopHudManager : public engine::Component {
  public:
    static inline DiamondShopHudManager* ins = nullptr;

    engine::Ref<engine::GameObject> diamondShop;
    engine::Ref<engine::GameObject> memberShipButton;
    engine::Ref<engine::GameObject> warningMsg;
    // By catalogue position: discount badges (each with a text child), diamond counts, prices.
    std::vector<engine::Ref<engine::GameObject>> offItems;
    std::vector<engine::Ref<engine::Text>> diamondCount;
    std::vector<engine::Ref<engine::Text>> price;
    engine::Ref<engine::Text> expirationDate;
    engine::Ref<engine::Text> timeWarpDays;
    int hour = 0;
    int min = 0;
    int sec = 0;

    // Shows the catalogue, or only the notice without internet.
    void Fill();

    void Get30Diamond();
    void Get180Diamond();
    void Get420Diamond();
    void Get960Diamond();
    void Get2550Diamond();
    void Get5700Diamond();
    void GetLimitedOfferButton();
    void MemberShipButton();
    void OnClickedBuy(int ShopItem);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// The discount badge, count and price texts of catalogue packs, as both shop pages fill them.
void ShowPackTexts(const std::vector<engine::Ref<engine::GameObject>>& offItems,
                   const std::vector<engine::Ref<engine::Text>>& diamondCount,
                   const std::vector<engine::Ref<engine::Text>>& price, const DiamondElement& pack,
                   size_t position);
