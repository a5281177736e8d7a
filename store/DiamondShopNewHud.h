#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"
#include "store/DiamondShopUtilities.h"

class DiamondShopItemsModel;

// The diamond shop page: one item per diamond pack (count, picture, old and current price), the
// gold-membership button, and the buy buttons that hand a pack's product id to the store
// selector. A bought pack is paid here, by `GiveDiamondPrizes`.
class DiamondShopNewHud : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kDefaultTable = "Jsons/REPO_diamondShop";
    static constexpr const char* kTrialText = "3 DAYS FREE TRIAL";
    static constexpr const char* kBuyerText = "4.99$";
    static constexpr const char* kBuyerDetailText = "Per week";
    static constexpr const char* kMemberText = "You have gold membership";

    // (old price, current price) of an item.
    using PricePair = std::pair<std::string, std::string>;

    static inline DiamondShopNewHud* ins = nullptr;

    engine::Ref<engine::GameObject> diamondShop;
    engine::Ref<engine::GameObject> memberShipButton;
    engine::Ref<engine::Text> memberShipButtonPriceText;
    engine::Ref<engine::Text> memberShipButtonPriceDetailText;
    // Kept hidden.
    engine::Ref<engine::GameObject> warningMsg;
    engine::Prefab itemsPrefabEvent;
    engine::Ref<engine::GameObject> parentOfItems;
    // Pack pictures and their scales, by position.
    std::vector<std::string> diamondShopSprites;
    std::vector<float> diamondShopSpritesScale;

    DiamondShopResult result;
    std::vector<std::string> diamondShopSku;
    bool itemsLoaded = false;
    bool Isloaded = false;

    // The page in the scene, whether or not its window was ever shown.
    static DiamondShopNewHud* Page();

    void ShowDiamondShopItems();
    void FillDiamondShop();
    const DiamondShopResult& LoadDefaultSkus();
    void LoadDiamondShopItems(const DiamondShopResult& catalogue);
    void FeedDiamondShopItems(const DiamondShopResult& catalogue);
    void OfflinePriceHandlerOn(DiamondShopItemsModel& itemClone, int i);
    void OnClickedBuy(int id);
    void MemberShipButton();
    // Pays every pack of the catalogue sold under the product id: its diamonds are added and
    // stored at once, then shown on the congratulation page. False when no pack has that id.
    bool GiveDiamondPrizes(const std::string& sku);

    // The built-in price pair of an item position.
    static PricePair OfflinePrices(int position);
    // The pair shown for a store price text: its first character as the currency sign, the rest
    // as the current price, twice that as the old price; none for a text that does not read so.
    static std::optional<PricePair> StorePrices(const std::string& storeText);
    // The pairs of all items from the store's price texts in item order: an item whose text
    // equals the next one's (the last compares with itself) shows its built-in pair.
    static std::vector<PricePair> ShownPrices(const std::vector<std::string>& storeTexts);
    // The two texts of the membership button for the stored buy status and membership.
    static PricePair MembershipTexts(int memberShipBuyStatus, bool isMember);

    std::string StateName() const override { return "DiamondShopNewHud"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<DiamondShopItemsModel*> ItemViews() const;
    void BindBuy(DiamondShopItemsModel& view);
    static std::string StorePriceText(const std::string& sku);
    static void CloseLoadingPage();
};
