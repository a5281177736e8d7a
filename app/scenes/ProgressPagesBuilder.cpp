/*
 * Builds the contents of the level-up page and the unlocked-vehicle page inside each window's Box
 * child. Each builder adds its controller to the page and then stores the objects it makes in that
 * controller's fields; a page without a Box is left untouched and gets no controller. ShowingBar
 * serves both pages, for the milestone bar and for the two stat bars. The level-up page reads the
 * level table through LevelRepository::ins while it is being built, so the repository has to be
 * ready by then for the marker count to follow the table.
 */
#include "app/scenes/ProgressPagesBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "session/LevelRepository.h"
#include "ui/LevelUpHudController.h"
#include "ui/ParticleManager.h"
#include "ui/UnlockedCarHudController.h"

namespace {

using engine::GameObject;

constexpr engine::Color kBadge{0.25f, 0.55f, 0.95f, 1};
constexpr engine::Color kCoin{1, 0.84f, 0.2f, 1};
constexpr engine::Color kTrack{0.2f, 0.25f, 0.35f, 1};
constexpr engine::Color kFill{0.4f, 0.85f, 0.35f, 1};
constexpr engine::Color kCaption{0.8f, 0.85f, 0.95f, 1};
// The milestone bar runs from one of these levels to the next: 1, then every tenth level to the
// end of the level table (160 rows), so a player of any level in it sees the diamonds ahead.
std::vector<int> Milestones() {
    // Gives 1, 10, 20 and so on up to 160: 17 points, so 16 stretches. The order must stay
    // ascending, because MarkersNeeded takes neighbours as the start and end of a stretch.
    constexpr int kLastMilestone = 160;
    std::vector<int> milestones{1};
    for (int level = 10; level <= kLastMilestone; level += 10) milestones.push_back(level);
    return milestones;
}
// Markers sit on the bar's left-middle edge, so that their x is the distance along it.
constexpr uikit::Anchor kAlongBar{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}};

// A bar that shows a value and takes no input.
engine::Slider* ShowingBar(GameObject* parent, const std::string& name, engine::Vector2 at,
                           engine::Vector2 size, engine::Color fillColor) {
    engine::Image* track = uikit::Box(parent, name, uikit::kCenter, at, size, kTrack);
    track->raycastTarget = false;
    auto* bar = track->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill = uikit::Box(&track->gameObject(), "Fill", uikit::kCenter, {0, 0}, size, fillColor);
    // The fill spans the whole track and, as a Filled image, is drawn only up to the bar's value
    // from one side.
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    bar->SetFillRect(&fill->rectTransform());
    // Without transitions, switching input off below does not tint the bar as disabled.
    bar->SetTransition(engine::Transition::None);
    bar->SetInteractable(false);
    return bar;
}

// A picture with a caption below; the caption is the icon's amount where it has one. Pictures
// keep their own colours.
GameObject* RewardIcon(GameObject* row, const std::string& name, const std::string& sprite,
                       const std::string& caption) {
    GameObject* icon = &uikit::Rect(row, name, uikit::kCenter, {0, 0}, {200, 220})->gameObject();
    uikit::Box(icon, "Picture", uikit::kTop, {0, -10}, {120, 120}, engine::Color::White(), sprite)
        ->raycastTarget = false;
    uikit::Label(icon, "Amount", uikit::kBottom, {0, 10}, {210, 70}, caption, 30);
    // Hidden icons take no room in the row's layout, so whichever are shown later stand centred
    // together.
    icon->SetActive(false);
    return icon;
}

void BuildRewardRow(GameObject* box, LevelUpHudController& page) {
    // Four icons of 200 with gaps of 10 need 830 of these 840 units; a fifth needs a new layout.
    GameObject* row = &uikit::Rect(box, "Rewards", uikit::kCenter, {0, 110}, {840, 230})->gameObject();
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    page.diamondIcon = RewardIcon(row, "DiamondIcon", "diamond", "+0");
    page.coinIcon = RewardIcon(row, "CoinIcon", "coin", "0");
    page.parkingIcon = RewardIcon(row, "ParkingIcon", "parking_slot", "New slot");
    page.raceLineIcon = RewardIcon(row, "RaceLineIcon", "race_line", "New racer");
}

