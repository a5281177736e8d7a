#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/UIPagePriorityManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/CarExhibitionItemModel.h"
#include "store/IAPManager.h"
#include "store/ShowRoomOffer.h"
#include "store/StoreManager.h"
#include "support/ConnectedStore.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

using CarExhibition::CarExhibitionHandler;
using CarExhibition::CarExhibitionItemModel;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

engine::Text* TextOn(engine::GameObject& item, const char* name) {
    return engine::GameObject::Create(name, &item)->AddComponent<engine::Text>();
}

engine::GameObject* RectObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Require(*object);
    return object;
}

// An item with every part the page fills, its picture at the path the page looks for.
void Item(engine::GameObject& item) {
    engine::RectTransform::Require(item);
    auto* model = item.AddComponent<CarExhibitionItemModel>();
    engine::GameObject* car = RectObject("Car", RectObject("left", RectObject("Layout", &item)));
    engine::GameObject* picture = RectObject("CarImage", car);
    model->carImage = picture->AddComponent<engine::Image>();
    picture->AddComponent<engine::Outline>()->SetEnabled(false);
    model->id = TextOn(item, "Id");
    model->description = TextOn(item, "Description");
    model->carName = TextOn(item, "CarName");
    model->earning = TextOn(item, "Earning");
    model->price = TextOn(item, "Price");
    model->oldPrice = TextOn(item, "OldPrice");
    model->buyButton = RectObject("Buy", &item)->AddComponent<engine::Button>();
    for (auto* shine : {&model->shineParticle1, &model->shineParticle2, &model->startParticle}) {
        *shine = engine::GameObject::Create("Shine", &item);
        (*shine)->SetActive(false);
    }
}

// The main scene's managers, the stand-in store when asked for, and the showroom with its page.
struct Showroom {
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    test::SessionScene scene{world};
    std::unique_ptr<test::ConnectedStore> shop;
    CarExhibitionHandler* handler = nullptr;
    engine::GameObject* list = nullptr;

    explicit Showroom(bool store = true) {
        scene.WaitForBoard();
        // The buy buttons go through the store selector, which starts before the purchase manager.
        world.Object("StoreManager")->AddComponent<StoreManager>();
        world.Frames(1);
        if (store) shop = std::make_unique<test::ConnectedStore>(world);
    }
    void Open() {
        list = world.Object("List");
        handler = world.Object("Showroom")->AddComponent<CarExhibitionHandler>();
        handler->carExhibitionPrefabEvent = Item;
        handler->instantiationParent = list;
        world.Frames(1);
    }
    CarExhibitionItemModel& At(size_t position) const {
        return *handler->showRoomItems.at(position)->GetComponent<CarExhibitionItemModel>();
    }
    engine::GameObject& Picture(size_t position) const {
        return *handler->showRoomItems.at(position)->FindChild(CarExhibitionHandler::kPicturePath);
    }
    void Price(const std::string& sku, double value, const std::string& text, const std::string& currency) {
        for (platform::StoreProduct& product : shop->iap->_products)
            if (product.id == sku) {
                product.priceValue = value;
                product.priceText = text;
                product.isoCurrencyCode = currency;
            }
    }
};

// The table the game ships: six vehicles in ascending order, one product each, the last one the
// top vehicle; the products it names are routed to the showroom's grant from creation on.
TEST(ShowroomTable, TheShippedTableHoldsSixAscendingVehiclesAndItsProductsAreStored) {
    Showroom room(false);
    room.Open();
    const std::vector<CarExhibitionResult>& rows = room.handler->carExhibitionCallBack.result;
    ASSERT_EQ(rows.size(), 6u);
    std::set<std::string> catalogue;
    for (const auto& product : IAPManager::Catalogue()) catalogue.insert(product.id);
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].sku);
        EXPECT_EQ(rows[k].sku, "showroom0" + std::to_string(k + 1));
        EXPECT_TRUE(catalogue.contains(rows[k].sku)) << "a store product";
        EXPECT_GE(rows[k].car_level, 1);
        EXPECT_LE(rows[k].car_level, CarRepository::carsLength);
        if (k > 0) {
            EXPECT_GT(rows[k].car_level, rows[k - 1].car_level) << "ascending";
        }
        EXPECT_FALSE(rows[k].price.empty());
        EXPECT_EQ(
            UplayerPrefs::GetString(
                Key(static_cast<ENUM_prefsKeys>(static_cast<int>(ENUM_prefsKeys::carExhibitionsku1) + k)),
                ""),
            rows[k].sku);
    }
    EXPECT_EQ(rows.back().car_level, 135);
    EXPECT_EQ(room.handler->skulist, (std::vector<std::string>{"showroom06", "showroom05", "showroom04",
                                                               "showroom03", "showroom02", "showroom01"}));
}

