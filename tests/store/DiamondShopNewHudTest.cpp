/*
 * Checks the diamond shop page from price texts to paid diamonds. The price and membership tests
 * call static functions with plain values and need no scene. The page tests share a fixture that
 * builds a hidden window, so a test decides whether and when the page opens. Opening creates the
 * item views, which then take their counts from the API client's packs and their prices from the
 * store if one is connected. Paying a bought pack is a separate path that does not need the window
 * to be shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/DiamondManager.h"
#include "store/DiamondShopItemsModel.h"
#include "store/DiamondShopNewHud.h"
#include "store/DiamondShopNewManager.h"
#include "store/StoreManager.h"
#include "support/ConnectedStore.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonManeger.h"

namespace {

using Pair = DiamondShopNewHud::PricePair;

// In each pair the old price is twice the new one, as in 2 x 2.39 = 4.78. Tests refer to these
// pairs by item position.
const std::vector<Pair> kBuiltIn = {{"$1.98", "$0.99"},  {"$4.78", "$2.39"},   {"$9.58", "$4.79"},
                                    {"$18.98", "$9.49"}, {"$48.98", "$24.49"}, {"$95.98", "$47.99"}};

// The store's text becomes the new price and its double the old one, both written with two
// decimals: 1.5 becomes 1.50 and 3.00. An item falls back to its built-in pair when its text is
// empty, has no sign in front, or equals the next item's text. The last item has no next one and
// is compared with itself, so it falls back too.
TEST(DiamondShopPrices, StoreTextsBecomeOldAndNewPricesUnlessTheyMatchTheNextItem) {
    struct Case {
        const char* name;
        std::vector<std::string> store;
        std::vector<Pair> shown;
    };
    const Case cases[] = {
        {"no store prices: the built-in pairs", {"", "", "", "", "", ""}, kBuiltIn},
        {"store prices; the last compares with itself",
         {"$0.99", "$1.99", "$3.99", "$7.49", "$19.99", "$39.99"},
         {{"$1.98", "$0.99"},
          {"$3.98", "$1.99"},
          {"$7.98", "$3.99"},
          {"$14.98", "$7.49"},
          {"$39.98", "$19.99"},
          kBuiltIn[5]}},
        {"a price equal to the next one's",
         {"$2.00", "$2.00", "$5"},
         {kBuiltIn[0], {"$4.00", "$2.00"}, kBuiltIn[2]}},
        {"a sign of more than one byte",
         {"\u20ac1.5", "\u20ac3"},
         {{"\u20ac3.00", "\u20ac1.50"}, kBuiltIn[1]}},
        {"a sign behind the number is not read", {"1,99 \u20ac", "$1"}, {kBuiltIn[0], kBuiltIn[1]}},
        {"past the table: the last pair",
         {"", "", "", "", "", "", ""},
         {kBuiltIn[0], kBuiltIn[1], kBuiltIn[2], kBuiltIn[3], kBuiltIn[4], kBuiltIn[5], kBuiltIn[5]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiamondShopNewHud::ShownPrices(c.store), c.shown);
    }
}

TEST(DiamondShopPrices, TheMembershipButtonSaysWhatTheBuyerHas) {
    struct Case {
        int buyStatus;
        bool member;
        Pair texts;
    };
    // Membership decides first: with member set, the statuses 0 and 3 give the same text. The
    // status matters for a buyer without membership, where -1 offers the trial and 1 shows the
    // weekly price.
    for (const Case& c :
         {Case{-1, false, {"3 DAYS FREE TRIAL", ""}}, Case{1, false, {"4.99$", "Per week"}},
          Case{0, true, {"You have gold membership", ""}}, Case{3, true, {"You have gold membership", ""}}}) {
        SCOPED_TRACE(c.buyStatus);
        EXPECT_EQ(DiamondShopNewHud::MembershipTexts(c.buyStatus, c.member), c.texts);
    }
}

// A page as the scene builds it, on a window that is shown only when the test opens it.
class DiamondShopPage : public ::testing::Test {
  protected:
    test::TestWorld world;
    engine::GameObject* window = nullptr;
    DiamondShopNewHud* page = nullptr;
    StoreManager* store = nullptr;

    // The window is switched off before its components are added, so the page does not open during
    // setup. The API packs are in place before a test can open it, because the first opening reads
    // them.
    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("Diamonds")->AddComponent<DiamondManager>();
        store = world.Object("Store")->AddComponent<StoreManager>();
        auto* api = world.Object("Api")->AddComponent<ServerApi>();
        // The three packs are fewer than the six in the shipped table, which lets a test tell fed
        // views from built ones. The third pack's count, 2550, differs from the number in its sku,
        // so a lookup that mixed up the two would show.
        api->GemShop = DiamondShopResult::FromTableText(
            R"([{"count": 30, "sku": "coinpack_01"}, {"count": 180, "sku": "180diamonds"},
                {"count": 2550, "sku": "2250_diamonds"}])");
        window = world.Object("DiamondShopWindow");
        window->SetActive(false);
        page = window->AddComponent<DiamondShopNewHud>();
        page->parentOfItems = world.Object("Items", window);
        page->itemsPrefabEvent = [](engine::GameObject& item) {
            auto* view = item.AddComponent<DiamondShopItemsModel>();
            view->buyButton = item.AddComponent<engine::Button>();
            // Each text gets its own child object under the item, and the loop stores it in the
            // matching field of the view.
            for (auto [field, name] : {std::pair{&view->id, "Id"},
                                       {&view->price, "OldPrice"},
                                       {&view->newprice, "Price"},
                                       {&view->diamondCount, "Count"}})
                *field = engine::GameObject::Create(name, &item)->AddComponent<engine::Text>();
        };
        page->memberShipButtonPriceText = world.Object("MemberText", window)->AddComponent<engine::Text>();
        window->AddComponent<DiamondShopNewManager>()->diamondHud = page;
        world.Frames(1);
    }

    // Views come back in child order, so an index here is the item's position in the shop, the
    // same one used for kBuiltIn and diamondShopSku.
    std::vector<DiamondShopItemsModel*> Views() const {
        std::vector<DiamondShopItemsModel*> views;
        for (size_t i = 0; i < page->parentOfItems->childCount(); ++i)
            views.push_back(page->parentOfItems->GetChild(i)->GetComponent<DiamondShopItemsModel>());
        return views;
    }
};

// The first opening builds one view per pack of the shipped table and feeds them from the API
// client's packs; the buttons buy by position.
TEST_F(DiamondShopPage, OpeningBuildsTheShippedPacksOnceAndTheirButtonsBuyByPosition) {
    window->SetActive(true);
    world.Frames(2);
    ASSERT_EQ(Views().size(), 6u) << "built from the shipped table";
    const std::vector<std::string> skus = {"coinpack_01", "180diamonds",   "420diamonds",
                                           "960diamonds", "2250_diamonds", "5700diamonds"};
    EXPECT_EQ(page->diamondShopSku, skus);
    EXPECT_TRUE(page->Isloaded);
    // Position 2 reads 2550 because the third API pack is written over the shipped count there,
    // although the sku at that position is still 420diamonds. Positions 3 to 5 have no API pack.
    const std::vector<std::string> counts = {"30", "180", "2550", "960", "2550", "5700"};
    for (size_t i = 0; i < Views().size(); ++i) {
        SCOPED_TRACE(i);
        // The first three are fed from the API client's packs, the rest keep what the build wrote.
        EXPECT_EQ(Views()[i]->diamondCount->text, counts[i]);
        EXPECT_EQ(Views()[i]->price->text, kBuiltIn[i].first);
        EXPECT_EQ(Views()[i]->newprice->text, kBuiltIn[i].second);
    }
    EXPECT_EQ(page->memberShipButtonPriceText->text, "3 DAYS FREE TRIAL");

    // The store is connected after the price checks above, which rely on there being no store
    // texts. Position 4 must open the purchase sheet for the fifth sku.
    test::ConnectedStore shop(world);
    Views()[4]->buyButton->onClick.Invoke();
    EXPECT_EQ(shop.SheetProduct(), "2250_diamonds");

    // Hiding and showing the window runs the opening a second time; building again would leave
    // twelve views.
    window->SetActive(false);
    window->SetActive(true);
    world.Frames(1);
    EXPECT_EQ(Views().size(), 6u) << "a second opening builds nothing";
}

// With the store connected the items show its prices; a product it did not deliver, and the last
// item, show their built-in pairs.
TEST_F(DiamondShopPage, TheItemsShowTheStoresPricesWhereItHasThem) {
    test::ConnectedStore shop(world);
    ASSERT_TRUE(shop.iap->IsInitialized());
    // The store has to be changed before the window opens, since the prices are read then. Without
    // coinpack_01 the first item has no text and keeps its built-in pair. The second item's 2.10
    // doubles to 4.20. Position 2 is the last of the three API packs, so its price is compared
    // with itself and the built-in pair stays.
    std::erase_if(shop.iap->_products, [](const platform::StoreProduct& p) { return p.id == "coinpack_01"; });
    for (platform::StoreProduct& product : shop.iap->_products)
        if (product.id == "180diamonds") product.priceText = "\u20ac2.10";
    window->SetActive(true);
    world.Frames(2);
    ASSERT_EQ(Views().size(), 6u);
    const std::vector<Pair> shown = {kBuiltIn[0], {"\u20ac4.20", "\u20ac2.10"}, kBuiltIn[2]};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Views()[i]->price->text, shown[i].first);
        EXPECT_EQ(Views()[i]->newprice->text, shown[i].second);
    }
}

// A bought pack is paid and stored at once, whether or not the page was ever opened; the
// congratulation page only shows it.
TEST_F(DiamondShopPage, APackIsPaidAndStoredWhenBoughtAndAnUnknownIdPaysNothing) {
    auto* congratulation = world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    world.Frames(1);
    ASSERT_EQ(DiamondShopNewHud::Page(), page) << "found before its window was shown";
    // A starting balance other than zero shows that the pack is added and does not replace it: 5 +
    // 2550 = 2555. The sku selects the pack, and the pack's count is what gets paid.
    DiamondManager::quantity = 5;
    EXPECT_TRUE(page->GiveDiamondPrizes("2250_diamonds"));
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2555);
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), ""), "2555");
    const nlohmann::json shown = congratulation->PendingRewards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().value("op", ""), "paidDiamonds");
    EXPECT_EQ(shown.back().value("count", 0), 2550);

    // This id is built from the pack's count instead of its sku, so it matches no pack. Both
    // refused calls must leave the balance at 2555.
    EXPECT_FALSE(page->GiveDiamondPrizes("2550_diamonds"));
    EXPECT_FALSE(page->GiveDiamondPrizes("extraplane"));
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2555);
}

}  // namespace
