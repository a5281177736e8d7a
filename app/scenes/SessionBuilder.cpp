#include "app/scenes/SessionBuilder.h"

#include "app/scenes/GoldLaddersBuilder.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"

#include <string>

#include "backend/RestoreGameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "playfield/BoxManager.h"
#include "playfield/TrashController.h"
#include "progression/DailyRewardsManager.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "services/CustomNotificationHelper.h"
#include "services/CustomNotificationManager.h"
#include "services/GameNotificationsManager.h"
#include "services/LocalNotificationHelper.h"
#include "services/LocalNotificationManager.h"
#include "services/MobileNotificationManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/GameManager.h"
#include "session/RewardBoxManager.h"
#include "session/ShopItemController.h"
#include "session/ShopManager.h"
#include "session/SpeedRewardManager.h"
#include "session/currentCarButtonController.h"
#include "store/BigSaleManager.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameTutorial.h"
#include "ui/ShopGuiController.h"
#include "ui/SoundManager.h"
#include "ui/TouchController.h"

namespace {

// The eight box looks: random, shop, bonus, ultimate, cross-promotion, reward, offer, VIP.
constexpr struct {
    const char* name;
    engine::Color color;
    const char* label;
} kBoxLooks[] = {
    {"box_random", {0.85f, 0.45f, 0.2f, 1}, "?"},    {"box_shop", {0.2f, 0.6f, 0.85f, 1}, "$"},
    {"box_bonus", {0.9f, 0.75f, 0.2f, 1}, "+"},      {"box_ultimate", {0.75f, 0.2f, 0.85f, 1}, "!"},
    {"box_cross", {0.3f, 0.8f, 0.4f, 1}, "Play"},    {"box_reward", {0.95f, 0.3f, 0.4f, 1}, "Gift"},
    {"box_offer", {0.95f, 0.55f, 0.1f, 1}, "Offer"}, {"box_vip", {0.95f, 0.85f, 0.3f, 1}, "VIP"},
};
constexpr engine::Vector2 kBoxSize{80, 56};

void SetBoxLooks(BoxManager& boxes) {
    for (size_t k = 0; k < boxes.boxSprite.size(); ++k) {
        boxes.boxSprite[k] =
            engine::SpriteRef{kBoxLooks[k].name, kBoxSize, kBoxLooks[k].color, kBoxLooks[k].label};
    }
}

// The quick-buy button at the bottom of the screen: the vehicle's picture and level, and its price.
void AddQuickBuyButton(engine::GameObject& canvas) {
    engine::Image* image =
        uikit::Box(&canvas, "CurrentCarButton", uikit::kBottom, {0, 40}, {420, 200}, uikit::kButton);
    engine::GameObject* button = &image->gameObject();
    auto* controller = button->AddComponent<currentCarButtonController>();
    controller->buyButton = button->AddComponent<engine::Button>();
    controller->carImg =
        uikit::Box(button, "Car", uikit::kTopLeft, {25, -8}, {150, 140}, engine::Color::White());
    controller->carImg->raycastTarget = false;
    // The level under the picture, where neither hides the other.
    controller->carIndexTxt = uikit::Label(button, "Level", uikit::kTopLeft, {25, -146}, {150, 50}, "1", 42,
                                           engine::TextAnchor::MiddleCenter, uikit::kText);
    uikit::Label(button, "Caption", uikit::kTopRight, {-20, -20}, {220, 70}, "Buy", 44);
    controller->carIndexTxt->outline = true;
    controller->coinText = uikit::Label(button, "Price", uikit::kTopRight, {-20, -100}, {220, 80}, "", 44);
    controller->buyButton->onClick.AddListener([controller] { controller->BuyCar(-1); });
}

constexpr engine::Vector2 kShopCell{920, 190};
constexpr engine::Color kDiscountBrooch{0.9f, 0.25f, 0.3f, 1};

// Lays out the children a shop cell's controller made: picture, name and income on the left, the
// buy button with its price on the right.
void LayOutShopCell(engine::GameObject& cell) {
    auto place = [&](const char* path, uikit::Anchor anchor, engine::Vector2 at, engine::Vector2 size) {
        engine::GameObject* child = cell.FindChild(path);
        if (!child) return static_cast<engine::RectTransform*>(nullptr);
        auto& rect = engine::RectTransform::Require(*child);
        rect.SetAnchors(anchor.min, anchor.max);
        rect.SetPivot(anchor.pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return &rect;
    };
    auto text = [&](const char* path, int size, engine::TextAnchor alignment) -> engine::Text* {
        engine::GameObject* child = cell.FindChild(path);
        auto* t = child ? child->GetComponent<engine::Text>() : nullptr;
        if (!t) return nullptr;
        t->fontSize = size;
        t->alignment = alignment;
        t->color = uikit::kText;
        t->raycastTarget = false;
        return t;
    };
    place("Picture", uikit::kTopLeft, {20, -15}, {160, 160});
    place("Shadow", uikit::kTopLeft, {20, -15}, {160, 160});
    if (engine::GameObject* shadow = cell.FindChild("Shadow")) shadow->SetActive(false);
    // Long names ("13.Crop Duster III") shrink to keep their numeral in sight, left of the
    // buy button.
    place("Name", uikit::kTopLeft, {200, -20}, {370, 70});
    if (engine::Text* name = text("Name", 44, engine::TextAnchor::MiddleLeft)) {
        name->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        name->resizeTextForBestFit = true;
        name->resizeTextMinSize = 26;
        name->resizeTextMaxSize = 44;
    }
    place("Income", uikit::kTopLeft, {200, -100}, {380, 60});
    text("Income", 36, engine::TextAnchor::MiddleLeft);
    place("BuyButton", uikit::kTopRight, {-20, -25}, {300, 140});
    place("BuyButton/Icon", uikit::kTopLeft, {10, -30}, {80, 80});
    place("BuyButton/Price", uikit::kTopRight, {-10, -20}, {200, 100});
    text("BuyButton/Price", 40, engine::TextAnchor::MiddleCenter);
    // A locked row names the plane that unlocks it: "Unlocks at" over that plane's picture, right
    // of the lock, so the picture is not taken for the row's own plane.
    place("BuyButton/LockedCar", uikit::kBottomRight, {-10, 6}, {190, 92});
    if (auto* item = cell.GetComponent<ShopItemController>(); item && item->buttonLockedCar) {
        item->buttonLockedCar->preserveAspect = true;
        engine::GameObject* locked = &item->buttonLockedCar->gameObject();
        engine::Text* caption = uikit::Label(locked, "Caption", uikit::kTop, {0, 34}, {200, 34}, "Unlocks at",
                                             26, engine::TextAnchor::MiddleCenter);
        caption->raycastTarget = false;
    }
    // The unlocking level in the corner, outlined so it reads over any picture.
    place("BuyButton/LockedCar/Level", uikit::kBottomRight, {-2, 0}, {90, 50});
    if (engine::Text* level = text("BuyButton/LockedCar/Level", 42, engine::TextAnchor::MiddleRight)) {
        level->outline = true;
        level->outlineColor = {0, 0, 0, 0.9f};
        level->outlineDistance = {3, -3};
    }
    // The ladder's discount on the picture's corner, clear of the name.
    place("DiscountBrooch", uikit::kTopLeft, {8, -6}, {100, 48});
    place("DiscountBrooch/Percent", uikit::kCenter, {0, 0}, {100, 48});
    text("DiscountBrooch/Percent", 30, engine::TextAnchor::MiddleCenter);
    if (auto* item = cell.GetComponent<ShopItemController>(); item && item->DiscountBrooch)
        if (auto* badge = item->DiscountBrooch->GetComponent<engine::Image>()) {
            badge->color = kDiscountBrooch;
            badge->raycastTarget = false;
        }
    if (auto* back = cell.GetComponent<engine::Image>()) back->color = {0.2f, 0.26f, 0.4f, 1};
}

// The shop's three tabs under its title; the tutorial points at the upgrades and boosters tabs.
void BuildShopTabs(engine::GameObject& box, ShopGuiController& shop) {
    engine::GameObject* tabs = &uikit::Rect(&box, "Tabs", uikit::kTop, {0, -140}, {960, 100})->gameObject();
    struct Tab {
        const char* name;
        float x;
        void (ShopGuiController::*open)();
        engine::Ref<engine::Image> ShopGuiController::*image;
        engine::Ref<engine::Text> ShopGuiController::*label;
    };
    const Tab all[] = {
        {"Planes", -320, &ShopGuiController::OpenCarShop, &ShopGuiController::CarShopButton,
         &ShopGuiController::carShopText},
        {"Upgrades", 0, &ShopGuiController::OpenUpgradeShop, &ShopGuiController::UpgradeShopButton,
         &ShopGuiController::upgradeShopText},
        {"Boosters", 320, &ShopGuiController::OpenBoostShop, &ShopGuiController::BoostShopButton,
         &ShopGuiController::BoostShopText},
    };
    const char* icons[] = {"tab_planes", "tab_upgrades", "tab_boosters"};
    // Until the shop unlocks them the later tabs say when they open and take no taps.
    const char* lockedCaptions[] = {nullptr, "Lvl. 10", "Lvl. 14"};
    for (const Tab& tab : all) {
        const size_t index = static_cast<size_t>(&tab - all);
        const char* caption = lockedCaptions[index] ? lockedCaptions[index] : tab.name;
        engine::Button* button = uikit::ButtonBox(tabs, tab.name, uikit::kCenter, {tab.x, 0}, {300, 90},
                                                  caption, uikit::kButton, 40);
        // The tab's picture left of its name; the unlocked name comes in a larger size, so the
        // name fits itself into the room right of the picture.
        uikit::Box(&button->gameObject(), "Icon", uikit::kCenter, {-122, 0}, {52, 52}, engine::Color::White(),
                   icons[index])
            ->raycastTarget = false;
        auto* label = button->gameObject().FindChild("Text")->GetComponent<engine::Text>();
        label->rectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        label->rectTransform().SetAnchoredPosition({32, 0});
        label->rectTransform().SetSizeDelta({220, 80});
        label->resizeTextForBestFit = true;
        label->resizeTextMaxSize = 40;
        button->onClick.AddListener([&shop, open = tab.open] { (shop.*open)(); });
        shop.*tab.image = button->gameObject().GetComponent<engine::Image>();
        shop.*tab.label = label;
        if (!lockedCaptions[index]) continue;
        button->SetInteractable(false);
        auto* group = button->gameObject().AddComponent<engine::CanvasGroup>();
        group->interactable = false;
        group->alpha = 0.6f;
    }
}

// The main screen's shop button, shown once the tutorial has reached the shop (or the player's
// level has passed it).
void AddShopButton(engine::GameObject& canvas) {
    engine::Button* button = uikit::ButtonBox(&canvas, "ShopButton", uikit::kBottomRight, {-205, 40},
                                              {120, 170}, "Shop", uikit::kButton, 36);
    // The cart above the caption.
    uikit::Box(&button->gameObject(), "Icon", uikit::kTop, {0, -12}, {90, 90}, engine::Color::White(),
               "shopCart")
        ->raycastTarget = false;
    auto& caption = engine::RectTransform::Require(*button->gameObject().FindChild("Text"));
    caption.SetAnchors({0, 0}, {1, 0});
    caption.SetPivot({0.5f, 0});
    caption.SetSizeDelta({0, 60});
    caption.SetAnchoredPosition({0, 8});
    button->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenShop();
    });
    button->gameObject().SetActive(false);
}