// The page lists the vehicles highest first with the store's prices, doubled for the old price,
// and each item's button buys the vehicle it shows.
TEST(ShowroomPage, ItemsShowTheVehiclesHighestFirstWithStorePricesAndBuyWhatTheyShow) {
    Showroom room;
    room.Price("showroom03", 4.99, "4,99 €", "EUR");
    room.Open();
    ASSERT_EQ(room.handler->showRoomItems.size(), 6u);
    EXPECT_EQ(room.list->childCount(), 6u);
    const std::vector<int> levels = {135, 125, 100, 80, 63, 33};
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        CarExhibitionItemModel& item = room.At(i);
        const STRUCT_car car = CarRepository::GetCarByIndex(levels[i]);
        EXPECT_EQ(item.id->text, std::to_string(i));
        EXPECT_EQ(item.carName->text, std::to_string(levels[i]) + ". " + car.name);
        EXPECT_EQ(item.description->text, "Buy this plane and unlock to level " + std::to_string(levels[i]));
        EXPECT_FALSE(item.earning->text.empty());
        item.buyButton->onClick.Invoke();
        room.world.Frames(2);
        EXPECT_EQ(room.shop->SheetProduct(), room.handler->carExhibitionCallBack.result[5 - i].sku);
        room.shop->store->Cancel();
        room.world.Frames(2);
    }
    EXPECT_EQ(room.At(3).price->text, "4.99 EUR");
    EXPECT_EQ(room.At(3).oldPrice->text, "9.98 EUR");
    EXPECT_EQ(room.At(0).price->text, "99.99 USD");
    EXPECT_EQ(room.At(0).oldPrice->text, "199.98 USD");
}

// Before the store has prices the items show the fixed ones and have no buy action; a store
// price of 0 shows the row's own price and no old price.
TEST(ShowroomPage, WithoutStorePricesItemsShowFixedPricesAndBuyNothing) {
    Showroom room(false);
    room.Open();
    const std::vector<std::pair<const char*, const char*>> fixed = {
        {"$99.99", "$199.99"}, {"$74.99", "$149.99"}, {"$49.99", "$99.99"},
        {"$24.99", "$49.99"},  {"$17.99", "$35.99"},  {"$7.99", "$14.99"}};
    for (size_t i = 0; i < fixed.size(); ++i) {
        EXPECT_EQ(room.At(i).price->text, fixed[i].first) << i;
        EXPECT_EQ(room.At(i).oldPrice->text, fixed[i].second) << i;
        EXPECT_TRUE(room.At(i).description->text.empty()) << i;
        EXPECT_EQ(room.At(i).buyButton->onClick.listenerCount(), 0u) << i;
    }

    Showroom free;
    free.Price("showroom01", 0, "Free", "USD");
    free.Open();
    EXPECT_EQ(free.At(5).price->text, "$7.99") << "the row's own price";
    EXPECT_EQ(free.At(5).oldPrice->text, "");
}

// The pictures are placed by level, and the top vehicle stays a black shape under its shine until
// it is bought.
TEST(ShowroomPage, PicturesAreAdjustedByLevelAndTheTopVehicleIsMaskedUntilBought) {
    Showroom room;
    room.Open();
    const auto outline = [&room](size_t i) {
        return room.Picture(i).GetComponent<engine::Outline>()->enabled();
    };
    EXPECT_FLOAT_EQ(room.Picture(5).GetComponent<engine::RectTransform>()->localPosition().y, 28)
        << "level 33";
    EXPECT_FALSE(outline(5));
    EXPECT_FLOAT_EQ(room.Picture(4).GetComponent<engine::RectTransform>()->anchoredPosition().y, -20)
        << "level 63";
    EXPECT_TRUE(outline(4));
    EXPECT_TRUE(outline(3)) << "level 80";
    EXPECT_TRUE(outline(2)) << "level 100";
    EXPECT_FALSE(outline(1)) << "level 125 as its template has it";
    EXPECT_EQ(room.At(0).carImage->color, engine::Color::Black());
    EXPECT_TRUE(room.At(0).shineParticle1->activeSelf());
    EXPECT_TRUE(room.At(0).startParticle->activeSelf());
    EXPECT_EQ(room.At(1).carImage->color, engine::Color::White());
    EXPECT_FALSE(room.At(1).shineParticle1->activeSelf());

    Showroom bought;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 1);
    bought.Open();
    EXPECT_EQ(bought.At(0).carImage->color, engine::Color::White());
    EXPECT_FALSE(bought.At(0).shineParticle1->activeSelf());
}

