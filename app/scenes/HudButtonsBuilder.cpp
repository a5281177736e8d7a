#include "app/scenes/HudButtonsBuilder.h"

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "services/CrossSellingManager.h"
#include "session/FreeUpgradeHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotificationGuiController.h"
#include "ui/OfferButtonsReveal.h"

namespace {

using engine::GameObject;

constexpr engine::Color kSideButton{0.16f, 0.22f, 0.38f, 0.95f};
// The columns stand in the margins left and right of the race path, from under the top bar down
// to well above the bottom bar's buttons on a tablet's shorter canvas (1440 units).
constexpr engine::Vector2 kButtonSize{80, 92};
constexpr float kStep = 102;
constexpr float kColumnX = 44;
constexpr float kFirstY = -300;

// The window asks for an offer before it opens.
void OpenFreeUpgradeOffer(HudEvenetHandler& hub) {
    FreeUpgradeHudManager* offer =
        hub.freeUpgradeWindow ? hub.freeUpgradeWindow->GetComponent<FreeUpgradeHudManager>() : nullptr;
    if (offer)
        offer->OpenOffer();
    else
        hub.OpenFreeUpgradeWindow();
}

struct HudButton {
    const char* name;
    const char* caption;
    const char* sprite;
    std::function<void(HudEvenetHandler&)> open;
};

HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

// A small red "!" in the button's top right corner; hidden until a feature shows it.
GameObject* Badge(GameObject* button, const std::string& name) {
    constexpr uikit::Anchor kCorner{{1, 1}, {1, 1}, {0.5f, 0.5f}};
    engine::Image* badge = uikit::Box(button, name, kCorner, {-14, -14}, {46, 46}, uikit::kBadge);
    badge->raycastTarget = false;
    uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {46, 46}, "!", 34);
    badge->gameObject().SetActive(false);
    return &badge->gameObject();
}

GameObject* Button(GameObject* row, const HudButton& entry, float x) {
    engine::Button* button = uikit::ButtonBox(row, entry.name, uikit::kCenter, {0, x}, kButtonSize,
                                              entry.caption, kSideButton, 19);
    uikit::Box(&button->gameObject(), "Icon", uikit::kTop, {0, -4}, {58, 58}, engine::Color::White(),
               entry.sprite)
        ->raycastTarget = false;
    auto& caption = engine::RectTransform::Require(*button->gameObject().FindChild("Text"));
    caption.SetAnchors({0, 0}, {1, 0});
    caption.SetPivot({0.5f, 0});
    caption.SetSizeDelta({4, 30});
    caption.SetAnchoredPosition({0, 2});
    button->onClick.AddListener([open = entry.open] {
        if (Hub()) open(*Hub());
    });
    return &button->gameObject();
}

GameObject* Column(GameObject& canvas, const std::string& name, uikit::Anchor anchor, float x,
                   const std::vector<HudButton>& buttons) {
    const float height = kStep * static_cast<float>(buttons.size());
    GameObject* column =
        &uikit::Rect(&canvas, name, anchor, {x, kFirstY - height / 2 + kStep / 2}, {kButtonSize.x, height})
             ->gameObject();
    float y = height / 2 - kStep / 2;
    for (const HudButton& entry : buttons) {
        Button(column, entry, y);
        y -= kStep;
    }
    // Buttons not yet revealed leave no gap: the shown ones close up from the top.
    auto* stack = column->AddComponent<engine::VerticalLayoutGroup>();
    stack->spacing = kStep - kButtonSize.y;
    stack->childAlignment = engine::TextAnchor::UpperCenter;
    stack->childControlWidth = stack->childControlHeight = false;
    stack->childForceExpandWidth = stack->childForceExpandHeight = false;
    return column;
}

// The mini-games' buttons are tinted white (live) or grey (locked) by their managers, so their
// colour lives in a plate picture; their "NEW" badge (`tagName`) shows while something new waits.
void BuildMiniGameButton(GameObject& button, const std::string& tagName) {
    if (auto* image = button.GetComponent<engine::Image>()) {
        image->SetSprite("rescue_button_plate");
        image->color = engine::Color::White();
    }
    GameObject* tag = Badge(&button, tagName);
    // Inside the button's top right corner: the column stands at the screen's right edge.
    engine::RectTransform& place = engine::RectTransform::Require(*tag);
    place.SetSizeDelta({70, 34});
    place.SetAnchoredPosition({-35, -12});
    if (auto* text = tag->GetComponentInChildren<engine::Text>(true)) {
        text->text = "NEW";
        text->fontSize = 22;
        engine::RectTransform::Require(text->gameObject()).SetSizeDelta({70, 34});
    }
    button.SetActive(false);
}

}  // namespace

