/*
 * Creates the quest managers, hides the hub's quest button, fills the quest window with an
 * achievements list and a daily list, and registers the effect shown around a claim button. The
 * rows are not made here: BuildItem is handed to QuestGuiController as a template that turns an
 * object into a row and fills its QuestItemController. The repository, hub and particle manager
 * are looked up in the scene, and the step that needs a missing one is skipped while the others
 * still run.
 */
#include "app/scenes/QuestBuilder.h"

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/AchievementChecker.h"
#include "progression/AchievementsQuestManeger.h"
#include "progression/DailyQuestManager.h"
#include "progression/GloryQuestManager.h"
#include "progression/QuestGuiController.h"
#include "progression/QuestItemController.h"
#include "progression/QuestRepository.h"
#include "progression/RankManager.h"
#include "progression/TimeTracker.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {

using engine::GameObject;

constexpr engine::Vector2 kItemSize{940, 180};
constexpr engine::Color kItemBack{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kBarBack{0.08f, 0.1f, 0.16f, 1};
constexpr engine::Color kBarFill{0.4f, 0.85f, 0.35f, 1};
constexpr engine::Color kHeading{1, 0.85f, 0.45f, 1};
constexpr engine::Color kSparkle{1, 0.95f, 0.5f, 0.6f};
constexpr engine::Color kListBack{0, 0, 0, 0.15f};

void BuildManagers() {
    GameObject* managers = GameObject::Create("QuestManagers");
    scenekit::Own<AchievementsQuestManeger>(*managers, "AchievementsQuestManeger");
    scenekit::Own<DailyQuestManager>(*managers, "DailyQuestManager");
    scenekit::Own<GloryQuestManager>(*managers, "GloryQuestManager");
    scenekit::Own<RankManager>(*managers, "RankManager");
    scenekit::Own<AchievementChecker>(*managers, "AchievementChecker");
    // Kept across scenes: the first copy wins and later scenes' copies remove themselves.
    GameObject::Create("TimeTracker")->AddComponent<TimeTracker>();
    // The repository is only looked up, not made, so it must be in the scene by now to receive its
    // two paths.
    if (auto* quests = GameObject::FindObjectOfType<QuestRepository>(true)) {
        quests->questAssetsUrl = "Jsons/REPO_quests";
        quests->dailyQuestAssetsUrl = "Jsons/REPO_dailyQuests";
    }
}

// The hub's quest button stays hidden until the tutorial or the player's level reveals quests
// (the tutorial's element 15).
void HideQuestButton(GameObject& canvas) {
    // The name is a path: QuestButton is sought under the canvas's HudButtons child.
    if (GameObject* button = canvas.FindChild("HudButtons/QuestButton")) button->SetActive(false);
}

// Makes a row's text empty and out of pointer hits, leaving the row's background to take them.
engine::Text* ItemText(GameObject* item, const char* name, uikit::Anchor anchor, engine::Vector2 at,
                       engine::Vector2 size, int fontSize, engine::TextAnchor alignment) {
    engine::Text* text = uikit::Label(item, name, anchor, at, size, "", fontSize, alignment);
    text->raycastTarget = false;
    return text;
}

// One quest: the title across the top; below it the bar with its count, the prize, and the
// claim button at the right.
void BuildItem(GameObject& item) {
    engine::RectTransform::Require(item).SetSizeDelta(kItemSize);
    item.AddComponent<engine::Image>()->color = kItemBack;
    auto* quest = item.AddComponent<QuestItemController>();
    quest->questTitle =
        ItemText(&item, "Title", uikit::kTopLeft, {25, -10}, {890, 66}, 36, engine::TextAnchor::MiddleLeft);
    // The lower line of the 940-wide row, left to right: bar 25 to 365, count 375 to 555, prize
    // picture 570 to 640, prize amount 640 to 720, claim button 725 to 925. Widening one part
    // pushes it into the next.
    engine::Image* back = uikit::Box(&item, "Bar", uikit::kBottomLeft, {25, 30}, {340, 40}, kBarBack);
    back->raycastTarget = false;
    // This slider only displays: neither the track nor the fill takes pointer hits.
    quest->progressBarSlider = back->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill =
        uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {340, 40}, kBarFill);
    // Stretched over the whole track and drawn in part: at 0.3 of the range, 102 of the 340 units
    // show.
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    quest->progressBarSlider->SetFillRect(&fill->rectTransform());
    quest->progressBarText = ItemText(&item, "Progress", uikit::kBottomLeft, {375, 20}, {180, 60}, 34,
                                      engine::TextAnchor::MiddleLeft);
    quest->prizeImage = uikit::Box(&item, "PrizeImage", uikit::kBottomRight, {-300, 18}, {70, 70},
                                   engine::Color::White(), "diamond");
    quest->prizeImage->raycastTarget = false;
    quest->prizeText = ItemText(&item, "Prize", uikit::kBottomRight, {-220, 18}, {80, 70}, 38,
                                engine::TextAnchor::MiddleLeft);
    // Has the same place and size as the claim button but is a separate object, made before it, so
    // an effect put here is drawn beneath the button.
    quest->particlePos =
        &uikit::Rect(&item, "ParticlePos", uikit::kBottomRight, {-15, 14}, {200, 80})->gameObject();
    engine::Button* claim = uikit::ButtonBox(&item, "ClaimButton", uikit::kBottomRight, {-15, 14}, {200, 80},
                                             "Claim", uikit::kButton, 40);
    // The click tests this reference first, so it does nothing once the quest component is gone.
    engine::Ref<QuestItemController> self(quest);
    claim->onClick.AddListener([self] {
        if (self) self->ClaimQuest();
    });
    quest->claimButton = &claim->gameObject();
    // A new row offers no claim; the controller holds the button's object and can show it.
    claim->gameObject().SetActive(false);
}

