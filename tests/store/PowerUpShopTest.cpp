#include "store/PowerUpShopManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/EarningBoosterManager.h"
#include "store/IAPManager.h"
#include "store/PowerUpShop.h"
#include "store/PowerUpShopItem.h"
#include "support/ConnectedStore.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"

namespace {

using PowerShop::ItemData;
using PowerShop::PowerUpShopItem;

// An item view with its texts, the old price showing the template's text.
struct ItemWorld {
    test::TestWorld world;
    PowerUpShopItem* item = nullptr;

    ItemWorld() {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject* view = world.Object("Item");
        item = view->AddComponent<PowerUpShopItem>();
        item->oldPrice = world.Object("Old", view)->AddComponent<engine::Text>();
        item->oldPrice->text = "template";
        item->newPrice = world.Object("New", view)->AddComponent<engine::Text>();
        item->quantity = world.Object("Quantity", view)->AddComponent<engine::Text>();
    }
};

ItemData Item(std::string price = "4.99") {
    return {"S_30", std::move(price), "30 Days", "speedtwo_30", "", "Speed"};
}

// The store's text is the new price; twice its number after the sign is the old one. A sign
// after the number, or a thousands point, does not read as a number: the old price is then
// twice the store's value, followed by what stood before the first digit.
TEST(PowerUpShopTest, StorePricesShowTwiceTheirNumberAsTheOldPrice) {
    struct Case {
        std::string text;
        double value;
        std::string newPrice, oldPrice;
    };
    const std::vector<Case> cases = {
        {"$4.99", 4.99, "$4.99", "$9.98"},
        {"1,99 \u20ac", 1.99, "1,99 \u20ac", "3.98"},
        {"US$ 1.234,56", 1234.56, "US$ 1.234,56", "2469.12US$"},
        {"  R$ 5 ", 5, "  R$ 5 ", "R$10.00"},
        {"Free", 0, "Free", "Free"},
    };
    for (const Case& c : cases) {
        ItemWorld w;
        test::ConnectedStore shop(w.world);
        ASSERT_TRUE(shop.iap->IsInitialized());
        for (platform::StoreProduct& product : shop.iap->_products)
            if (product.id == "speedtwo_30") {
                product.priceText = c.text;
                product.priceValue = c.value;
            }
        const ItemData data = Item();
        w.item->SetUI(&data);
        EXPECT_EQ(w.item->newPrice->text, c.newPrice) << c.text;
        EXPECT_EQ(w.item->oldPrice->text, c.oldPrice) << c.text;
        EXPECT_EQ(w.item->quantity->text, "30 Days");
    }
}

// Before the store is ready the table's price shows, and twice it as the old price; a price
// that is no number leaves the template's old price, an empty one empties the new price.
TEST(PowerUpShopTest, TablePricesShowWhileTheStoreIsNotReady) {
    struct Case {
        std::string price;
        std::string newPrice, oldPrice, quantity;
    };
    const std::vector<Case> cases = {
        {"4.99", "4.99", "9.98", "30 Days"},
        {"5", "5", "10", "30 Days"},
        {"4,99", "4,99", "template", "30 Days"},
        {"", "", "template", ""},
    };
    for (const Case& c : cases) {
        ItemWorld w;
        w.item->newPrice->text = "before";
        const ItemData data = Item(c.price);
        w.item->SetUI(&data);
        EXPECT_EQ(w.item->newPrice->text, c.newPrice) << c.price;
        EXPECT_EQ(w.item->oldPrice->text, c.oldPrice) << c.price;
        EXPECT_EQ(w.item->quantity->text, c.quantity) << c.price;
    }
}

// The page: a section per shop record, "B_Y_1", "S_U" and "E_U" in the bottom row, the first
// item of an id keeps its product, and an item's button buys its product.
TEST(PowerUpShopTest, SectionsPlaceTheirItemsInTwoRowsAndTheButtonsBuyTheirProducts) {
    test::TestWorld world;
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    test::ConnectedStore shop(world);
    engine::GameObject* parent = world.Object("Sections");
    auto* manager = world.Object("PowerUps")->AddComponent<PowerShop::PowerUpShopManager>();
    manager->shopsParentTransform = parent;
    const auto itemView = [](engine::GameObject& view) {
        auto* item = view.AddComponent<PowerUpShopItem>();
        item->action = view.AddComponent<engine::Button>();
    };
    manager->shopPrefab = [itemView](engine::GameObject& section) {
        auto* page = section.AddComponent<PowerShop::PowerUpShop>();
        page->title = section.AddComponent<engine::Text>();
        page->itemsTopParentTransform = engine::GameObject::Create("Top", &section);
        page->itemsBottomParentTransform = engine::GameObject::Create("Bottom", &section);
        page->itemPrefab = [itemView](engine::GameObject& view) {
            view.SetName("TopItem");
            itemView(view);
        };
        page->bottomItemPrefab = [itemView](engine::GameObject& view) {
            view.SetName("BottomItem");
            itemView(view);
        };
    };
    PowerShop::ShopDataListWrapper table;
    ASSERT_TRUE(table.Fill(R"({"shops": [
        {"id": "1", "name": "Speed", "items": [
            {"id": "S_30", "price": "2.99", "quantity": "30 Days", "sku": "speedtwo_30"},
            {"id": "S_U", "price": "19.99", "quantity": "Forever", "sku": "speedtwo_lifetime"},
            {"id": "S_30", "price": "3.99", "quantity": "Again", "sku": "speedtwo_90"}]},
        {"id": "2", "name": "Warp", "items": [
            {"id": "B_Y_1", "price": "29.99", "quantity": "1 Year", "sku": "warp_360"},
            {"id": "E_U", "price": 24.99, "quantity": "Forever", "sku": "extra_earning_lifetime"}]}]})"));
    manager->shopDataList = table.shops;
    manager->InitializeShops();