// The vehicle shop: a full-screen window whose car tab is a scrolling list of every level.
void BuildShopWindow(engine::GameObject& canvas) {
    engine::Image* dim = uikit::Box(&canvas, "ShopWindow", uikit::kCenter, {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
    dim->rectTransform().StretchToParent();
    engine::GameObject* shopWindow = &dim->gameObject();
    auto* shop = shopWindow->AddComponent<ShopGuiController>();
    // As tall as the screen allows, less room for the top bar and the margins: 1560 units on a
    // phone, and within the screen on a tablet's shorter canvas.
    constexpr uikit::Anchor kTallCentre{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
    engine::GameObject* box =
        &uikit::Box(shopWindow, "Box", kTallCentre, {0, -40}, {1000, -360}, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, 1000, "Plane Shop");
    uikit::CloseControl(box)->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseShop(true);
    });

    BuildShopTabs(*box, *shop);
    // The pages fill the panel below the tabs, down to a margin.
    constexpr uikit::Anchor kBelowTabs{{0.5f, 0}, {0.5f, 1}, {0.5f, 1}};
    constexpr engine::Vector2 kPageAt{0, -250}, kPageSize{960, -280};
    engine::RectTransform* carShop = uikit::Rect(box, "CarShop", kBelowTabs, kPageAt, kPageSize);
    shop->CarShop = &carShop->gameObject();
    carShop->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0.15f};
    auto* scroll = carShop->gameObject().AddComponent<engine::ScrollRect>();
    carShop->gameObject().AddComponent<engine::RectMask2D>();
    scroll->horizontal = false;
    engine::RectTransform* content =
        uikit::Rect(&carShop->gameObject(), "Content", uikit::kTop, {0, 0}, {960, 0});
    scroll->SetViewport(carShop);
    scroll->SetContent(content);
    shop->carShopScrollContent = &content->gameObject();
    auto* list = carShop->gameObject().AddComponent<engine::RecyclingList>();
    list->cellSize = kShopCell;
    list->spacing = 12;
    list->cellPrefab = [](engine::GameObject& cell) {
        cell.SetName("ShopItem");
        engine::RectTransform::Require(cell).SetSizeDelta(kShopCell);
        cell.AddComponent<engine::Image>();
        ShopItemController::Build(cell);
        LayOutShopCell(cell);
    };
    shop->ScrollRect = list;

    shop->UpgradeShop = &uikit::Rect(box, "UpgradeShop", kBelowTabs, kPageAt, kPageSize)->gameObject();
    shop->BoostShop = &uikit::Rect(box, "BoostShop", kBelowTabs, kPageAt, kPageSize)->gameObject();
    // The tabs' pages lie over the vehicle list, which they leave as it is.
    for (engine::GameObject* page : {shop->UpgradeShop.get(), shop->BoostShop.get()}) {
        page->AddComponent<engine::Image>()->color = {0.13f, 0.17f, 0.27f, 1};
        page->SetActive(false);
    }
    GoldLaddersBuilder::BuildOthersShop(*shop->UpgradeShop);
    shopWindow->SetActive(false);
}

}  // namespace

