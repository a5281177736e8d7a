/*
 * Builds the calendar page into the hub's daily window and fills the DailyRewardsManager with what
 * it needs to make rows later. Nothing here creates a week row: the manager receives BuildWeekRow
 * as a template together with the scroll content that is the rows' parent. A row in turn carries
 * BuildSmallCell as the template for its small cells, but builds its large cell at once. Each
 * cell's model component holds pointers to the parts that change, so code that fills a cell goes
 * through the model and needs no lookup by name.
 */
#include "app/scenes/DailyRewardsBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progression/DailyRewardsManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

// The width of three small cells with their two gaps: 3 * 300 + 2 * 20 = 940. Changing the cell
// width or the grid spacing means changing this too.
constexpr float kRowWidth = 940;
constexpr engine::Vector2 kSmallCell{300, 300};
constexpr engine::Vector2 kLargeCell{kRowWidth, 320};
// Two lines of small cells and the gap between them: 2 * 300 + 20 = 620.
constexpr float kGridHeight = 2 * kSmallCell.y + 20;
constexpr float kTitleHeight = 70;
// Title, grid, gap and large cell add up to 70 + 620 + 20 + 320 = 1030. BuildWeekRow places its
// parts by the same sums, so a new part must be counted here as well.
constexpr float kRowHeight = kTitleHeight + kGridHeight + 20 + kLargeCell.y;
constexpr engine::Color kCellBack{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kDark{0, 0, 0, 0.55f};
constexpr engine::Color kBackLight{1, 0.9f, 0.5f, 0.25f};
constexpr engine::Color kHeading{1, 0.85f, 0.45f, 1};
constexpr engine::Color kListBack{0, 0, 0, 0.15f};

// Cell texts do not take raycasts, so they cannot catch a touch meant for the claim button. The
// text starts empty and is filled through the model.
engine::Text* CellText(GameObject* cell, const char* name, uikit::Anchor anchor, engine::Vector2 at,
                       engine::Vector2 size, int font) {
    engine::Text* text = uikit::Label(cell, name, anchor, at, size, "", font);
    text->raycastTarget = false;
    return text;
}

// A tint over the whole cell. The zero size passed to Box does not matter, since the rectangle is
// stretched to the parent right after. It starts inactive and ignores raycasts, so when shown it
// does not block the claim button.
GameObject* Overlay(GameObject* cell, const char* name, engine::Color color) {
    engine::Image* image = uikit::Box(cell, name, uikit::kCenter, {0, 0}, {0, 0}, color);
    image->rectTransform().StretchToParent();
    image->raycastTarget = false;
    image->gameObject().SetActive(false);
    return &image->gameObject();
}

engine::Image* Picture(GameObject* cell, const char* name, engine::Vector2 at, engine::Vector2 size) {
    engine::Image* image =
        uikit::Box(cell, name, uikit::kCenter, at, size, engine::Color::White(), "giftBox");
    image->raycastTarget = false;
    return image;
}

// Returned as the image, not its object, so its user can change the sprite; to show it, the object
// has to be activated.
engine::Image* StatusMark(GameObject* cell, engine::Vector2 at) {
    engine::Image* mark =
        uikit::Box(cell, "Status", uikit::kCenter, at, {80, 80}, engine::Color::White(), "star");
    mark->raycastTarget = false;
    mark->gameObject().SetActive(false);
    return mark;
}

// The claim button at a cell's bottom, hidden and inert until the page arms it: its caption is the
// countdown or "Claim", shown on the next day only (a later day keeps a plain cell).
template <typename Model>
void AddClaimButton(GameObject& cell, float width, Model& model) {
    engine::Button* claim =
        uikit::ButtonBox(&cell, "ClaimButton", uikit::kBottom, {0, 4}, {width, 112}, "", uikit::kButton, 40);
    claim->SetInteractable(false);
    model.claimButton = claim;
    // ButtonBox must give the button a child named "Text" with a Text component, because the
    // result is used without a check.
    model.claimText = claim->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    // The countdown shrinks to fit a narrow cell rather than lose its seconds.
    model.claimText->resizeTextForBestFit = true;
    // The caption may shrink from the button's 40 down to 30. Overflow mode keeps it on one line
    // instead of wrapping.
    model.claimText->resizeTextMinSize = 30;
    model.claimText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // Caption and button are switched off separately, so showing a caption takes two activations,
    // and a working claim also needs SetInteractable(true).
    model.claimText->gameObject().SetActive(false);
    claim->gameObject().SetActive(false);
}

// A small cell: the day at the top, the picture, the reward's text, and the claim button at the
// bottom whose caption is the countdown or "Claim".
void BuildSmallCell(GameObject& cell) {
    engine::RectTransform::Require(cell).SetSizeDelta(kSmallCell);
    engine::Image* back = cell.AddComponent<engine::Image>();
    back->color = kCellBack;
    auto* model = cell.AddComponent<DailyRewardSixthDayItemModel>();
    model->backLight = Overlay(&cell, "BackLight", kBackLight);
    model->daysText = CellText(&cell, "DayText", uikit::kTop, {0, -8}, {280, 50}, 36);
    model->imagePrize = Picture(&cell, "Prize", {0, 52}, {90, 90});
    model->descriptionText = CellText(&cell, "Description", uikit::kCenter, {0, -8}, {290, 40}, 28);
    AddClaimButton(cell, 270, *model);
    model->dailyClaimedDarkImage = Overlay(&cell, "ClaimedDark", kDark);
    model->status = StatusMark(&cell, {0, 52});
    model->StarPart = Overlay(&cell, "StarPart", {1, 1, 0.6f, 0.15f});
    model->boarder = Overlay(&cell, "Boarder", {1, 0.85f, 0.3f, 0.18f});
}

// The large day-7 cell: the day, three rewards side by side, the claim button.
DailyRewardSeventhDayItemModel* BuildLargeCell(GameObject* parent) {
    // Unlike the small cells, this one is created under a parent of the same size, so its position
    // is zero.
    engine::Image* back = uikit::Box(parent, "Day7", uikit::kTop, {0, 0}, kLargeCell, kCellBack);
    GameObject& cell = back->gameObject();
    auto* model = cell.AddComponent<DailyRewardSeventhDayItemModel>();
    model->backLight = Overlay(&cell, "BackLight", kBackLight);
    model->daysText = CellText(&cell, "DayText", uikit::kTop, {0, -8}, {600, 50}, 40);
    for (int k = 0; k < 3; ++k) {
        // Gives -300, 0 and 300. With texts 300 wide the three rewards touch without overlapping
        // and span -450 to 450 inside the 940 cell.
        const float x = -300.0f + 300.0f * static_cast<float>(k);
        // Picture and description are pushed in the same pass, so index k means the same reward in
        // both lists.
        model->imagePrize.push_back(
            Picture(&cell, ("Prize" + std::to_string(k)).c_str(), {x, 50}, {110, 110}));
        model->descriptionText.push_back(CellText(&cell, ("Description" + std::to_string(k)).c_str(),
                                                  uikit::kCenter, {x, -22}, {300, 44}, 30));
    }
    AddClaimButton(cell, 420, *model);
    model->dailyClaimedDarkImage = Overlay(&cell, "ClaimedDark", kDark);
    model->status = StatusMark(&cell, {0, 40});
    model->boarder = Overlay(&cell, "Boarder", {1, 0.85f, 0.3f, 0.18f});
    // The cell exists as soon as its row does, so it stays hidden until it is activated through
    // the returned model.
    cell.SetActive(false);
    return model;
}

// A week row: its title, the grid that takes the six small cells, and the large cell below.
void BuildWeekRow(GameObject& row) {
    engine::RectTransform::Require(row).SetSizeDelta({kRowWidth, kRowHeight});
    auto* item = row.AddComponent<DailyRewardItem>();
    item->weekTextNumber = uikit::Label(&row, "WeekText", uikit::kTop, {0, 0}, {kRowWidth, kTitleHeight}, "",
                                        46, engine::TextAnchor::MiddleCenter, kHeading);
    engine::RectTransform* grid =
        uikit::Rect(&row, "Days", uikit::kTop, {0, -kTitleHeight}, {kRowWidth, kGridHeight});
    auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = kSmallCell;
    layout->spacing = {20, 20};
    layout->constraint = engine::GridConstraint::FixedColumnCount;
    layout->constraintCount = 3;
    item->dailyRewardSixItemParent = &grid->gameObject();
    // Stores the function, not a cell. The cells made with it belong under the grid set just
    // above, which arranges them in three columns.
    item->sixthDayItem = BuildSmallCell;
    // The offset is 70 + 620 + 20 = 710 below the row's top, and 320 more for the cell ends
    // exactly at kRowHeight.
    engine::RectTransform* large =
        uikit::Rect(&row, "Large", uikit::kTop, {0, -(kTitleHeight + kGridHeight + 20)}, kLargeCell);
    item->seventhDayItem = BuildLargeCell(&large->gameObject());
}

// Fills the window and wires the manager. If TallPanel returns no panel, the manager is left
// untouched.
void BuildPage(GameObject& window, DailyRewardsManager& daily) {
    GameObject* box = uikit::TallPanel(window, 1000, 300, 20);
    if (!box) return;

    GameObject* content =
        uikit::ScrollColumn(box, "Scroll", {0, 0}, {1, 1}, {20, 20}, {-20, -150}, kRowWidth, 30, kListBack);

    engine::Image* problem =
        uikit::Box(box, "NetProblemPage", uikit::kCenter, {0, 0}, {900, 400}, uikit::kPanel);
    daily.netProblemPageText =
        uikit::Label(&problem->gameObject(), "Text", uikit::kCenter, {0, 0}, {840, 360}, "", 42);
    // Both message boxes start hidden and are handed to the manager below, which needs the
    // pointers to show them.
    problem->gameObject().SetActive(false);
    engine::Text* failed = uikit::Label(box, "GameInfoFailed", uikit::kCenter, {0, 0}, {900, 200},
                                        "The rewards could not be loaded.", 42);
    failed->gameObject().SetActive(false);

    daily.rewardWeekItem = BuildWeekRow;
    daily.rewardWeekParent = content;
    // Relies on ScrollColumn placing the content directly under the object that holds the
    // ScrollRect; another level between them would break this lookup.
    daily.parentScroll = content->transform().parent()->gameObject().GetComponent<engine::ScrollRect>();
    daily.netProblemPage = &problem->gameObject();
    daily.gameInfoFailedGo = &failed->gameObject();
    // Every coin reward shows the coin: the money bag is the gold currency's and the earning
    // booster's picture, which the coin days must not be taken for.
    daily.spriteOfDailyRewardTypes = {"booster_label_earning",
                                      "booster_label_speed",
                                      "box_ultimate",
                                      "diamond",
                                      "box_bonus",
                                      "coin",
                                      "coin",
                                      "coin"};
    daily.spriteDailyRewardStatus = "star";
    // Runs parallel to spriteOfDailyRewardTypes, eight entries each: index 3 pairs "diamond" with
    // "Diamonds", index 5 the first "coin" with "4h Coins". Add or reorder entries in both lists
    // together.
    daily.description = {"min x5 Earning", "min x2 Speed", "Ultimate Box", "Diamonds",
                         "Bonus Box",      "4h Coins",     "1 Day Coins",  "2 Days Coins"};
}

}  // namespace

void BuildDailyRewards(GameObject& /*canvas*/) {
    auto* daily = GameObject::FindObjectOfType<DailyRewardsManager>(true);
    HudEvenetHandler* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    // The manager, the hub and the hub's daily window must exist before this runs; if one is
    // missing, nothing is built.
    if (!daily || !hub || !hub->dailyRewardsWindow) return;
    BuildPage(*hub->dailyRewardsWindow, *daily);
}