    ASSERT_EQ(parent->childCount(), 2u);
    const engine::GameObject* speed = parent->GetChild(0);
    EXPECT_EQ(speed->GetComponent<engine::Text>()->text, "Speed");
    EXPECT_EQ(speed->FindChild("Top")->childCount(), 2u) << "both S_30 items are shown";
    EXPECT_EQ(speed->FindChild("Bottom")->childCount(), 1u);
    EXPECT_EQ(parent->GetChild(1)->FindChild("Bottom")->childCount(), 2u);
    EXPECT_EQ(manager->GetItemNameById("S_30"), "speedtwo_30") << "the first item of an id wins";
    EXPECT_EQ(manager->GetItemNameById("E_U"), "extra_earning_lifetime");
    EXPECT_EQ(manager->GetItemNameById("X"), "-1");

    parent->GetChild(0)->FindChild("Bottom")->GetChild(0)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(shop.SheetProduct(), "speedtwo_lifetime");
}

// Every item of the shipped table sells one of the store's products, with a picture the game
// has and a plain price.
TEST(PowerUpShopTest, TheShippedTableSellsCatalogueProducts) {
    test::TestWorld world;
    const std::optional<std::string> text =
        engine::Resources::LoadText(PowerShop::PowerUpShopManager::kTableResource);
    ASSERT_TRUE(text);
    PowerShop::ShopDataListWrapper table;
    ASSERT_TRUE(table.Fill(*text));
    ASSERT_FALSE(table.shops.empty());
    for (const PowerShop::ShopData& section : table.shops) {
        EXPECT_FALSE(section.name.empty());
        for (const ItemData& item : section.items) {
            const auto& catalogue = IAPManager::Catalogue();
            EXPECT_TRUE(
                std::any_of(catalogue.begin(), catalogue.end(),
                            [&item](const platform::ProductDefinition& p) { return p.id == item.sku; }))
                << item.sku;
            EXPECT_FALSE(item.itemSpritePath.empty()) << item.id;
            EXPECT_NO_THROW(std::stod(item.price)) << item.id;
        }
    }
}

// A product the earning grant does not know pays nothing, and the booster's time is saved all the
// same.
TEST(PowerUpShopTest, AnUnknownEarningProductPaysNothingAndStillSavesTheBoostersTime) {
    test::TestWorld world;
    test::SessionScene scene(world);
    auto* shop = world.Object("PowerUps")->AddComponent<PowerShop::PowerUpShopManager>();
    scene.WaitForBoard();
    EarningBoosterManager::ins->remainingTime = 777;
    EXPECT_FALSE(shop->GiveEarningRewardOnPurchesCompeleted("extra_earning_7"));
    EXPECT_EQ(EarningBoosterManager::ins->remainingTime, 777);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e), -1), 777);
}

}  // namespace
