#include "app/scenes/TopBarBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/CoinCounterHandler.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

constexpr engine::Color kStrip{0.08f, 0.11f, 0.2f, 0.85f};
constexpr engine::Color kBadge{0.25f, 0.55f, 0.95f, 1};
constexpr engine::Color kXpFill{0.4f, 0.85f, 0.35f, 1};
constexpr engine::Color kExchangeBack{1, 1, 1, 0.08f};
constexpr engine::Color kExchangePlus{0.3f, 0.75f, 0.35f, 1};
constexpr uikit::Anchor kRightMiddle{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};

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

// The coin balance with its icon; in the level bar's group and in the coin display alike, so that
// it stands in the same place in both top-bar modes.
engine::Text* CoinBalance(engine::GameObject* group) {
    uikit::Box(group, "CoinIcon", uikit::kTopLeft, {340, -15}, {80, 80}, engine::Color::White(), "coin");
    return uikit::ShrinkToOneLine(uikit::Label(group, "CoinText", uikit::kTopLeft, {430, -5}, {290, 100}, "0",
                                               64, engine::TextAnchor::MiddleLeft),
                                  32);
}

void BuildLevelBar(engine::GameObject* stats, GameHudController& hud) {
    engine::Image* levelBar =
        uikit::Box(stats, "LevelBar", uikit::kTopLeft, {20, -20}, {720, 190}, {0, 0, 0, 0});
    levelBar->raycastTarget = false;
    engine::GameObject* group = &levelBar->gameObject();
    hud.levelBar = group;
    uikit::Box(group, "Badge", uikit::kTopLeft, {0, -10}, {110, 110}, kBadge);
    hud.levelText = uikit::Label(group, "Level", uikit::kTopLeft, {0, -10}, {110, 110}, "1", 56);
    hud.xpSlider = XpBar(group);
    hud.userNameText = uikit::Label(group, "UserName", uikit::kTopLeft, {130, -20}, {200, 60}, "", 34,
                                    engine::TextAnchor::MiddleLeft);
    // A name of up to 18 characters (the fallback "Captain_" and ten more) stays on one line and
    // shrinks to stay clear of the coin balance.
    uikit::ShrinkToOneLine(hud.userNameText.get(), 16);
    hud.coinText = CoinBalance(group);
    hud.coinEstimation =
        uikit::ShrinkToOneLine(uikit::Label(group, "Income", uikit::kTopLeft, {430, -105}, {290, 60}, "0/sec",
                                            36, engine::TextAnchor::MiddleLeft, {0.8f, 0.95f, 0.8f, 1}),
                               20);
}

// Shown in place of the level bar while a shop or booster window is open.
void BuildCoinDisplay(engine::GameObject* stats, GameHudController& hud) {
    engine::GameObject* coins =
        &uikit::Rect(stats, "Coins", uikit::kTopLeft, {20, -20}, {720, 190})->gameObject();
    hud.topCoin = coins;
    hud.topCoinText = CoinBalance(coins);
    coins->SetActive(false);
}

void BuildCurrencies(engine::GameObject* stats, GameHudController& hud) {
    uikit::Box(stats, "DiamondIcon", uikit::kTopRight, {-250, -35}, {70, 70}, engine::Color::White(),
               "diamond");
    hud.diamondQuantityText = uikit::Label(stats, "Diamonds", uikit::kTopRight, {-20, -30}, {220, 80}, "0",
                                           48, engine::TextAnchor::MiddleLeft);
    uikit::Box(stats, "GoldIcon", uikit::kTopRight, {-250, -125}, {70, 70}, engine::Color::White(), "gold");
    hud.goldQuantityText = uikit::Label(stats, "Gold", uikit::kTopRight, {-20, -120}, {220, 80}, "0", 48,
                                        engine::TextAnchor::MiddleLeft);
}

// Over the gold row (the tutorial reveals it in the main race): the row, with a "+" at its end,
// opens the exchange page.
void BuildExchangeButton(engine::GameObject* stats) {
    engine::Button* button = uikit::ButtonBox(stats, "ExchangeButton", uikit::kTopRight, {-10, -115},
                                              {320, 90}, "", kExchangeBack, 20);
    engine::Image* plus =
        uikit::Box(&button->gameObject(), "Plus", kRightMiddle, {-8, 0}, {62, 62}, kExchangePlus);
    plus->raycastTarget = false;
    uikit::Label(&plus->gameObject(), "Text", uikit::kCenter, {0, 2}, {62, 62}, "+", 52)->raycastTarget =
        false;
    button->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenCurrencyExchange();
    });
}

}  // namespace

void BuildTopBar(engine::GameObject& canvas) {
    engine::Image* bar = uikit::Box(&canvas, "TopBar", uikit::kTop, {0, 0}, {1080, 230}, kStrip);
    bar->raycastTarget = false;
    engine::GameObject* top = &bar->gameObject();
    auto* hud = top->AddComponent<GameHudController>();
    // The whole statistics bar, which full pages hide.
    engine::GameObject* stats = &uikit::Fill(top, "TopStatistic")->gameObject();
    hud->TopStatistic = stats;
    BuildLevelBar(stats, *hud);
    BuildCoinDisplay(stats, *hud);
    BuildCurrencies(stats, *hud);
    BuildExchangeButton(stats);
    // On the bar itself, which no top-bar mode hides, so that a count-up never stops half-way.
    top->AddComponent<CoinCounterHandler>()->coinText = hud->coinText.get();

    engine::Image* strip =
        uikit::Box(&canvas, "WarningMsg", uikit::kCenter, {0, 300}, {900, 120}, {0.1f, 0.1f, 0.1f, 0.85f});
    strip->raycastTarget = false;
    hud->warningMsg = &strip->gameObject();
    hud->messageText =
        uikit::Label(&strip->gameObject(), "Message", uikit::kCenter, {0, 0}, {880, 110}, "", 44);
    strip->gameObject().SetActive(false);
}