// As many markers as the busiest stretch of the level table has diamond levels.
size_t MarkersNeeded(const std::vector<int>& milestones) {
    // The lower limit: two markers are made even when there is no repository or the table has few
    // diamond levels. With diamonds at levels 3, 5, 8 and 12, the stretch 1 to 10 counts three and
    // 10 to 20 counts one, so the result is 3.
    size_t most = 2;
    if (!LevelRepository::ins) return most;
    // Written as i + 1 < size so that an empty list gives no pass; size() - 1 would wrap round to
    // a huge number.
    for (size_t i = 0; i + 1 < milestones.size(); ++i) {
        size_t count = 0;
        // A stretch leaves out its start and includes its end: level 10 counts in 1 to 10, not in
        // 10 to 20, and level 1 counts in none.
        for (int level = milestones[i] + 1; level <= milestones[i + 1]; ++level)
            if (LevelRepository::ins->GetDiamondLevelByIndex(level) > 0) ++count;
        most = std::max(most, count);
    }
    return most;
}

// The mark on the marker of the level just reached.
void SetCircleStar() {
    auto* particles = GameObject::FindObjectOfType<ParticleManager>(true);
    // A star template that is already set stays, so building the page again does not replace it.
    if (!particles || particles->circleStarParticle) return;
    particles->circleStarParticle = [](GameObject& star) {
        star.SetName("CircleStar");
        // A sparkle at the marker's corner, clear of its diamond.
        uikit::Box(&star, "Star", uikit::kCenter, {32, 32}, {54, 54}, engine::Color::White(), "star")
            ->raycastTarget = false;
    };
}

void BuildMilestoneBar(GameObject* box, LevelUpHudController& page) {
    SetCircleStar();
    GameObject* holder = &uikit::Rect(box, "Milestones", uikit::kCenter, {0, -190}, {840, 200})->gameObject();
    uikit::Label(holder, "Caption", uikit::kTop, {0, 0}, {840, 50}, "Diamonds on the way", 32,
                 engine::TextAnchor::MiddleCenter, kCaption);
    page.startPointText =
        uikit::Label(holder, "StartPoint", uikit::kCenter, {-370, -10}, {110, 60}, "lv.1", 32);
    // The bar covers x -290 to 370 and the start label ends at -315, which leaves 25 units between
    // them.
    engine::Slider* bar = ShowingBar(holder, "LevelSlider", {40, -10}, {660, 36}, kFill);
    page.levelSlider = bar;
    // The markers are children of the bar, so the bar's own rect is the panel they are placed in:
    // halfway along is x 330 of 660.
    page.diamondPanel = bar->gameObject().GetComponent<engine::RectTransform>();
    page.startSliderPoint = Milestones();
    // Enough markers for the busiest stretch, so that every stretch of the table can be shown with
    // this one set. All start at x 0 with an empty level text.
    for (size_t i = 0; i < MarkersNeeded(page.startSliderPoint); ++i) {
        engine::Image* marker = uikit::Box(&bar->gameObject(), "Diamond" + std::to_string(i), kAlongBar,
                                           {0, 0}, {70, 70}, engine::Color::White(), "diamond");
        marker->raycastTarget = false;
        uikit::Label(&marker->gameObject(), "Level", uikit::kCenter, {0, -62}, {120, 50}, "", 30);
        // The check mark lies over the diamond and starts hidden.
        uikit::Label(&marker->gameObject(), "Done", uikit::kCenter, {0, 0}, {70, 70}, "\u2713", 48)
            ->gameObject()
            .SetActive(false);
        page.diamond.push_back(&marker->gameObject());
    }
}