// The hub's quest window gets the two lists in place of its placeholder text.
void BuildQuestWindow(GameObject& window) {
    GameObject* box = uikit::TallPanel(window, 1000, 360, 40);
    if (!box) return;

    auto* gui = window.AddComponent<QuestGuiController>();
    uikit::Label(box, "AchievementsTitle", uikit::kTop, {0, -160}, {900, 70}, "Achievements", 44,
                 engine::TextAnchor::MiddleCenter, kHeading);
    // The lists share the box at 0.42 of its height, achievements above and daily quests below.
    // The top inset of 235 clears the heading, which ends at 160 + 70 = 230. The value 0.42 also
    // places the daily title and the daily list's upper edge, so change them together.
    gui->achievementsQuestContent = uikit::ScrollColumn(box, "AchievementsList", {0, 0.42f}, {1, 1}, {30, 0},
                                                        {-30, -235}, kItemSize.x, 12, kListBack);
    // Hung from the dividing line by its top edge: 10 down and 70 high, it ends at 80, and the
    // daily list begins at 85.
    gui->dailyTitle = &uikit::Label(box, "DailyTitle", {{0.5f, 0.42f}, {0.5f, 0.42f}, {0.5f, 1}}, {0, -10},
                                    {900, 70}, "Daily Quests", 44, engine::TextAnchor::MiddleCenter, kHeading)
                           ->gameObject();
    gui->dailyQuestContent = uikit::ScrollColumn(box, "DailyList", {0, 0}, {1, 0.42f}, {30, 30}, {-30, -85},
                                                 kItemSize.x, 12, kListBack);
    gui->questItemPrefab = BuildItem;
    gui->prizesSprite = {"diamond", "GloryMedal_1"};
}

void BuildCompletionSparkle() {
    auto* particles = GameObject::FindObjectOfType<ParticleManager>(true);
    if (!particles) return;
    // Stored as a function that builds the effect on the object it is given.
    particles->UnderClimeItem = [](GameObject& effect) {
        effect.SetName("UnderClimeItem");
        // Just wider than the claim button, and inside its row.
        engine::Image* glow = uikit::Box(&effect, "Glow", uikit::kCenter, {0, 0}, {226, 100}, kSparkle);
        glow->raycastTarget = false;
        // The effect fills its parent, which keeps the glow centred there. Over a 200 x 80 claim
        // area the glow reaches 13 units past each side and 10 above and below, staying within the
        // row because the button stands 15 from its right edge and 14 from its bottom.
        engine::RectTransform::Require(effect).StretchToParent();
    };
}

}  // namespace

void BuildQuests(GameObject& canvas) {
    BuildManagers();
    HideQuestButton(canvas);
    // The managers and the button are dealt with before this, so they do not depend on the hub
    // being there.
    if (HudEvenetHandler* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
        hub && hub->QuestWindows)
        BuildQuestWindow(*hub->QuestWindows);
    BuildCompletionSparkle();
}
