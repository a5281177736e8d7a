#include "app/scenes/SessionBuilder.h"

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"

#include <string>

#include "backend/RestoreGameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playfield/BoxManager.h"
#include "playfield/TrashController.h"
#include "progression/DailyRewardsManager.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "services/AppLovinAds.h"
#include "services/GameNotificationsManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/GameManager.h"
#include "session/RewardBoxManager.h"
#include "session/ShopManager.h"
#include "session/SpeedRewardManager.h"
#include "session/currentCarButtonController.h"
#include "store/BigSaleManager.h"
#include "store/CarDiscountRepository.h"
#include "ui/GameHudManager.h"
#include "ui/InGameTutorial.h"
#include "ui/ShopGuiController.h"
#include "ui/SoundManager.h"
#include "ui/TouchController.h"
#include "ui/TourElementHandler.h"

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

engine::GameObject* UiChild(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent);
    child->AddComponent<engine::RectTransform>();
    return child;
}

// The quick-buy button at the bottom of the screen: the vehicle's picture and level, and its price.
void AddQuickBuyButton(engine::GameObject& canvas) {
    engine::Image* image =
        uikit::Box(&canvas, "CurrentCarButton", uikit::kBottom, {0, 40}, {420, 200}, uikit::kButton);
    engine::GameObject* button = &image->gameObject();
    auto* controller = button->AddComponent<currentCarButtonController>();
    controller->buyButton = button->AddComponent<engine::Button>();
    controller->carImg =
        uikit::Box(button, "Car", uikit::kTopLeft, {20, -20}, {160, 160}, engine::Color::White());
    controller->carImg->raycastTarget = false;
    controller->carIndexTxt = uikit::Label(button, "Level", uikit::kTopLeft, {20, -20}, {160, 160}, "1", 64,
                                           engine::TextAnchor::MiddleCenter, uikit::kText);
    uikit::Label(button, "Caption", uikit::kTopRight, {-20, -20}, {220, 70}, "Buy", 44);
    controller->carIndexTxt->outline = true;
    controller->coinText = uikit::Label(button, "Price", uikit::kTopRight, {-20, -100}, {220, 80}, "", 44);
    controller->buyButton->onClick.AddListener([controller] { controller->BuyCar(-1); });
}

}  // namespace

void SessionBuilder::AddSessionManagers(engine::GameObject& root, engine::GameObject& canvas) {
    engine::GameObject* managers = engine::GameObject::Create("SessionManagers", &root);
    SetBoxLooks(*scenekit::Own<BoxManager>(*managers, "BoxManager"));
    scenekit::Own<ShopManager>(*managers, "ShopManager");
    scenekit::Own<GameNotificationsManager>(*managers, "GameNotificationsManager");
    scenekit::Own<AppLovinAds>(*managers, "AppLovinAds");
    scenekit::Own<AdsCounter>(*managers, "AdsCounter");
    scenekit::Own<CarDiscountRepository>(*managers, "CarDiscountRepository");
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
    scenekit::Own<TourElementHandler>(*managers, "TourElementHandler");
    scenekit::Own<SoundManager>(*managers, "SoundManager");
    scenekit::Own<TrashController>(*managers, "TrashController");

    engine::GameObject* shopWindow = UiChild(canvas, "ShopWindow");
    auto* shop = shopWindow->AddComponent<ShopGuiController>();
    shop->CarShop = UiChild(*shopWindow, "CarShop");
    shop->UpgradeShop = UiChild(*shopWindow, "UpgradeShop");
    shop->BoostShop = UiChild(*shopWindow, "BoostShop");
    shop->UpgradeShop->SetActive(false);
    shop->BoostShop->SetActive(false);
    shopWindow->SetActive(false);
    AddQuickBuyButton(canvas);
}

void SessionBuilder::AddGameManager(engine::GameObject& root) {
    engine::GameObject::Create("GameManager", &root)->AddComponent<GameManager>();
}