void BuildHudButtons(GameObject& canvas) {
    constexpr uikit::Anchor kLeftEdge{{0, 1}, {0, 1}, {0.5f, 0.5f}};
    constexpr uikit::Anchor kRightEdge{{1, 1}, {1, 1}, {0.5f, 0.5f}};
    GameObject* top =
        Column(canvas, "HudButtons", kLeftEdge, kColumnX,
               {{"DailyButton", "Daily", "hud_daily", [](auto& h) { h.OpenDailyRewardsWindow(); }},
                {"LuckySpinButton", "Spin", "unlock_lucky_spin", [](auto& h) { h.OpenLuckySpin(); }},
                {"QuestButton", "Quests", "hud_quest", [](auto& h) { h.OpenQuestWindow(); }},
                {"BoostButton", "Warp", "RewardBox_Warp", [](auto& h) { h.OpenBoostWindow(); }},
                {"DiamondShopButton", "Gems", "diamond", [](auto& h) { h.OpenDiamondShop(false); }},
                {"MemberButton", "VIP", "box_vip", [](auto& h) { h.OpenMemberWindow(); }},
                {"ProfileButton", "Profile", "hud_profile", [](auto& h) { h.OpenUserInfoWindow(); }},
                // Its caption is the player's rank, which the leaderboards write.
                {"RankButton", "--", "rank_button", [](auto& h) { h.ShowMyRank(false); }}});
    GameObject* bottom =
        Column(canvas, "HudOfferButtons", kRightEdge, -kColumnX,
               {{"PowerUpButton", "Power", "unlock_booster", [](auto& h) { h.OpenPowerUpShop(); }},
                {"ExhibitionButton", "Show", "hud_showroom", [](auto& h) { h.OpenCarExhibition(); }},
                {"MiniPackButton", "Pack", "box_ultimate", [](auto& h) { h.OpenMiniPackWindow(); }},
                // The third promotion slot's icon: its tap opens the sibling game's store page.
                {"CrossButton", "Games", "box_cross",
                 [](auto&) {
                     if (CrossSellingManager::ins) CrossSellingManager::ins->InstallThirdCross();
                 }},
                {"FreeUpgradeButton", "Free", "tab_upgrades", OpenFreeUpgradeOffer},
                // The rescue game's manager gives it its look and its click by the player's level.
                {"RescueButton", "Rescue", "unlock_rescue", [](auto&) {}},
                // The story quiz's manager gives it its tint and its click by the top vehicle.
                {"QuizButton", "Quiz", "unlock_quiz", [](auto&) {}}});
    // Under the window layers: a window covers the side buttons.
    if (GameObject* pages = canvas.FindChild("FullPages")) {
        top->SetSiblingIndex(pages->GetSiblingIndex());
        bottom->SetSiblingIndex(pages->GetSiblingIndex());
    }

    if (auto* cross = GameObject::FindObjectOfType<CrossSellingManager>(true))
        cross->carIcon = bottom->FindChild("CrossButton");
    auto* offers = bottom->AddComponent<OfferButtonsReveal>();
    offers->powerUpButton = bottom->FindChild("PowerUpButton");
    offers->miniPackButton = bottom->FindChild("MiniPackButton");
    offers->crossButton = bottom->FindChild("CrossButton");
    offers->freeUpgradeButton = bottom->FindChild("FreeUpgradeButton");
    offers->shopButton = canvas.FindChild("ShopButton");
    BuildMiniGameButton(*bottom->FindChild("RescueButton"), "NewTag");
    BuildMiniGameButton(*bottom->FindChild("QuizButton"), "newTag");

    auto* badges = top->AddComponent<InGameNotificationGuiController>();
    badges->dailyRewardTag = Badge(top->FindChild("DailyButton"), "DailyRewardTag");
    badges->spineFreeTag = Badge(top->FindChild("LuckySpinButton"), "SpineFreeTag");
    badges->questNewTag = Badge(top->FindChild("QuestButton"), "QuestNewTag");
    badges->freeGemTag = Badge(top->FindChild("DiamondShopButton"), "FreeGemTag");
    if (GameObject* shop = canvas.FindChild("ShopButton")) badges->shopFreeTag = Badge(shop, "ShopFreeTag");
    // The video vehicle button, built later, sets its own badge into the controller.
    if (auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true))
        hub->luckySpinTag = Badge(top->FindChild("LuckySpinButton"), "LuckySpinTag");
}