// Buying the top product unlocks level 135 and shows it in colour at the next build; a vehicle
// below the top level only comes in a box.
TEST(ShowroomGrant, TheTopProductUnlocksItsLevelAndAVehicleBelowTheTopOnlyDropsABox) {
    Showroom room;
    room.Open();
    CarRepository::ins->SetLastFreeCar(70);
    UIPagePriorityManager::ins->isUnlockedCar = false;
    ASSERT_TRUE(room.handler->SetReward("showroom02"));
    EXPECT_EQ(CarRepository::lastFreeCar, 70);
    EXPECT_FALSE(UIPagePriorityManager::ins->isUnlockedCar) << "no unlocked page";
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size() + ParkingLotManager::ins->carInBoxByLotIdex.size(), 1u);

    ASSERT_TRUE(room.handler->SetReward("showroom06"));
    EXPECT_EQ(CarRepository::lastFreeCar, 135);
    EXPECT_TRUE(UIPagePriorityManager::ins->isUnlockedCar);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 0), 1);
    room.handler->showRoomItems.clear();
    room.handler->FillExhibitionPage(room.handler->carExhibitionCallBack.result);
    EXPECT_EQ(room.At(0).carImage->color, engine::Color::White());
}

// The sale's world: the showroom, the sale with its pop-up parts, and the top level set by hand.
struct Sale : Showroom {
    ShowRoomOffer* offer = nullptr;
    engine::Text* oldPrice = nullptr;
    engine::Text* newPrice = nullptr;
    engine::Text* levelUp = nullptr;

    explicit Sale(bool store = true) : Showroom(store) {
        Open();
        offer = world.Object("Sale")->AddComponent<ShowRoomOffer>();
        offer->showOfferSalesObj = world.Object("Popup");
        offer->showOfferSalesObj->SetActive(false);
        offer->imageObjects =
            world.Object("Picture", offer->showOfferSalesObj.get())->AddComponent<engine::Image>();
        oldPrice = TextOn(*offer->showOfferSalesObj, "OldPrice");
        newPrice = TextOn(*offer->showOfferSalesObj, "NewPrice");
        levelUp = TextOn(*offer->showOfferSalesObj, "LevelUp");
        offer->oldPriceEventText = oldPrice;
        offer->newPriceEventText = newPrice;
        offer->levelUpText = levelUp;
    }
    void Consider(int top) {
        CarRepository::lastFreeCar = top;
        offer->SetPreDetailsToCall();
        world.Advance(0.5);
    }
    bool Shown() const { return offer->showOfferSalesObj->activeSelf(); }
};

// At top level 41 the offered vehicle is drawn among the rows above 46 and shows its store price
// and twice its value; at an even top level, or with no row far enough above, nothing shows.
TEST(ShowroomSale, AnOddTopLevelOffersARowWellAboveItAndEvenOrTopLevelsNone) {
    std::set<int> offered;
    Sale sale;
    for (int draw = 0; draw < 30; ++draw) {
        sale.offer->showOfferSalesObj->SetActive(false);
        sale.Consider(41);
        ASSERT_TRUE(sale.Shown()) << draw;
        offered.insert(sale.offer->car_Level_Id);
        EXPECT_EQ(sale.levelUp->text, "Unlock to Level " + std::to_string(sale.offer->car_Level_Id));
    }
    EXPECT_EQ(offered, (std::set<int>{63, 80, 100, 125, 135}));

    Sale priced;
    priced.Price("showroom01", 4.99, "$4.99", "USD");
    priced.offer->SetDetails(priced.handler->carExhibitionCallBack.result[0]);
    priced.world.Advance(0.5);
    EXPECT_EQ(priced.newPrice->text, "$4.99");
    EXPECT_EQ(priced.oldPrice->text, "9.98");
    EXPECT_EQ(priced.offer->imageObjects->color, engine::Color::White());
    priced.offer->SetDetails(priced.handler->carExhibitionCallBack.result[5]);
    priced.world.Advance(0.5);
    EXPECT_EQ(priced.offer->imageObjects->color, engine::Color::Black()) << "the top vehicle is masked";

    for (int top : {40, 130, 131}) {
        Sale none;
        none.Consider(top);
        EXPECT_FALSE(none.Shown()) << top;
    }
    Sale top;
    top.Consider(131);
    EXPECT_TRUE(top.offer->skuString.empty()) << "no row above 136: no sale drawn";
}

// The pop-up waits in 0.1 s steps while a page is open, and without store prices shows the fixed
// old and new price; bought, it sells the offered product.
TEST(ShowroomSale, ThePopupWaitsForOpenPagesAndBuysTheOfferedProduct) {
    Sale sale;
    engine::GameObject* pages = sale.world.Object("FullPages");
    engine::GameObject* page = sale.world.Object("SomePage", pages);
    HudEvenetHandler::ins->comlateParent = pages;
    sale.Consider(41);
    sale.world.Advance(2);
    EXPECT_FALSE(sale.Shown()) << "a page is open";
    page->SetActive(false);
    sale.world.Advance(0.15);
    EXPECT_TRUE(sale.Shown());
    sale.offer->BuyCar();
    sale.world.Frames(2);
    EXPECT_FALSE(sale.Shown());
    EXPECT_EQ(sale.shop->SheetProduct(), sale.offer->skuString);

    Sale unpriced(false);
    unpriced.Consider(41);
    EXPECT_EQ(unpriced.oldPrice->text, "$17.99");
    EXPECT_EQ(unpriced.newPrice->text, "$7.99");
}

}  // namespace