void SessionBuilder::AddSessionManagers(engine::GameObject& root, engine::GameObject& canvas) {
    engine::GameObject* managers = engine::GameObject::Create("SessionManagers", &root);
    SetBoxLooks(*scenekit::Own<BoxManager>(*managers, "BoxManager"));
    scenekit::Own<ShopManager>(*managers, "ShopManager");
    auto* notifications = scenekit::Own<GameNotificationsManager>(*managers, "GameNotificationsManager");
    auto* reminders = notifications->gameObject().AddComponent<LocalNotificationManager>();
    reminders->manager = notifications;
    reminders->notifMessage = {{"Your daily reward is waiting", "Come back and claim today's gift."},
                               {"A new day, a new prize", "Open the calendar and collect it."},
                               {"The hangar misses you", "Today's reward is ready on the runway."},
                               {"Gift on the tarmac", "Tap to land today's daily reward."},
                               {"Keep your streak flying", "One claim a day moves you to the next prize."}};
    // Filled by the maker's notification plugin with the fields of the notification that opened
    // the game; the helper is the plugin's way back in.
    scenekit::Own<CustomNotificationManager>(*managers, "CustomNotificationManager");
    scenekit::Own<CustomNotificationHelper>(*managers, "CustomNotificationHelper");
    scenekit::Own<MobileNotificationManager>(*managers, "MobileNotificationManager")->notifMessage =
        reminders->notifMessage;
    scenekit::Own<LocalNotificationHelper>(*managers, "LocalNotificationHelper")->notifMessage =
        reminders->notifMessage;
    scenekit::Own<AdsCounter>(*managers, "AdsCounter");
    scenekit::Own<BigSaleManager>(*managers, "BigSaleManager");
    scenekit::Own<RestoreGameDataManager>(*managers, "RestoreGameDataManager");
    scenekit::Own<QuestRepository>(*managers, "QuestRepository");
    scenekit::Own<DailyRewardsManager>(*managers, "DailyRewardsManager");
    scenekit::Own<ChargeLuckyChanceManeger>(*managers, "ChargeLuckyChanceManeger");
    scenekit::Own<SpeedRewardManager>(*managers, "SpeedRewardManager");
    scenekit::Own<RewardBoxManager>(*managers, "RewardBoxManager");
    scenekit::Own<GameHudManager>(*managers, "GameHudManager");
    scenekit::Own<InGameTutorial>(*managers, "InGameTutorial");
    scenekit::Own<TouchController>(*managers, "TouchController");
    scenekit::Own<SoundManager>(*managers, "SoundManager");
    scenekit::Own<TrashController>(*managers, "TrashController");

    BuildShopWindow(canvas);
    AddQuickBuyButton(canvas);
    AddShopButton(canvas);
}

void SessionBuilder::AddGameManager(engine::GameObject& root) {
    auto* game = engine::GameObject::Create("GameManager", &root)->AddComponent<GameManager>();
    // The drop searches take distances strictly above this floor: below zero, a vehicle dropped
    // exactly onto another one, a free slot or the start point (a straight drag along a column of
    // the lot lands there to the last bit) still finds it.
    game->DistanceTolleranceMin = -0.01f;
}