// The sprite keeps its proportions inside the given size; the sizes used below are all about 4:3,
// such as 160 x 120 and 400 x 300.
engine::Image* VehiclePicture(GameObject* parent, const std::string& name, engine::Vector2 at,
                              engine::Vector2 size) {
    engine::Image* picture = uikit::Box(parent, name, uikit::kCenter, at, size, engine::Color::White());
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    return picture;
}

// The slider is returned through field, so one helper fills either of the page's bars. The name is
// used three ways: "Speed" is the visible caption and also gives the objects SpeedCaption and
// SpeedSlider.
void BuildStatBar(GameObject* box, const std::string& name, float y, engine::Ref<engine::Slider>& field) {
    uikit::Label(box, name + "Caption", uikit::kCenter, {-300, y}, {200, 50}, name, 36,
                 engine::TextAnchor::MiddleLeft, kCaption);
    field = ShowingBar(box, name + "Slider", {70, y}, {500, 30}, kFill);
}

}  // namespace

void BuildLevelUpPage(GameObject& page) {
    GameObject* box = page.FindChild("Box");
    if (!box) return;
    auto* hud = page.AddComponent<LevelUpHudController>();
    // Measured from the box centre, the badge covers y 245 to 495, the rewards -5 to 225 and the
    // milestones -290 to -90. Making one taller means moving its neighbours.
    engine::Image* badge =
        uikit::Box(box, "LevelBadge", uikit::kCenter, {0, 370}, {250, 250}, kBadge, "level_badge");
    badge->raycastTarget = false;
    hud->levelText =
        uikit::Label(&badge->gameObject(), "LevelText", uikit::kCenter, {0, 0}, {250, 250}, "1", 120);
    BuildRewardRow(box, *hud);
    BuildMilestoneBar(box, *hud);
}

void BuildUnlockedCarPage(GameObject& page) {
    GameObject* box = page.FindChild("Box");
    if (!box) return;
    auto* hud = page.AddComponent<UnlockedCarHudController>();
    // The two old vehicles and the plus share one row: -230 to -70, -40 to 40 and 70 to 230, with
    // 30 units between them.
    hud->lOldCar = VehiclePicture(box, "LeftOldCar", {-150, 430}, {160, 120});
    uikit::Label(box, "Plus", uikit::kCenter, {0, 430}, {80, 80}, "+", 64);
    hud->rOldCar = VehiclePicture(box, "RightOldCar", {150, 430}, {160, 120});
    uikit::Label(box, "Becomes", uikit::kCenter, {0, 325}, {80, 70}, "\u25BC", 48,
                 engine::TextAnchor::MiddleCenter, kCaption);
    hud->newCarImg = VehiclePicture(box, "NewCarImg", {0, 150}, {400, 300});
    hud->carName = uikit::Label(box, "CarName", uikit::kCenter, {0, -50}, {840, 80}, "", 52);
    uikit::Box(box, "CoinIcon", uikit::kCenter, {-140, -135}, {60, 60}, engine::Color::White(), "coin")
        ->raycastTarget = false;
    // Left-aligned from x -110, exactly where the coin icon ends, so the amount stays beside the
    // coin whatever its length.
    hud->carEarningText = uikit::Label(box, "CarEarningText", uikit::kCenter, {40, -135}, {300, 70}, "0/sec",
                                       44, engine::TextAnchor::MiddleLeft, kCoin);
    BuildStatBar(box, "Speed", -225, hud->speedSlider);
    BuildStatBar(box, "Earnings", -295, hud->EarningsSlider);
    // Caption and picture share this holder, and the controller gets the holder as well as the
    // picture, so both can be switched off together.
    GameObject* next = &uikit::Rect(box, "NextCarPack", uikit::kCenter, {0, -395}, {600, 110})->gameObject();
    uikit::Label(next, "Caption", uikit::kCenter, {-110, 0}, {300, 60}, "Next plane", 36,
                 engine::TextAnchor::MiddleRight, kCaption);
    hud->nextCarImg = VehiclePicture(next, "NextCarImg", {130, 0}, {130, 98});
    hud->nextCarPack = next;
}
