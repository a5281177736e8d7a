#include "app/scenes/TopBarBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/CoinCounterHandler.h"
#include "ui/GameHudController.h"

namespace {

constexpr engine::Color kStrip{0.08f, 0.11f, 0.2f, 0.85f};
constexpr engine::Color kBadge{0.25f, 0.55f, 0.95f, 1};
constexpr engine::Color kXpFill{0.4f, 0.85f, 0.35f, 1};

engine::Slider* XpBar(engine::GameObject* parent) {
    engine::Image* back =
        uikit::Box(parent, "XpBar", uikit::kTopLeft, {125, -85}, {190, 34}, {0.2f, 0.25f, 0.35f, 1});
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {190, 34}, kXpFill);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    return slider;
}

}  // namespace

void BuildTopBar(engine::GameObject& canvas) {
    engine::Image* bar = uikit::Box(&canvas, "TopBar", uikit::kTop, {0, 0}, {1080, 230}, kStrip);
    bar->raycastTarget = false;
    engine::GameObject* top = &bar->gameObject();
    auto* hud = top->AddComponent<GameHudController>();

    engine::Image* levelBar =
        uikit::Box(top, "LevelBar", uikit::kTopLeft, {20, -20}, {320, 140}, {0, 0, 0, 0});
    levelBar->raycastTarget = false;
    hud->levelBar = &levelBar->gameObject();
    uikit::Box(&levelBar->gameObject(), "Badge", uikit::kTopLeft, {0, -10}, {110, 110}, kBadge);
    hud->levelText =
        uikit::Label(&levelBar->gameObject(), "Level", uikit::kTopLeft, {0, -10}, {110, 110}, "1", 56);
    hud->xpSlider = XpBar(&levelBar->gameObject());
    hud->userNameText = uikit::Label(&levelBar->gameObject(), "UserName", uikit::kTopLeft, {130, -20},
                                     {270, 60}, "", 34, engine::TextAnchor::MiddleLeft);

    engine::GameObject* coins = &uikit::Rect(top, "Coins", uikit::kTop, {0, -20}, {400, 190})->gameObject();
    hud->topCoin = coins;
    uikit::Box(coins, "CoinIcon", uikit::kTopLeft, {0, -15}, {80, 80}, engine::Color::White(), "coin");
    hud->coinText = uikit::Label(coins, "CoinText", uikit::kTopLeft, {90, -5}, {310, 100}, "0", 64,
                                 engine::TextAnchor::MiddleLeft);
    hud->topCoinText = hud->coinText;
    hud->coinEstimation = uikit::Label(coins, "Income", uikit::kTopLeft, {90, -105}, {310, 60}, "0/sec", 36,
                                       engine::TextAnchor::MiddleLeft, {0.8f, 0.95f, 0.8f, 1});
    coins->AddComponent<CoinCounterHandler>()->coinText = hud->coinText.get();

    engine::GameObject* stats =
        &uikit::Rect(top, "TopStatistic", uikit::kTopRight, {-20, -20}, {300, 190})->gameObject();
    hud->TopStatistic = stats;
    uikit::Box(stats, "DiamondIcon", uikit::kTopLeft, {0, -15}, {70, 70}, engine::Color::White(), "diamond");
    hud->diamondQuantityText = uikit::Label(stats, "Diamonds", uikit::kTopLeft, {80, -10}, {220, 80}, "0", 48,
                                            engine::TextAnchor::MiddleLeft);
    uikit::Box(stats, "GoldIcon", uikit::kTopLeft, {0, -105}, {70, 70}, engine::Color::White(), "gold");
    hud->goldQuantityText = uikit::Label(stats, "Gold", uikit::kTopLeft, {80, -100}, {220, 80}, "0", 48,
                                         engine::TextAnchor::MiddleLeft);

    engine::Image* strip =
        uikit::Box(&canvas, "WarningMsg", uikit::kCenter, {0, 300}, {900, 120}, {0.1f, 0.1f, 0.1f, 0.85f});
    strip->raycastTarget = false;
    hud->warningMsg = &strip->gameObject();
    hud->messageText =
        uikit::Label(&strip->gameObject(), "Message", uikit::kCenter, {0, 0}, {880, 110}, "", 44);
    strip->gameObject().SetActive(false);
}
