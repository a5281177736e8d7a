/*
 * Assembles the screens and world objects of the lucky spin, the time warps, the permanent
 * upgrades, the reward box and the UFO bonus. The page builders look up panels and managers that
 * are already in the scene, so those must exist before BuildEconomy runs. Widgets are created
 * through uikit and then stored in public fields of the session controllers, which own the game
 * rules; button presses travel back as calls to those controllers. The UFO and its page work
 * differently: functions that build them are handed to the UFO manager and the hub, and run later,
 * when the object or page is wanted.
 */
#include "app/scenes/EconomyBuilder.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/BigOfferBuilder.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "session/AllPlanesSpeedController.h"
#include "session/BoostManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/ExchangeRateController.h"
#include "session/HelicopterSound.h"
#include "session/LuckySpinMechanism.h"
#include "session/OfflineEarningGuiController.h"
#include "session/QbvGuiManager.h"
#include "session/RewardBoxManager.h"
#include "session/UfoAnimationResizer.h"
#include "session/UfoController.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr Color kCard{0.2f, 0.26f, 0.4f, 1};
constexpr Color kDiamondButton{0.45f, 0.85f, 1, 1};
constexpr Color kAdButton{0.4f, 0.85f, 0.45f, 1};
constexpr Color kBadge{0.9f, 0.2f, 0.2f, 1};
constexpr Color kMuted{0.75f, 0.8f, 0.9f, 1};
constexpr Color kTabOn{0.98f, 0.67f, 0.15f, 1};
constexpr Color kWheelRim{0.95f, 0.75f, 0.3f, 1};
constexpr Color kWheelFace{0.16f, 0.2f, 0.32f, 1};
// All three pairs are equal, so offsets count from the middle of the parent's left edge and a
// positive x moves inward. With the right-hand twin below, a negative x moves inward.
constexpr uikit::Anchor kLeftMiddle{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
constexpr uikit::Anchor kRightMiddle{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};

// While the scene is built no component has woken yet: the builders find the scene's instance.
template <class T>
T* Find() {
    // The result can be null when the scene has no such component, so callers test it before use.
    return GameObject::FindObjectOfType<T>(true);
}

// The listener keeps its own copy of the action long after the builder has returned. Actions must
// therefore capture values or Refs, never references to a builder's local variables.
void OnClick(engine::Button* button, std::function<void()> action) {
    button->onClick.AddListener([action = std::move(action)] { action(); });
}

// Accepts null, so the result of a FindChild can be passed in without a test.
GameObject* Hide(GameObject* object) {
    if (object) object->SetActive(false);
    return object;
}

// A shell the window hub built: its panel, with the placeholder body and note put away.
GameObject* ShellBox(GameObject& canvas, const std::string& path) {
    // The path names the window, and its panel is the child called Box: "FullPages/BoostsWindow"
    // leads to "FullPages/BoostsWindow/Box". The hidden children stay in the panel, which lets the
    // reward box page bring Body back for its own message.
    GameObject* box = canvas.FindChild(path + "/Box");
    if (!box) return nullptr;
    Hide(box->FindChild("Body"));
    Hide(box->FindChild("NotBuilt"));
    return box;
}

// ---------------------------------------------------------------- lucky spin

struct Sector {
    // SectorAngle searches by this value and takes the first match, so a prize should have one row
    // in the table.
    ENUM_luckyBonus prize;
    const char* sprite;
    const char* caption;
    Color color;
};
// Clockwise from the top; the prize under the pointer is the one the wheel stops at.
constexpr Sector kSectors[] = {
    {ENUM_luckyBonus::_4h, "congrats_x4h", "4 h", {0.95f, 0.55f, 0.2f, 1}},
    {ENUM_luckyBonus::_x4Cars, "congrats_x4cars", "x4", {0.3f, 0.6f, 0.95f, 1}},
    {ENUM_luckyBonus::_20Diamond, "congrats_diamonds", "20", {0.6f, 0.35f, 0.9f, 1}},
    {ENUM_luckyBonus::_earning5x, "congrats_earning5x", "x5", {0.25f, 0.75f, 0.4f, 1}},
    {ENUM_luckyBonus::_1Day, "congrats_day1", "1 day", {0.9f, 0.3f, 0.45f, 1}},
    {ENUM_luckyBonus::_150s, "congrats_speed150", "150 s", {0.2f, 0.75f, 0.8f, 1}},
};
// Six sectors of 60 degrees fill the circle. Adding or removing a row in kSectors means changing
// this to 360 divided by the new count, and adjusting the prizes that get a state in
// BuildLuckySpin.
constexpr float kSectorDegrees = 60;
// Full turns made before the wheel settles: 5 times 360 adds 1800 degrees to each spin.
constexpr float kWheelTurns = 5;

// Gives the wheel rotation that brings the middle of a prize's sector to the top. The sectors run
// clockwise and a positive rotation turns the wheel counter-clockwise, so the sector's clockwise
// angle is the rotation needed. The 20 diamonds are at index 2: 60 * 2 + 30 = 150 degrees.
float SectorAngle(ENUM_luckyBonus prize) {
    for (size_t i = 0; i < std::size(kSectors); ++i)
        if (kSectors[i].prize == prize) return kSectorDegrees * static_cast<float>(i) + kSectorDegrees / 2;
    // Zero is the border between the last sector and the first, not the middle of a prize, so a
    // prize that can be drawn needs a row in the table.
    return 0;
}

// The wheel's turn for one prize: from where it rests to that prize under the pointer, easing
// out; a state played from a later point starts where the wheel stands.
// The prizes stay upright on the turning wheel.
void KeepPrizesUpright(engine::Transform& wheel) {
    // Cancels the wheel's rotation on the prizes: with the wheel at 150 degrees a prize gets -150,
    // and the two add up to zero. It reads the wheel's current angle, so it has to run after that
    // angle was set.
    GameObject& holder = wheel.gameObject();
    for (size_t i = 0; i < holder.childCount(); ++i) {
        GameObject* child = holder.GetChild(i);
        // Prizes are recognised by the start of their name, as BuildWheel gives it. The disc, the
        // face, the spokes and the hub don't match and go on turning with the wheel.
        if (child->name().rfind("Prize", 0) == 0) child->transform().SetLocalEulerZ(-wheel.localEulerZ());
    }
}

// Returns the function that poses the wheel at time t of a spin, where t runs from 0 to 1. It
// refers to the wheel directly, so the wheel must outlive it; the animator that holds it sits on
// the wheel's own object.
engine::Animator::Sampler WheelTurn(engine::Transform& wheel, ENUM_luckyBonus prize) {
    struct Turn {
        float from = 0;
        float start = 0;
        // Above the highest possible t, so the very first sample already counts as the start of a
        // spin.
        float last = 2;
    };
    // Held by shared pointer because the sampler may be copied as a std::function, and the copies
    // must go on with the same spin.
    auto turn = std::make_shared<Turn>();
    const float target = SectorAngle(prize);
    return [&wheel, turn, target](float t) {
        // Time running backwards means the state was started again. The resting angle is then
        // taken once for the whole spin; reading it on later samples would add the turn to an
        // angle that already contains part of it.
        if (t < turn->last) {
            turn->from = std::fmod(wheel.localEulerZ(), 360.0f);
            turn->start = t;
        }
        turn->last = t;
        // The spin is squeezed into the time that is left. Started at 0.4, the span is 0.6, and at
        // t = 0.7 the spin is half done. The lower limit avoids a division by zero when the start
        // is at 1.
        const float span = std::max(1 - turn->start, 0.001f);
        const float k = std::min((t - turn->start) / span, 1.0f);
        // Cubic ease-out: fast at first, slow at the end. Halfway through the time the wheel has
        // covered 1 - 0.125 = 0.875 of its way.
        const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
        // std::fmod keeps the sign of its first argument, so a target behind the resting angle
        // gives a negative remainder and needs one more turn added. From 270 to 30: -240 becomes
        // 120, the wheel travels 1800 + 120 = 1920 and ends at 2190, which is six full turns and
        // 30 degrees.
        float delta = std::fmod(target - turn->from, 360.0f);
        if (delta < 0) delta += 360;
        wheel.SetLocalEulerZ(turn->from + (360 * kWheelTurns + delta) * eased);
        KeepPrizesUpright(wheel);
    };
}

// A disc with six spokes between the prizes, each prize on a disc of its colour; the wheel's
// turn carries the spokes and the prizes round.
GameObject* BuildWheel(GameObject& box) {
    constexpr float kDiameter = 600;
    constexpr float kRadius = kDiameter / 2;
    constexpr float kToRadians = 3.14159265f / 180;
    // The parts that turn are children of this holder, which is the object the animator rotates.
    GameObject* holder =
        &uikit::Rect(&box, "Wheel", uikit::kCenter, {0, 110}, {kDiameter, kDiameter})->gameObject();
    uikit::Box(holder, "Disc", uikit::kCenter, {0, 0}, {kDiameter, kDiameter}, kWheelRim, "wheel_sector")
        ->raycastTarget = false;
    // Being 40 smaller than the disc below it, the face leaves a rim 20 wide all round.
    uikit::Box(holder, "Face", uikit::kCenter, {0, 0}, {kDiameter - 40, kDiameter - 40}, kWheelFace,
               "wheel_sector")
        ->raycastTarget = false;
    for (size_t i = 0; i < std::size(kSectors); ++i) {
        // Spokes lie on the borders between sectors, at 0, 60, 120 degrees and so on. Angles count
        // clockwise from the top, which is why x takes the sine and y the cosine.
        const float edge = kSectorDegrees * static_cast<float>(i) * kToRadians;
        // The spoke is 280 long and centred 140 from the middle, so it reaches from the wheel's
        // centre to the inner edge of the rim.
        engine::Image* spoke =
            uikit::Box(holder, std::string("Spoke") + std::to_string(i), uikit::kCenter,
                       {std::sin(edge) * (kRadius - 20) / 2, std::cos(edge) * (kRadius - 20) / 2},
                       {8, kRadius - 20}, kWheelRim);
        spoke->raycastTarget = false;
        // Negative because a positive rotation is counter-clockwise, while the sectors are laid
        // out clockwise.
        spoke->transform().SetLocalEulerZ(-kSectorDegrees * static_cast<float>(i));
    }
    for (size_t i = 0; i < std::size(kSectors); ++i) {
        const Sector& sector = kSectors[i];
        // Half a sector further than the spoke, in the middle between two spokes. Index 0 is at 30
        // degrees, which puts its disc at about (92.5, 160.2).
        const float angle = (kSectorDegrees * static_cast<float>(i) + kSectorDegrees / 2) * kToRadians;
        const Vector2 at{std::sin(angle) * 185, std::cos(angle) * 185};
        // The name must begin with "Prize", or KeepPrizesUpright would pass this object over. At a
        // distance of 185, neighbours 60 degrees apart are also 185 apart, so discs 150 wide leave
        // a gap of 35; their outer edge at 260 stays inside the face's radius of 280.
        GameObject* prize =
            &uikit::Rect(holder, std::string("Prize") + std::to_string(i), uikit::kCenter, at, {150, 150})
                 ->gameObject();
        uikit::Box(prize, "Back", uikit::kCenter, {0, 0}, {150, 150}, sector.color, "wheel_sector")
            ->raycastTarget = false;
        uikit::Box(prize, "Icon", uikit::kCenter, {0, 18}, {80, 80}, Color::White(), sector.sprite)
            ->raycastTarget = false;
        uikit::Label(prize, "Caption", uikit::kCenter, {0, -42}, {150, 44}, sector.caption, 32);
    }
    // Added after the spokes to cover the point where their inner ends meet.
    uikit::Box(holder, "Hub", uikit::kCenter, {0, 0}, {110, 110}, Color::White(), "wheel_hub")
        ->raycastTarget = false;
    // A child of the box and not of the holder, so it stands still while the wheel turns. Its
    // centre is at 110 + 300 + 10 = 420, just above the wheel's top edge at 410.
    uikit::Box(&box, "Pointer", uikit::kCenter, {0, 110 + kRadius + 10}, {90, 90}, Color::White(),
               "spin_pointer")
        ->raycastTarget = false;
    return holder;
}

void BuildLuckySpin(GameObject& canvas) {
    GameObject* box = ShellBox(canvas, "FullPages/LuckySpinWindow");
    HudEvenetHandler* hub = Find<HudEvenetHandler>();
    // The spin needs the panel for its widgets and the hub's window for its component, so with
    // either one absent nothing is built.
    if (!box || !hub || !hub->luckySpinWindow) return;
    engine::RectTransform::Require(*box).SetSizeDelta({1000, 1450});
    GameObject* wheel = BuildWheel(*box);
    auto* animator = wheel->AddComponent<engine::Animator>();
    // This state has no sampler, so it leaves the wheel at the angle where the last spin ended.
    animator->AddState("Idle", 1, true);
    // The prizes come from LuckySpinMechanism itself, so state names and bonuses are not repeated
    // here. The six numbers have to yield six different prizes; if the mapping in DrawPrize
    // changes, choose them anew, or a drawn prize could have no state to play.
    const LuckySpinMechanism::Prize prizes[] = {
        LuckySpinMechanism::DrawPrize(1),  LuckySpinMechanism::DrawPrize(7),
        LuckySpinMechanism::DrawPrize(9),  LuckySpinMechanism::DrawPrize(12),
        LuckySpinMechanism::DrawPrize(31), LuckySpinMechanism::DrawPrize(66)};
    // One state that does not loop for each prize, all of the same length, differing in the angle
    // where the wheel comes to rest.
    for (const LuckySpinMechanism::Prize& prize : prizes)
        animator->AddState(prize.state, LuckySpinMechanism::kTurnSeconds, false, 0,
                           WheelTurn(wheel->transform(), prize.bonus));
    animator->keepStateOnDisable = true;

    // The component goes on the hub's window, while its widgets are in the Box below it.
    auto* spin = hub->luckySpinWindow->AddComponent<LuckySpinMechanism>();
    spin->animator = animator;
    spin->chancesQuantityText = uikit::Label(box, "Chances", uikit::kCenter, {0, -270}, {600, 70}, "(5/5)",
                                             48, engine::TextAnchor::MiddleCenter);
    engine::Text* timer = uikit::Label(box, "Timer", uikit::kCenter, {0, -345}, {900, 60}, "Give it a try!",
                                       38, engine::TextAnchor::MiddleCenter, kMuted);
    // The countdown text belongs to another component. If the scene has none, the label simply
    // keeps its first text.
    if (auto* charges = Find<ChargeLuckyChanceManeger>()) charges->timerText = timer;
    engine::Button* ad =
        uikit::ButtonBox(box, "SpinByAd", uikit::kBottom, {-225, 60}, {400, 130}, "Free spin", kAdButton, 44);
    // The icon lies on the button but ignores touches, so a press on the picture still reaches the
    // button.
    uikit::Box(&ad->gameObject(), "Icon", kLeftMiddle, {15, 0}, {70, 70}, Color::White(), "watchAd")
        ->raycastTarget = false;
    // The instance is looked up when the button is pressed, because no component has woken yet
    // while this code runs.
    OnClick(ad, [] { LuckySpinMechanism::ins->RoundByWatchingAd(); });
    spin->watchingByAdButton = ad;
    engine::Button* gems = uikit::ButtonBox(box, "SpinByDiamond", uikit::kBottom, {225, 60}, {400, 130},
                                            "Spin 5", kDiamondButton, 44);
    uikit::Box(&gems->gameObject(), "Icon", kRightMiddle, {-15, 0}, {70, 70}, Color::White(), "diamond")
        ->raycastTarget = false;
    OnClick(gems, [] { LuckySpinMechanism::ins->RoundByDiamond(); });
    spin->UsingDiamondButotn = gems;
    spin->exitButton = box->FindChild("Close");
}

// ---------------------------------------------------------------- boosts tab

struct WarpRow {
    const char* name;
    const char* title;
    int price;
    // These two pointers to members tell which BoostManager field receives the row's label and
    // which method the row's button calls, so one loop can build all the rows.
    engine::Ref<engine::Text> BoostManager::*amount;
    void (BoostManager::*buy)();
};

void BuildBoostsTab(GameObject& panel, BoostManager& boosts) {
    // The members named FourDay serve the four-hour warp, as the price constant beside them shows.
    const WarpRow rows[] = {
        {"FourHours", "4 Hours", BoostManager::kFourHourPrice, &BoostManager::FourDayCostTxt,
         &BoostManager::FourDayWrap},
        {"OneDay", "24 Hours", BoostManager::kOneDayPrice, &BoostManager::OneDayCostTxt,
         &BoostManager::OneDayWrap},
        {"TwoDays", "48 Hours", BoostManager::kTwoDayPrice, &BoostManager::TwoDayCostTxt,
         &BoostManager::TwoDayWrap},
    };
    uikit::Label(&panel, "Info", uikit::kTop, {0, -10}, {900, 110},
                 "Warp time: collect hours of income at once.", 40, engine::TextAnchor::MiddleCenter, kMuted);
    // Cards are 230 tall and 260 apart, so they start at -140, -400 and -660 with gaps of 30. The
    // last one ends at -890, within the page's height of 960.
    float y = -140;
    for (const WarpRow& row : rows) {
        GameObject* card =
            &uikit::Box(&panel, row.name, uikit::kTop, {0, y}, {900, 230}, kCard)->gameObject();
        uikit::Box(card, "Icon", kLeftMiddle, {25, 0}, {130, 130}, Color::White(), "warp_button")
            ->raycastTarget = false;
        uikit::Label(card, "Title", uikit::kTopLeft, {180, -20}, {380, 80}, row.title, 50,
                     engine::TextAnchor::MiddleLeft);
        uikit::Box(card, "CoinIcon", uikit::kBottomLeft, {180, 35}, {60, 60}, Color::White(), "coin")
            ->raycastTarget = false;
        // Stores the label in the field this row names; the zero stands there until BoostManager
        // writes an amount.
        boosts.*row.amount = uikit::Label(card, "Amount", uikit::kBottomLeft, {250, 25}, {330, 80}, "0", 50,
                                          engine::TextAnchor::MiddleLeft);
        // The caption is made from the same constant that BoostManager publishes as the price, so
        // a changed price shows here without an edit.
        engine::Button* buy = uikit::ButtonBox(card, "Buy", kRightMiddle, {-25, 0}, {270, 120},
                                               std::to_string(row.price), kDiamondButton, 48);
        uikit::Box(&buy->gameObject(), "Icon", kLeftMiddle, {15, 0}, {60, 60}, Color::White(), "diamond")
            ->raycastTarget = false;
        // The button holds a Ref and tests it on each press, so a press after the manager is gone
        // does nothing. The method pointer is copied too, since the rows array ends with this
        // function.
        engine::Ref<BoostManager> owner(&boosts);
        OnClick(buy, [owner, call = row.buy] {
            if (owner) ((*owner).*call)();
        });
        y -= 260;
    }
}

void BuildBoostsWindow(GameObject& canvas) {
    GameObject* box = ShellBox(canvas, "FullPages/BoostsWindow");
    HudEvenetHandler* hub = Find<HudEvenetHandler>();
    if (!box || !hub || !hub->BoostsWindow) return;
    engine::RectTransform::Require(*box).SetSizeDelta({1000, 1300});
    auto* tabs = hub->BoostsWindow->AddComponent<QbvGuiManager>();
    // The tab manager is told to begin with the boosts page, although quests come first in the
    // row.
    tabs->firstTab = ENUM_footerNavMenuItems::Boosts;
    // As with the warp rows, pointers to members connect a tab's button, highlight and page to the
    // matching fields and method of QbvGuiManager.
    struct Tab {
        const char* name;
        float x;
        engine::Ref<GameObject> QbvGuiManager::*window;
        engine::Ref<GameObject> QbvGuiManager::*highlight;
        void (QbvGuiManager::*open)();
    };
    const Tab all[] = {
        {"Quests", -310, &QbvGuiManager::QuestWindow, &QbvGuiManager::QuestNavBackground,
         &QbvGuiManager::OpenQuest},
        {"Boosts", 0, &QbvGuiManager::BoostsWindow, &QbvGuiManager::BoostsNavBackground,
         &QbvGuiManager::OpenBoosts},
        {"VIP", 310, &QbvGuiManager::VipWindow, &QbvGuiManager::VipNavBackground, &QbvGuiManager::OpenVip},
    };
    // The row reaches from 30 to 140 above the box's bottom edge. The pages start 170 below the
    // top and are 960 tall in a box of 1300, so they end 170 above the bottom, 30 clear of the
    // row.
    GameObject* row = &uikit::Rect(box, "Tabs", uikit::kBottom, {0, 30}, {960, 110})->gameObject();
    engine::Ref<QbvGuiManager> owner(tabs);
    for (const Tab& tab : all) {
        // Made before the button and 20 larger in both directions, so it shows as a border 10 wide
        // around the button.
        engine::Image* highlight = uikit::Box(row, std::string(tab.name) + "Highlight", uikit::kCenter,
                                              {tab.x, 0}, {300, 110}, kTabOn);
        highlight->raycastTarget = false;
        (*tabs).*tab.highlight = &highlight->gameObject();
        engine::Button* button = uikit::ButtonBox(row, tab.name, uikit::kCenter, {tab.x, 0}, {280, 90},
                                                  tab.name, uikit::kTitleBar, 40);
        // The method pointer is copied into the action because the table of tabs is local to this
        // function.
        OnClick(button, [owner, open = tab.open] {
            if (owner) ((*owner).*open)();
        });
        // All three pages take up the same area, so they are meant to be shown one at a time.
        engine::RectTransform* page =
            uikit::Rect(box, std::string(tab.name) + "Tab", uikit::kTop, {0, -170}, {960, 960});
        (*tabs).*tab.window = &page->gameObject();
    }
    // Has to come after the loop, which is what sets BoostsWindow and the other two page fields.
    auto* boosts = tabs->BoostsWindow->AddComponent<BoostManager>();
    BuildBoostsTab(*tabs->BoostsWindow, *boosts);
    uikit::Label(tabs->QuestWindow.get(), "Info", uikit::kTop, {0, -10}, {900, 110},
                 "Quests open in their own window.", 40, engine::TextAnchor::MiddleCenter, kMuted);
    uikit::NotBuiltNote(tabs->QuestWindow.get(), 960);
    uikit::Label(tabs->VipWindow.get(), "Info", uikit::kTop, {0, -10}, {900, 110},
                 "Membership: more slots, faster planes, daily diamonds.", 40,
                 engine::TextAnchor::MiddleCenter, kMuted);
    uikit::NotBuiltNote(tabs->VipWindow.get(), 960);
}

// ---------------------------------------------------------------- tycoon upgrades

struct TycoonCard {
    const char* name;
    const char* title;
    const char* icon;
    // Used twice: as the label's first text and as the template given to the controller. The texts
    // in use carry two question marks.
    const char* description;
};

// Builds one upgrade card and connects it to a controller of the given type. The cards share one
// layout, so a Controller type must offer all the fields assigned below as well as
// SetDescriptionTemplate and OnBuyClick. The value y is the card's top edge, measured downward
// from the top of the page as a negative number.
template <class Controller>
void BuildTycoonCard(GameObject& page, const TycoonCard& card, float y) {
    GameObject* object = &uikit::Box(&page, card.name, uikit::kTop, {0, y}, {920, 390}, kCard)->gameObject();
    // The card stays inactive until its controller has received all its widgets, so the controller
    // cannot start working with empty fields. The last line of the function switches it on.
    object->SetActive(false);
    uikit::Box(object, "Icon", uikit::kTopLeft, {20, -20}, {90, 90}, Color::White(), card.icon)
        ->raycastTarget = false;
    uikit::Label(object, "Title", uikit::kTopLeft, {125, -20}, {480, 90}, card.title, 48,
                 engine::TextAnchor::MiddleLeft);
    uikit::Label(object, "LevelCaption", uikit::kTopRight, {-90, -20}, {160, 90}, "Level", 34,
                 engine::TextAnchor::MiddleRight, kMuted);
    engine::Text* level = uikit::Label(object, "Level", uikit::kTopRight, {-20, -20}, {70, 90}, "1", 44,
                                       engine::TextAnchor::MiddleRight);
    // Left of the required plane's picture.
    engine::Text* description = uikit::Label(object, "Description", uikit::kTopLeft, {25, -110}, {550, 60},
                                             card.description, 32, engine::TextAnchor::MiddleLeft, kMuted);
    // The old value, the arrow and the new value fill 25 to 565 without gaps (230 + 80 + 230),
    // exactly the width of the buy button below them.
    engine::Text* previous = uikit::Label(object, "Previous", uikit::kBottomLeft, {25, 140}, {230, 90}, "0 %",
                                          52, engine::TextAnchor::MiddleCenter);
    GameObject* arrow = &uikit::Label(object, "Arrow", uikit::kBottomLeft, {255, 140}, {80, 90}, ">", 56,
                                      engine::TextAnchor::MiddleCenter, kTabOn)
                             ->gameObject();
    engine::Text* next = uikit::Label(object, "Next", uikit::kBottomLeft, {335, 140}, {230, 90}, "0 %", 52,
                                      engine::TextAnchor::MiddleCenter, kTabOn);
    // The plane's picture, its level and the count share one parent, so the controller can handle
    // them through the single field rightPart. On a card 920 wide this part begins at 570, just
    // right of the buy button's end at 565.
    GameObject* right =
        &uikit::Rect(object, "RightPart", uikit::kBottomRight, {-20, 20}, {330, 250})->gameObject();
    engine::Image* car = uikit::Box(right, "Car", uikit::kTopLeft, {0, 0}, {150, 150}, Color::White());
    car->raycastTarget = false;
    engine::Text* carLevel = uikit::Label(right, "CarLevel", uikit::kTopRight, {0, -10}, {170, 60}, "Lvl.",
                                          40, engine::TextAnchor::MiddleRight);
    engine::Text* quantity = uikit::Label(right, "Quantity", uikit::kTopRight, {0, -80}, {170, 60}, "0 /3",
                                          40, engine::TextAnchor::MiddleRight);
    engine::Button* buy = uikit::ButtonBox(object, "BuyButton", uikit::kBottomLeft, {25, 25}, {540, 100},
                                           "Upgrade: give 3", uikit::kButton, 40);
    // Occupies the same corner as the right part, and therefore starts hidden.
    GameObject* top = &uikit::Box(object, "TopLevel", uikit::kBottomRight, {-60, 40}, {200, 200},
                                  Color::White(), "tycoon_top")
                           ->gameObject();
    top->SetActive(false);
    auto* controller = object->AddComponent<Controller>();
    controller->previousPercentage = previous;
    controller->nextPercentage = next;
    controller->QuantityNeeded = quantity;
    controller->level = level;
    controller->carLevel = carLevel;
    controller->description = description;
    controller->SetDescriptionTemplate(card.description);
    controller->BuyButton = buy;
    controller->carImage = car;
    controller->TopLevelImage = top;
    controller->rightPart = right;
    controller->Arrow = arrow;
    engine::Ref<Controller> owner(controller);
    OnClick(buy, [owner] {
        if (owner) owner->OnBuyClick();
    });
    // Now that the fields and the button's action are in place, the controller may wake.
    object->SetActive(true);
}

void BuildTycoonPage(GameObject& canvas) {
    GameObject* view = canvas.FindChild("FullPages/ShopWindow/Box/BoostShop");
    if (!view) return;
    // The three cards are taller than the page on a tablet's shorter canvas: the page scrolls.
    engine::RectTransform* cards = uikit::Rect(view, "Cards", uikit::kTop, {0, 0}, {920, 1310});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // Clips the cards at the edges of the view; without it they would be drawn beyond the page
    // while scrolling.
    view->AddComponent<engine::RectMask2D>();
    scroll->horizontal = false;
    // The view serves as its own viewport, and the taller Cards rectangle moves inside it.
    scroll->SetViewport(&engine::RectTransform::Require(*view));
    scroll->SetContent(cards);
    GameObject* page = &cards->gameObject();
    uikit::Label(page, "Info", uikit::kTop, {0, -5}, {920, 70}, "Three planes buy an upgrade that stays.", 36,
                 engine::TextAnchor::MiddleCenter, kMuted);
    // Cards are 390 tall and 410 apart, which leaves gaps of 20. The third starts at -900 and ends
    // at -1290, so the content height of 1310 leaves 20 below it; a fourth card would need that
    // height raised by 410.
    BuildTycoonCard<AllPlanesSpeedController>(
        *page, {"AllPlanesSpeed", "All planes speed", "tycoon_speed", "Lvl.? planes: laps +?"}, -80);
    BuildTycoonCard<ExchangeRateController>(
        *page, {"ExchangeRate", "Exchange rate", "tycoon_exchange", "Lvl.? planes: gold -?"}, -490);
    BuildTycoonCard<OfflineEarningGuiController>(
        *page, {"OfflineEarning", "Offline earning", "tycoon_offline", "Lvl.? planes: offline +?"}, -900);
}

// ---------------------------------------------------------------- reward box

void BuildRewardBoxPage(GameObject& canvas) {
    HudEvenetHandler* hub = Find<HudEvenetHandler>();
    // Here box is the reward manager and panel is the shell's Box. The manager is looked up and
    // not created, so without one the page gets no widgets.
    RewardBoxManager* box = Find<RewardBoxManager>();
    GameObject* panel = ShellBox(canvas, "FullPages/RewardBoxPage");
    if (!hub || !box || !panel) return;
    engine::RectTransform::Require(*panel).SetSizeDelta({900, 1100});
    box->rewardSprite =
        uikit::Box(panel, "Prize", uikit::kCenter, {0, 170}, {360, 360}, Color::White(), "RewardBox_Gem");
    box->rewardSprite->raycastTarget = false;
    // The shell's body is the page's message.
    if (GameObject* body = panel->FindChild("Body")) {
        // ShellBox has just hidden this object, so it must be switched on again before it can show
        // the message.
        body->SetActive(true);
        auto& rect = engine::RectTransform::Require(*body);
        rect.SetAnchoredPosition({0, -110});
        rect.SetSizeDelta({800, 160});
        box->rewardMessage = body->GetComponent<engine::Text>();
        if (box->rewardMessage) box->rewardMessage->fontSize = 48;
    }
    engine::Button* claim =
        uikit::ButtonBox(panel, "Claim", uikit::kBottom, {0, 70}, {520, 140}, "Claim", kAdButton, 52);
    uikit::Box(&claim->gameObject(), "Icon", kLeftMiddle, {20, 0}, {80, 80}, Color::White(), "watchAd")
        ->raycastTarget = false;
    OnClick(claim, [] { RewardBoxManager::ins->OnClaimClick(); });
    // The three lists are matched by index and must keep the same length and order. Index 3, for
    // example, joins the warp picture, "Half an hour of income at once!" and "30 min income". The
    // first and last entries share a picture and differ in the amount, 10 and 7.
    box->rewardSprites = {"RewardBox_Gem", "RewardBox_Car", "RewardBox_Earning", "RewardBox_Warp",
                          "RewardBox_Gem"};
    box->rewardMessages = {"10 free diamonds!", "A free plane!", "x5 earnings for 10 minutes!",
                           "Half an hour of income at once!", "7 free diamonds!"};
    box->congratPageMessages = {"x10", "Free Plane", "10 min x5 earnings", "30 min income", "x7"};
}

// ---------------------------------------------------------------- UFO

void BuildUfoPage(GameObject& page) {
    // Runs on a fresh object at each opening, so nothing set here lasts from one opening to the
    // next.
    page.SetName("UfoWindow");
    auto& rect = engine::RectTransform::Require(page);
    rect.StretchToParent();
    // The shade is left open to touches, unlike the decorations, so it catches presses beside the
    // panel before they reach what lies behind.
    page.AddComponent<engine::Image>()->color = uikit::kShade;
    // Stretched over the page: short screens lower its top edge, and the panel with it, below
    // the UFO's flight.
    GameObject* frame = &uikit::Fill(&page, "Frame")->gameObject();
    GameObject* panel =
        &uikit::Box(frame, "Box", uikit::kCenter, {0, 0}, {900, 1100}, uikit::kPanel)->gameObject();
    // The page is made anew at each open, after the pages were fitted: on a tablet's shorter
    // canvas the panel shrinks into the lowered frame, so its claim buttons stay on screen.
    panel->AddComponent<engine::FitInParent>()->margin = {90, 20};
    uikit::TitleBar(panel, 900, "UFO Bonus");
    GameObject* holder =
        &uikit::Rect(panel, "BonusHolder", uikit::kCenter, {0, 180}, {400, 400})->gameObject();
    auto* gui = page.AddComponent<UfoGuiManager>();
    // Starts fully transparent, with an alpha of 0.
    gui->bonus = uikit::Box(holder, "Bonus", uikit::kCenter, {0, 0}, {380, 380}, {1, 1, 1, 0});
    gui->bonus->raycastTarget = false;
    // The two pictures lie in the same spot and are told apart by index: 0 is the golden box, 1
    // the x5 earnings. Swapping them would show the wrong picture for a bonus.
    gui->bonusImage[0] =
        &uikit::Box(holder, "GoldenBox", uikit::kCenter, {0, 0}, {340, 340}, Color::White(), "ufo_golden_box")
             ->gameObject();
    gui->bonusImage[1] =
        &uikit::Box(holder, "EarningX5", uikit::kCenter, {0, 0}, {340, 340}, Color::White(), "ufo_x5")
             ->gameObject();
    // Wide enough for "EARNINGS X5" on one line: a second line fell below the badge.
    engine::Image* brooch = uikit::Box(holder, "Brooch", uikit::kTopRight, {30, 10}, {320, 80}, kBadge);
    brooch->raycastTarget = false;
    gui->broochText = uikit::Label(&brooch->gameObject(), "Text", uikit::kCenter, {0, 0}, {300, 80}, "", 34);
    gui->bonusText = uikit::Label(panel, "BonusText", uikit::kCenter, {0, -110}, {820, 130}, "", 46);
    engine::Button* ad = uikit::ButtonBox(panel, "VideoButton", uikit::kBottom, {-210, 80}, {380, 130},
                                          "Watch", kAdButton, 46);
    uikit::Box(&ad->gameObject(), "Icon", kLeftMiddle, {15, 0}, {70, 70}, Color::White(), "watchAd")
        ->raycastTarget = false;
    OnClick(ad, [] { UfoGuiManager::ins->VideoButton(); });
    gui->AdVideoButton = &ad->gameObject();
    engine::Button* gems = uikit::ButtonBox(panel, "DiamondButton", uikit::kBottom, {210, 80}, {380, 130},
                                            "Take 3", kDiamondButton, 46);
    uikit::Box(&gems->gameObject(), "Icon", kRightMiddle, {-15, 0}, {70, 70}, Color::White(), "diamond")
        ->raycastTarget = false;
    OnClick(gems, [] { UfoGuiManager::ins->DiamondButton(); });
    // Has the same place and size as the Watch button, so the two are alternatives. This one
    // starts hidden, and the page opens with the video offer unless the free claim is switched on.
    engine::Button* free =
        uikit::ButtonBox(panel, "FreeButton", uikit::kBottom, {-210, 80}, {380, 130}, "Free", kAdButton, 46);
    OnClick(free, [] {
        if (UfoManager::ins) UfoManager::ins->FreeButton();
    });
    gui->freeButton = &engine::RectTransform::Require(free->gameObject());
    free->gameObject().SetActive(false);
    OnClick(uikit::CloseControl(panel), [] { UfoGuiManager::ins->CloseUfoPage(); });
    // Comes last because it receives the finished page together with the manager whose widgets
    // were set above.
    AddUfoOfferForm(page, *gui);
}

constexpr float kFlightSeconds = 12;
constexpr float kFirstFlightSeconds = 10;
// With a flight width of 7.2 the UFO travels from x = -3.6 to x = 3.6, evenly about the centre.
constexpr Vector3 kUfoStart{-3.6f, 3.1f, -2};
constexpr float kFlightWidth = 7.2f;

// Turns an empty object into a complete UFO: picture, touch area, sound, flight states and
// controllers. BuildUfo hands it to the manager as a prefab function, so each UFO gets its own
// states and its own arrival flag.
void BuildUfoObject(GameObject& ufo, Vector3 start) {
    ufo.SetName("UfoObject");
    auto* sprite = ufo.AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::SpriteRef{"ufo", {110, 110}, Color::White(), "", 100};
    sprite->sortingOrder = 40;
    ufo.AddComponent<engine::BoxCollider2D>()->size = {1.1f, 1.1f};
    auto* source = ufo.AddComponent<engine::AudioSource>();
    // The engine sound loops but does not start by itself; HelicopterSound receives the source
    // further down.
    source->playOnAwake = false;
    source->loop = true;
    source->volume = 0.25f;
    source->clip = engine::AudioClip::Create("ufo_engine", 1.5f, 110, engine::Waveform::Triangle);
    auto* animator = ufo.AddComponent<engine::Animator>();
    engine::Transform* body = &ufo.transform();
    // Across the top of the map with a slow bob; the first one comes in to hover mid-way.
    animator->AddState("Fly", kFlightSeconds, false, 0, [body, start](float t) {
        // 12.566 is about 4 pi, which gives two full bobs of 0.25 during the flight and ends it at
        // the starting height.
        body->SetPosition({start.x + kFlightWidth * t, start.y + 0.25f * std::sin(t * 12.566f), start.z});
    });
    // It comes in once and then hovers where it arrived, every later loop of the state included.
    auto arrived = std::make_shared<bool>(false);
    animator->AddState(
        UfoController::kFirstTimeState, kFirstFlightSeconds, true, 0, [body, start, arrived](float t) {
            if (t >= 0.3f) *arrived = true;
            // The arrival takes the first 0.3 of the state, 3 of its 10 seconds. Once the flag is
            // set, k stays at 1 even when the loop brings t back to 0, so the UFO does not fly in
            // again.
            const float k = *arrived ? 1.0f : std::min(t / 0.3f, 1.0f);
            const float eased = 1 - (1 - k) * (1 - k);
            // Eases from the start to x = -3.6 + 3.6 = 0 and y = 3.1 - 1.2 = 1.9, then sways 0.15
            // up and down. 25.13 is about 8 pi, four whole waves per loop, so the height at the
            // end of one loop meets the start of the next without a jump.
            body->SetPosition({start.x + kFlightWidth * 0.5f * eased,
                               start.y - 1.2f * eased + 0.15f * std::sin(t * 25.13f), start.z});
        });
    auto* controller = ufo.AddComponent<UfoController>();
    controller->animator = animator;
    auto* resizer = ufo.AddComponent<UfoAnimationResizer>();
    auto* sound = ufo.AddComponent<HelicopterSound>();
    sound->audioSource = source;
    // The events hold Refs, so an event that fires after a component is gone does nothing.
    engine::Ref<UfoController> self(controller);
    engine::Ref<UfoAnimationResizer> place(resizer);
    animator->AddEvent("Fly", 1, [self] {
        if (self) self->something();
    });
    // 0.3 is the moment the sampler above ends the arrival, so the tutorial calls come when the
    // UFO has reached its hovering place. If one of the two values changes, the other has to
    // follow.
    animator->AddEvent(UfoController::kFirstTimeState, 0.3f, [self, place] {
        if (!self || !place) return;
        self->ShowHeliTut();
        self->StartHeliTut();
        place->GetHeliPosition();
    });
}

void BuildUfo(GameObject& canvas) {
    // The session's managers hold it already where the tutorial needed it first.
    auto* ufo = Find<UfoManager>();
    // Creates the manager, under a new parent object, just when the search found none, so the
    // scene doesn't end up with two.
    if (!ufo) ufo = scenekit::Own<UfoManager>(*GameObject::Create("EconomyManagers"), "UfoManager");
    ufo->transform().SetPosition(kUfoStart);
    const Vector3 start = kUfoStart;
    ufo->ufoPrefab = [start](GameObject& object) { BuildUfoObject(object, start); };
    HudEvenetHandler* hub = Find<HudEvenetHandler>();
    // The hub's shell of the page is replaced by the page with its bonus and claims.
    if (hub) hub->ufoWindow = [](GameObject& page) { BuildUfoPage(page); };
    // The tutorial's spotlight takes the free claim's size from this stand-in: the page itself
    // is made anew on every open.
    engine::RectTransform* size = uikit::Rect(&canvas, "UfoFreeClaim", uikit::kCenter, {0, 0}, {380, 130});
    // It exists to be measured, not seen. Its 380 by 130 repeats the size of the FreeButton in
    // BuildUfoPage, and the two must be changed together.
    size->gameObject().SetActive(false);
}

}  // namespace

// None of the five steps uses what another one made, and a missing shell skips just the step that
// needs it.
void BuildEconomy(GameObject& canvas) {
    BuildLuckySpin(canvas);
    BuildBoostsWindow(canvas);
    BuildTycoonPage(canvas);
    BuildRewardBoxPage(canvas);
    BuildUfo(canvas);
}
