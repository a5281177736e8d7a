/*
 * Builds the rescue minigame as one object tree in code: a world-space board with slots, items and
 * boxes, and a screen canvas with the clock, score bar, map and windows. BuildRescueGame makes the
 * inactive root, gives its Parking the layouts, sprites and prefabs, lets BuildScreen add the
 * interface and then hands the tree to the scene's MiniGameManager. Parking, PopUps and
 * ButtonHandle are the shared components that the steps fill with references. Order matters: the
 * level list is used for pictures before it is moved into the map, and the map must exist before
 * the first level is read from it.
 */
#include "app/scenes/RescueBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/RescueWindowsBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "minigames/rescue/AdaptiveText.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/Drag.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniGameManager.h"
#include "minigames/rescue/OrthographicCameraSize.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SetCharacterScale.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "minigames/rescue/Timer.h"
#include "minigames/rescue/Tutorial.h"
#include "minigames/rescue/TweenColor.h"
#include "minigames/rescue/TweenPos.h"
#include "minigames/rescue/TweenScale.h"
#include "minigames/rescue/XpEffect.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kLevelTable = "Jsons/REPO_miniGameLevels";
constexpr float kPixelsPerUnit = 100;
constexpr float kSlotStep = 1.0f;
constexpr float kSlotSize = 0.9f;
// The board's top row stands just under the clock and the bar once the camera fit has moved the
// game's root down by its 2.6 units.
constexpr float kBoardTop = 2.3f;
// Raises the sky by as much as the fit lowers the root, which brings the sky's centre back to
// height 0. Change the two together.
constexpr float kRootLow = 2.6f;
// The camera keeps this much width in view: the widest layout with room at its sides.
constexpr float kBoardHalfWidth = 3.2f;
constexpr int kItemLevels = 8;
constexpr Color kSky{0.45f, 0.72f, 0.95f, 1};
constexpr Color kSlot{0.2f, 0.3f, 0.45f, 0.85f};
constexpr Color kIndicator{1, 0.9f, 0.3f, 0.6f};
constexpr Color kBar{0.1f, 0.14f, 0.24f, 0.9f};
constexpr Color kPlay{0.3f, 0.8f, 0.4f, 1};
constexpr Color kBanner{0.95f, 0.3f, 0.55f, 1};
constexpr uikit::Anchor kLeftMiddle{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
constexpr uikit::Anchor kBottomLeftAnchor = uikit::kBottomLeft;

// The HUD controls the rescue game hides, and the main game's tutorial layer, whose guided tap
// enters the game with its pointer still up: the window layers and the message stay, the game
// uses them.
const std::vector<const char*> kMainHud = {
    "TopBar",         "HudButtons",         "HudOfferButtons", "CarProgressBar", "CurrentCarButton",
    "ShopButton",     "SpeedBoosterButton", "AutoMergeButton", "VideoCarButton", "EarningBoostIcon",
    "SpeedBoostIcon", "EventIcon",          "Tutorial"};

// Board layouts: columns by rows.
struct Layout {
    int columns;
    int rows;
};
// The position in this list is the layout's index in Parking::parkingDimensions, and the list's
// length goes to MiniConfig::LoadLevels. The developer panel offers 3x4, 4x4 and 4x5 in the same
// order, so a layout added or moved here has to be changed there too.
const std::vector<Layout> kLayouts = {{3, 4}, {4, 4}, {4, 5}};

engine::SpriteRef WorldSprite(std::string name, Vector2 sizeUnits, Color color, std::string label = "") {
    return {std::move(name), sizeUnits * kPixelsPerUnit, color, std::move(label), kPixelsPerUnit};
}

GameObject* Child(GameObject& parent, std::string name, Vector3 at = {}) {
    GameObject* object = GameObject::Create(std::move(name), &parent);
    object->transform().SetLocalPosition(at);
    return object;
}

// Sorting orders from back to front: sky -10, slots 90, slot indicators 95, an item's shine 99,
// the item 100, the merge flash 101, the parts on a box 112 to 114, particles 250, the hand 300
// and the score text 400. A box's own picture takes Box::kFallingOrder. A new sprite has to fit
// into this ladder.
engine::SpriteRenderer* Draw(GameObject& object, engine::SpriteRef sprite, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// Returns a recipe, not an object: the lambda fills whatever object it is given, so the references
// set in it point into that one copy. The picture is the one of the lowest item level.
engine::Prefab ItemTemplate() {
    return [](GameObject& object) {
        object.SetName("MergeItem");
        Draw(object, WorldSprite("rescue_item_0", {0.8f, 0.8f}, Color::White()), 100);
        auto* collider = object.AddComponent<engine::BoxCollider2D>();
        collider->size = {0.8f, 0.8f};
        // Overlaps with the slots tell the drag where it is.
        collider->isTrigger = true;
        GameObject* shine = Child(object, "Shine", {0, 0, 0.05f});
        Draw(*shine, WorldSprite("rescue_shine", {0.95f, 0.95f}, {1, 0.95f, 0.4f, 0.7f}), 99);
        shine->SetActive(false);
        auto* item = object.AddComponent<MergeItem>();
        item->shineFx = shine;
        item->mergeFx = [](GameObject& fx) {
            fx.SetName("MergeFx");
            Draw(fx, WorldSprite("rescue_merge_fx", {1, 1}, {1, 1, 1, 0.45f}), 101);
        };
        object.AddComponent<Drag>();
    };
}

engine::WorldText* WorldLabel(GameObject& parent, const std::string& name, Vector3 at, float size,
                              int order) {
    GameObject* object = Child(parent, name, at);
    auto* text = object->AddComponent<engine::WorldText>();
    text->size = size;
    text->sortingOrder = order;
    return text;
}

// One template serves all kinds of box: it hands Box a sprite for each kind and adds both a clock
// part and a tool part. The references go to children made in the same call, so one box never
// points into another.
engine::Prefab BoxTemplate() {
    return [](GameObject& object) {
        object.SetName("Box");
        Draw(object, WorldSprite("rescue_box", {0.8f, 0.8f}, {0.75f, 0.55f, 0.3f, 1}), Box::kFallingOrder);
        object.AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
        auto* animator = object.AddComponent<engine::Animator>();
        engine::Transform* own = &object.transform();
        animator->AddState("Idle", 1, true);
        // While t runs from 0 to 1 the box swings through three full sine periods of 8 degrees: at
        // t = 1/12 the angle is 8, at t = 0.25 it is -8. The test for t >= 1 sets exactly 0, so no
        // rounding remainder leaves the box tilted.
        animator->AddState("BoxShake", 0.5f, false, 0, [own](float t) {
            own->SetLocalEulerZ(t >= 1 ? 0 : 8 * std::sin(t * 6 * 3.14159265f));
        });
        auto* box = object.AddComponent<Box>();
        box->itemSprite = WorldSprite("rescue_box", {0.8f, 0.8f}, {0.75f, 0.55f, 0.3f, 1}, "?");
        box->timerSprite = WorldSprite("rescue_box_timer", {0.8f, 0.8f}, kBoxTimer);
        box->bombSprite = WorldSprite("rescue_box_bomb", {0.8f, 0.8f}, kBoxBomb);
        box->trapSprite = WorldSprite("rescue_box_trap", {0.8f, 0.8f}, kBoxTrap);
        box->xpSprite = WorldSprite("rescue_box_xp", {0.8f, 0.8f}, kBoxXp);
        box->xpTrapSprite = WorldSprite("rescue_box_xptrap", {0.8f, 0.8f}, kBoxXpTrap, "TNT");
        // Light faces, readable on their green and red boxes.
        box->clockPlateTimerColor = {0.8f, 1, 0.8f, 1};
        box->clockPlateBombColor = {1, 0.75f, 0.7f, 1};

        GameObject* clock = Child(object, "Clock", {0, 0.05f, -0.01f});
        box->clock = clock;
        box->clockPlate = Draw(*clock, WorldSprite("rescue_clock_face", {0.5f, 0.5f}, Color::White()), 112);
        box->clockPlate->material.SetFloat("_Arc1", 0);
        box->clockPlate->material.SetFloat("_Arc2", 0);
        // An empty pivot at the clock's centre. The hand hangs 0.12 above it, half its length of
        // 0.24, so its lower end rests on the pivot and turning the handle sweeps it round the
        // face.
        GameObject* handle = Child(*clock, "Handle", {0, 0, -0.01f});
        Draw(*Child(*handle, "Hand", {0, 0.12f, 0}),
             WorldSprite("rescue_clock_hand", {0.04f, 0.24f}, uikit::kShade), 113);
        box->clockHandle = handle;
        box->clockDescription = WorldLabel(*clock, "Description", {0, -0.33f, -0.01f}, 0.16f, 114);

        GameObject* tools = Child(object, "ToolParent", {0, 0.05f, -0.01f});
        box->toolParent = tools;
        for (const char* name :
             {"rescue_tool_wrench", "rescue_tool_parachute", "rescue_tool_tube", "rescue_tool_scissors"}) {
            GameObject* icon = Child(*tools, name);
            // The prefix rescue_tool_ is 12 characters long, so substr(12) leaves the bare label:
            // rescue_tool_wrench gives wrench. A name shorter than the prefix would make substr
            // throw.
            Draw(*icon, WorldSprite(name, {0.45f, 0.45f}, Color::White(), std::string(name).substr(12)), 112);
            icon->SetActive(false);
            // The index follows the name list above, which has the same order as the one in
            // BuildTools. Keep both lists in step.
            box->tools.emplace_back(icon);
        }
        box->toolDescription = WorldLabel(*tools, "Description", {0, -0.33f, -0.01f}, 0.16f, 114);
    };
}

// The capture copies the name, because the prefab can run after the caller's string is gone and a
// captured reference would dangle.
engine::Prefab Particle(const std::string& name, Color color, float size) {
    return [name, color, size](GameObject& object) {
        object.SetName(name);
        Draw(object, WorldSprite("rescue_particle", {size, size}, color), 250);
    };
}

engine::Prefab XpEffectTemplate() {
    return [](GameObject& object) {
        object.SetName("XpEffect");
        // Made small and grown by its text's own size.
        object.transform().SetLocalScale({XpEffect::kSmallScale, XpEffect::kSmallScale, 1});
        auto* text = object.AddComponent<engine::WorldText>();
        text->size = 35;
        text->sortingOrder = 400;
        text->color = {1, 0.95f, 0.3f, 1};
        object.AddComponent<XpEffect>()->text = text;
    };
}

void AddEffects(Parking& parking) {
    parking.box = BoxTemplate();
    parking.xpParticleGreen = Particle("XpParticleGreen", {0.3f, 1, 0.4f, 1}, 0.25f);
    parking.xpParticleRed = Particle("XpParticleRed", {1, 0.25f, 0.2f, 1}, 0.25f);
    parking.xpParticleBlue = Particle("XpParticleBlue", {0.3f, 0.7f, 1, 1}, 0.25f);
    parking.emptyBoxParticleRed = Particle("EmptyBoxParticleRed", {1, 0.3f, 0.3f, 0.6f}, 0.7f);
    parking.blowUpParticle = Particle("BlowUpParticle", {1, 0.6f, 0.1f, 0.8f}, 0.9f);
    parking.xpEffect = XpEffectTemplate();
}

// Builds each layout up front, centred on x = 0 and hanging from kBoardTop, and leaves it inactive
// so that a level can switch on the one it needs. Slots are made row by row: Slot1 is the top left
// one and the numbers grow to the right, then downwards.
void BuildLayouts(GameObject& root, Parking& parking) {
    GameObject* layouts = Child(root, "Layouts");
    for (size_t i = 0; i < kLayouts.size(); ++i) {
        const Layout& shape = kLayouts[i];
        GameObject* layout = Child(*layouts, "Layout" + std::to_string(i));
        // Half the span between the first and last column, negated: 3 columns stand at -1, 0 and
        // 1, while 4 columns start at -1.5. Downwards, the top row's centre is 2.3 - 0.45 = 1.85,
        // and the fifth row of the 4x5 layout lies at -2.15.
        const float left = -(static_cast<float>(shape.columns) - 1) * kSlotStep / 2;
        int number = 1;
        for (int row = 0; row < shape.rows; ++row)
            for (int column = 0; column < shape.columns; ++column) {
                GameObject* slot =
                    Child(*layout, "Slot" + std::to_string(number++),
                          {left + static_cast<float>(column) * kSlotStep,
                           kBoardTop - kSlotSize / 2 - static_cast<float>(row) * kSlotStep, 0});
                Draw(*slot, WorldSprite("rescue_slot", {kSlotSize, kSlotSize}, kSlot), 90);
                slot->AddComponent<engine::BoxCollider2D>()->size = {kSlotSize, kSlotSize};
                auto* parkingItem = slot->AddComponent<ParkingItem>();
                GameObject* indicator = Child(*slot, "Indicator");
                Draw(*indicator, WorldSprite("rescue_slot", {kSlotSize, kSlotSize}, kIndicator), 95);
                indicator->SetActive(false);
                parkingItem->indicator = indicator;
                parkingItem->holder = Child(*slot, "Holder", {0, 0, -0.1f});
            }
        layout->SetActive(false);
        parking.parkingDimensions.emplace_back(layout);
    }
}

// Index and label differ by one: entry 0 is rescue_item_0 with the label 1, entry 7 is
// rescue_item_7 with the label 8. The order of filling is therefore the order of the levels.
void AddItemSprites(Parking& parking) {
    for (int level = 0; level < kItemLevels; ++level)
        parking.spriteItems.push_back(WorldSprite("rescue_item_" + std::to_string(level), {0.8f, 0.8f},
                                                  Color::White(), std::to_string(level + 1)));
}

// The four rescue tools, in story order.
void BuildTools(GameObject& screen, Parking& parking) {
    GameObject* holder = &uikit::Rect(&screen, "Tools", uikit::kCenter, {0, 250}, {160, 160})->gameObject();
    for (const char* name :
         {"rescue_tool_wrench", "rescue_tool_parachute", "rescue_tool_tube", "rescue_tool_scissors"}) {
        engine::Image* tool =
            uikit::Box(holder, name, uikit::kCenter, {0, 0}, {150, 150}, Color::White(), name);
        tool->raycastTarget = false;
        // Its own canvas: the win throw draws it above everything.
        tool->gameObject().AddComponent<engine::Canvas>();
        tool->gameObject().SetActive(false);
        parking.rescueTools.emplace_back(&tool->gameObject());
    }
}

engine::Text* BarText(GameObject* bar, const std::string& text) {
    return uikit::Label(bar, "Text", uikit::kCenter, {0, 0}, {360, 80}, text, 44);
}

// The clock: its dial with the hand, the time, a red alarm overlay that flashes, and the pulses
// of the alarm (the dial's is where particles fly).
void BuildClock(GameObject& screen) {
    engine::Image* clock = uikit::Box(&screen, "TimerBar", uikit::kCenter, {-280, 110}, {380, 90}, kBar);
    GameObject& bar = clock->gameObject();
    auto* timer = bar.AddComponent<Timer>();
    engine::Image* alert =
        uikit::Box(&bar, "Alert", uikit::kCenter, {0, 0}, {380, 90}, {1, 0.15f, 0.1f, 0.35f});
    alert->raycastTarget = false;
    alert->gameObject().AddComponent<TweenColor>()->color2 = {1, 0.15f, 0.1f, 0.05f};
    alert->gameObject().SetActive(false);
    timer->alertImage = &alert->gameObject();
    engine::Image* dial = uikit::Box(&bar, "Dial", kLeftMiddle, {50, 0}, {70, 70}, {0.92f, 0.93f, 0.97f, 1});
    dial->raycastTarget = false;
    engine::RectTransform* hand = uikit::Rect(&dial->gameObject(), "Handle", uikit::kCenter, {0, 0}, {8, 8});
    // The needle is 30 long and sits 14 above the hand's centre, so it reaches from 1 below the
    // pivot to 29 above it, within the dial's radius of 35.
    engine::Image* needle =
        uikit::Box(&hand->gameObject(), "Needle", uikit::kCenter, {0, 14}, {6, 30}, uikit::kShade);
    needle->raycastTarget = false;
    timer->pivotHandle = &hand->gameObject();
    engine::Text* text = BarText(&bar, "00:00");
    timer->timerText = text;
    text->color = Color::White();
    // The order counts: entry 0 of tweenScales is the time, entry 1 the dial. Both pulses start
    // disabled, so nothing throbs before the alarm.
    for (GameObject* pulsed : {&text->gameObject(), &dial->gameObject()}) {
        auto* pulse = pulsed->AddComponent<TweenScale>();
        pulse->SetEnabled(false);
        timer->tweenScales.emplace_back(pulse);
    }
}

// The score bar is a slider used purely as a gauge: interaction is off, so a finger cannot drag
// the score. The fill is made first and the wrench and text after it, which keeps them drawn over
// the growing fill.
void BuildBars(GameObject& screen) {
    BuildClock(screen);
    engine::Image* xp = uikit::Box(&screen, "XpBar", uikit::kCenter, {210, 110}, {460, 90}, kBar);
    auto* exp = xp->gameObject().AddComponent<Exp>();
    engine::RectTransform* fillRect = uikit::Fill(&xp->gameObject(), "Fill");
    auto* fill = fillRect->gameObject().AddComponent<engine::Image>();
    fill->color = {0.3f, 0.8f, 0.4f, 1};
    fill->raycastTarget = false;
    auto* slider = xp->gameObject().AddComponent<engine::Slider>();
    slider->SetFillRect(fillRect);
    slider->SetInteractable(false);
    exp->_xpSlider = slider;
    engine::Image* wrench = uikit::Box(&xp->gameObject(), "Wrench", kLeftMiddle, {10, 0}, {90, 90},
                                       Color::White(), "rescue_tool_wrench");
    wrench->raycastTarget = false;
    exp->wrench = &wrench->gameObject();
    // The same object as wrench, so moving or scaling the one moves the other.
    exp->pivotBar = &wrench->gameObject();
    exp->xpText = BarText(&xp->gameObject(), "0/0");
}

// A dimmed window with a panel, its title, one line of text and its buttons.
GameObject* Window(GameObject& screen, const std::string& name, const std::string& title,
                   const std::string& body, engine::Text** bodyText = nullptr) {
    // The dim starts without a size and is stretched over its parent, so it covers the screen at
    // any ratio. The result is the panel inside it, not the window: to show or hide the window
    // with its shade, take the panel's parent, as BuildExtraTime does.
    engine::Image* dim = uikit::Box(&screen, name, uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    engine::RectTransform::Require(dim->gameObject()).StretchToParent();
    RescueLayer(dim->gameObject());
    engine::Image* panel =
        uikit::Box(&dim->gameObject(), "Box", uikit::kCenter, {0, 0}, {860, 620}, uikit::kPanel);
    uikit::TitleBar(&panel->gameObject(), 860, title);
    engine::Text* text =
        uikit::Label(&panel->gameObject(), "Body", uikit::kCenter, {0, 40}, {780, 200}, body, 48);
    if (bodyText) *bodyText = text;
    dim->gameObject().SetActive(false);
    return &panel->gameObject();
}

engine::Button* WindowButton(GameObject* panel, const std::string& name, const std::string& caption, float x,
                             Color color = uikit::kButton) {
    return uikit::ButtonBox(panel, name, uikit::kBottom, {x, 50}, {340, 110}, caption, color);
}

// The two offers of 15 more seconds at zero: for a sponsored break, and free with the pack.
void BuildExtraTime(GameObject& screen, ButtonHandle& handles) {
    // Turns a Timer method into a click handler. The timer is looked up at the click, so the
    // handler holds no pointer to it and does nothing when none is found: timer(&Timer::ExtraTime)
    // ends in clock->ExtraTime().
    auto timer = [](void (Timer::*action)()) {
        return [action] {
            if (Timer* clock = GameObject::FindObjectOfType<Timer>(true)) (clock->*action)();
        };
    };
    GameObject* ad = Window(screen, "ExtraTimePopUp", "Out of time!", "Watch a video for 15 more seconds.");
    WindowButton(ad, "TakeTime", "Watch (+15 s)", -190, kPlay)->onClick.AddListener(timer(&Timer::ExtraTime));
    // A pointer bobbing over the take-time button.
    engine::Text* pointer = uikit::Label(ad, "Pointer", uikit::kBottom, {-190, 185}, {120, 60}, "v", 52);
    pointer->gameObject().AddComponent<TweenPos>()->posOffset = {0, 20};
    WindowButton(ad, "Exit", "Give up", 190)->onClick.AddListener(timer(&Timer::ExitClicked));
    // Without the pack, its offer: the pack window opens and the level is lost.
    uikit::ButtonBox(ad, "PackOffer", uikit::kBottom, {190, 190}, {340, 100}, "Get the pack", kBanner, 40)
        ->onClick.AddListener([] {
            if (ButtonHandle::ins) ButtonHandle::ins->ShowMiniPackOffer();
        });
    handles.ExtraTimePopup = ad->parent();
    GameObject* free =
        Window(screen, "PurchaseExtraTimePopUp", "Out of time!", "Your pack gives 15 more seconds.");
    WindowButton(free, "TakeTime", "Take 15 s", -190, kPlay)->onClick.AddListener(timer(&Timer::ExtraTime));
    WindowButton(free, "Exit", "Give up", 190)->onClick.AddListener(timer(&Timer::ExitClicked));
    handles.PurchaseExtraTimePopup = free->parent();
}

void BuildExit(GameObject& screen) {
    engine::Button* exit = uikit::ButtonBox(&screen, "ExitButton", uikit::kTopRight, {-30, -30}, {200, 90},
                                            "Exit", uikit::kClose, 40);
    // BuildScreen creates the ButtonHandle after this button, so the instance is asked for at the
    // press and not while building.
    exit->onClick.AddListener([] {
        if (ButtonHandle::ins) ButtonHandle::ins->Exit();
    });
}

// The captain grows on screens wider than the reference, the map shrinks on flat ones, the
// camera keeps the board's width in view, and the tip under the board sits by the ratio.
void BuildScreenFits(GameObject& screen, Parking& parking, engine::RectTransform& captain) {
    screen.AddComponent<SetCharacterScale>()->characters.emplace_back(&captain);
    auto* camera = screen.AddComponent<OrthographicCameraSize>();
    camera->cam = engine::Camera::main();
    // Two markers at x = -3.2 and 3.2, the left one first. The widest layout reaches 1.5 + 0.45 =
    // 1.95 to each side, which leaves 1.25 units of margin. As children of the root they move with
    // the board.
    for (float side : {-1.f, 1.f})
        camera->positionBounds.emplace_back(Child(parking.gameObject(), side < 0 ? "BoardLeft" : "BoardRight",
                                                  {side * kBoardHalfWidth, kBoardTop, 0}));
}

// The tip under the board, made before the map and the windows so that they cover it.
void BuildTip(GameObject& screen) {
    engine::Text* tip = uikit::Label(&screen, "Tip", kBottomLeftAnchor, {20, 75}, {700, 60},
                                     "Tap boxes, drag equal parts together", 34);
    tip->gameObject().AddComponent<AdaptiveText>();
}

// The steps depend on their order. PopUps comes first because the top, the map and the windows
// write into it. Pictures are registered while the levels are still here, since BuildRescueMap
// takes the list over. The screen fits need the captain's rect from BuildRescueTop.
void BuildScreen(GameObject& root, Parking& parking, std::vector<MiniConfig> levels) {
    // Under the main canvas: its window layers and message show over the rescue game.
    GameObject& screen = uikit::Canvas("MiniGameCanvas", kRescueCanvasOrder, &root)->gameObject();
    auto* popUps = screen.AddComponent<PopUps>();
    RegisterRescuePictures(levels);
    engine::RectTransform* captain = BuildRescueTop(screen, *popUps);
    BuildTools(screen, parking);
    BuildBars(screen);
    BuildTip(screen);
    BuildExit(screen);
    BuildRescueMap(screen, parking, *popUps, std::move(levels));
    BuildRescueWindows(screen, parking, *popUps);
    BuildScreenFits(screen, parking, *captain);
    GameObject* handles = GameObject::Create("ButtonHandle", &screen);
    BuildExtraTime(screen, *handles->AddComponent<ButtonHandle>());
    BuildRescueTutorial(screen);
}

void BuildSound(GameObject& root) {
    BuildRescueSound(*Child(root, "SoundPlayer"));
}

// The playfield comes first; the HUD parts are looked up by name and a missing one is skipped, so
// a HUD without EventIcon still gives a usable list. A renamed part drops out without any message,
// so keep kMainHud in step with the HUD.
std::vector<engine::Ref<GameObject>> MainGameObjects(GameObject& playfield, GameObject& canvas) {
    std::vector<engine::Ref<GameObject>> objects{&playfield};
    for (const char* name : kMainHud)
        if (GameObject* found = canvas.FindChild(name)) objects.emplace_back(found);
    return objects;
}

}  // namespace

GameObject* BuildRescueGame(GameObject& playfield, GameObject& canvas) {
    GameObject* root = GameObject::Create("MiniGame");
    // Switched off before anything is added, so no component below becomes active in a half-built
    // tree.
    root->SetActive(false);
    auto* parking = root->AddComponent<Parking>();
    // Levels start from the map's level cards.
    parking->useMapForStart = true;
    Draw(*Child(*root, "Sky", {0, kRootLow, 5}), WorldSprite("rescue_sky", {12, 12}, kSky), -10);
    BuildLayouts(*root, *parking);
    AddItemSprites(*parking);
    parking->mergeItem = ItemTemplate();
    AddEffects(*parking);
    GameObject* hand = Child(*root, "Hand", Parking::kHandAway);
    Draw(*hand, WorldSprite("rescue_hand", {0.7f, 0.7f}, {1, 0.85f, 0.1f, 1}), 300);
    parking->hand = hand;
    BuildScreen(*root, *parking, MiniConfig::LoadLevels(kLevelTable, static_cast<int>(kLayouts.size())));
    // parking->map is set by BuildRescueMap inside BuildScreen, so it cannot be read earlier. Both
    // front() calls need at least one loaded level, as front() on an empty vector is undefined.
    // The first level serves as default and as current one until another is chosen.
    Map& map = *parking->map;
    parking->defaultConfig = map.miniConfigs.front();
    parking->config = map.miniConfigs.front();
    BuildSound(*root);

    // The instance may not be set yet while the scene is being built, so a search is the fallback.
    // Without a manager the finished tree is returned unwired and stays hidden.
    MiniGameManager* manager =
        MiniGameManager::ins ? MiniGameManager::ins : GameObject::FindObjectOfType<MiniGameManager>(true);
    if (!manager) return root;
    manager->miniGameParent = root;
    manager->mainGameObjects = MainGameObjects(playfield, canvas);
    // The path needs the HUD buttons to exist already; otherwise miniGameButton and newTag keep
    // the values they had. The button sits in a group named in kMainHud, so it goes away together
    // with that group.
    if (GameObject* button = canvas.FindChild("HudOfferButtons/RescueButton")) {
        manager->miniGameButton = button;
        manager->newTag = button->FindChild("NewTag");
    }
    // The scene's components wake after it is built, so the hub is found, not reached.
    if (auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true))
        manager->UnlockItem = hub->unlockTourItemWindow;
    return root;
}
