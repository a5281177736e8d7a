/*
 * Checks which object a pointer hits and whether a press ends as a click, a drag, a tint change or
 * a refusal. Tests lay out boxes in a UiWorld, send input through Tap, Pointer or SimulateClick,
 * and mostly count the calls that reach onClick listeners. Pointer events are followed by a frame
 * before their effects are read, whereas SimulateClick gives its result on return. Canvas groups
 * run through many of the cases, since they can stop hits, forbid interaction and scale alpha for
 * what lies beneath them. The group and tint tables build a fresh world per row, so no case
 * inherits another's state.
 */
#include <gtest/gtest.h>

#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::ClickResult;
using engine::EventSystem;
using engine::GameObject;
using engine::PointerPhase;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiWorld;

// Names of what lies under the point, frontmost first, so a test can compare the whole hit order
// at once.
std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> names;
    for (auto& hit : EventSystem::Raycast(at)) names.push_back(hit.gameObject->name());
    return names;
}

// The listener keeps the pointer, so the counter must live as long as the button can be clicked.
// It is added here, before the listeners a test adds, and therefore counts before they run.
Button* MakeButton(const std::string& name, GameObject* parent, Rect r, int* clicks) {
    auto* image = UiWorld::ImageBox(name, parent, r);
    auto* button = image->gameObject().AddComponent<Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

TEST(UiRaycast, TopmostFirstAcrossCanvasesAndSiblings) {
    UiWorld ui;
    GameObject* root = &ui.root->gameObject();
    auto* a = UiWorld::ImageBox("A", root, {0, 0, 200, 200});
    UiWorld::ImageBox("C", &a->gameObject(), {150, 150, 20, 20});
    UiWorld::ImageBox("B", root, {100, 100, 200, 200});
    UiWorld::ImageBox("G", root, {400, 400, 50, 50});
    // These three overlap A at {10, 10} and would come before it as later siblings, were they not
    // kept out by the flag, the inactive object and the disabled component.
    UiWorld::ImageBox("NoTarget", root, {0, 0, 50, 50})->raycastTarget = false;
    UiWorld::ImageBox("Hidden", root, {0, 0, 50, 50})->gameObject().SetActive(false);
    UiWorld::ImageBox("Disabled", root, {0, 0, 50, 50})->SetEnabled(false);

    auto* overlay = UiWorld::Box("Overlay", root, {0, 0, 1080, 1920});
    auto* overlayCanvas = overlay->gameObject().AddComponent<engine::Canvas>();
    overlayCanvas->overrideSorting = true;
    overlayCanvas->sortingOrder = 10;
    UiWorld::ImageBox("H", &overlay->gameObject(), {600, 600, 50, 50});
    auto* inner = UiWorld::Box("Inner", root, {0, 0, 1080, 1920});
    // overrideSorting is not turned on, so the 100 has no say and J keeps its parent's place,
    // under the later sibling K.
    inner->gameObject().AddComponent<engine::Canvas>()->sortingOrder = 100;
    UiWorld::ImageBox("J", &inner->gameObject(), {800, 800, 50, 50});
    UiWorld::ImageBox("I", root, {600, 600, 50, 50});
    UiWorld::ImageBox("K", root, {800, 800, 50, 50});

    UiWorld::ImageBox("D", &ui.Canvas("Front", 5)->gameObject(), {0, 0, 50, 50});
    UiWorld::ImageBox("E", &ui.Canvas("Behind", -1)->gameObject(), {0, 0, 50, 50});
    UiWorld::ImageBox("F", &ui.Canvas("Later", 0)->gameObject(), {400, 400, 50, 50});

    struct Case {
        Vector2 at;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{160, 160}, {"B", "C", "A"}},  // later sibling over an earlier sibling's child
        {{10, 10}, {"D", "A", "E"}},    // sort order across canvases; skipped targets absent
        {{410, 410}, {"F", "G"}},       // equal sort order: hierarchy order
        {{610, 610}, {"H", "I"}},       // overriding nested canvas in its own order
        {{810, 810}, {"K", "J"}},       // nested canvas without override drawn with its parent
        {{1000, 1000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(HitNames(c.at), c.expected);
    }
}

TEST(UiRaycast, MasksClipHits) {
    UiWorld ui;
    auto* viewport = UiWorld::Box("Viewport", &ui.root->gameObject(), {0, 0, 100, 100});
    viewport->gameObject().AddComponent<engine::RectMask2D>();
    // Row spans 50 to 150 in y while the viewport ends at 100: 75 is inside both, 125 is only
    // inside the row and so is clipped.
    UiWorld::ImageBox("Row", &viewport->gameObject(), {0, 50, 100, 100});
    EXPECT_EQ(HitNames({50, 75}), std::vector<std::string>{"Row"});
    EXPECT_TRUE(HitNames({50, 125}).empty());
}

// One state of a panel whose image covers the button, with the clicks that one tap should bring to
// the button underneath.
struct GroupCase {
    const char* name;
    float alpha;
    bool blocksRaycasts;
    bool coverActive;
    int clicks;
};

TEST(UiCanvasGroup, CoverBlocksUnlessItStopsRaycasts) {
    const GroupCase cases[] = {
        {"opaque cover", 1, true, true, 0},
        {"invisible cover still blocks", 0, true, true, 0},
        {"cover not blocking", 1, false, true, 1},
        {"cover hidden", 1, true, false, 1},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld ui;
        int clicks = 0;
        MakeButton("Under", &ui.root->gameObject(), {0, 0, 200, 200}, &clicks);
        auto* panel = UiWorld::Box("Panel", &ui.root->gameObject(), {0, 0, 1080, 1920});
        auto* group = panel->gameObject().AddComponent<CanvasGroup>();
        group->alpha = c.alpha;
        group->blocksRaycasts = c.blocksRaycasts;
        // Cover is a child of the panel that holds the group, so the group's blocksRaycasts
        // decides for it; with that off, the tap falls through to Under.
        UiWorld::ImageBox("Cover", &panel->gameObject(), {0, 0, 200, 200});
        panel->gameObject().SetActive(c.coverActive);
        ui.Tap({100, 100});
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(UiCanvasGroup, InteractableGatesButtonsAndNestedGroupsCombine) {
    UiWorld ui;
    auto* outer = UiWorld::Box("Outer", &ui.root->gameObject(), {0, 0, 1080, 1920});
    auto* outerGroup = outer->gameObject().AddComponent<CanvasGroup>();
    auto* inner = UiWorld::Box("Inner", &outer->gameObject(), {0, 0, 1080, 1920});
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = MakeButton("Button", &inner->gameObject(), {0, 0, 200, 200}, &clicks);
    auto* image = button->gameObject().GetComponent<engine::Image>();

    outerGroup->interactable = false;
    // The inner group allows interaction, but that cannot lift the outer group's ban: the button
    // needs both to agree, until the inner group is told to ignore its parents.
    ui.Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentState(), engine::SelectionState::Disabled);

    innerGroup->ignoreParentGroups = true;
    ui.Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    innerGroup->ignoreParentGroups = false;
    outerGroup->interactable = true;
    outerGroup->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    // Alphas multiply along the chain, 0.5 * 0.5 = 0.25; once the inner group ignores its parents,
    // only its own 0.5 is left.
    EXPECT_NEAR(image->DrawColor().a, 0.25f, 1e-6);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(image->DrawColor().a, 0.5f, 1e-6);

    button->SetInteractable(false);
    ui.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // A button that is not interactable still takes the hit, so it would keep taps from what lies
    // behind it.
    EXPECT_EQ(ui.TopHit({100, 100}), "Button");
}

// What the groups allow is kept between frames; every kind of change to them or to the tree
// shows in the next question, and a tap in the same frame obeys it.
TEST(UiCanvasGroup, AKeptGroupStateFollowsEveryKindOfChangeAtOnce) {
    struct Scene {
        UiWorld ui;
        CanvasGroup *outer, *inner;
        Button* button;
        int clicks = 0;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        bool interactable;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, true},
        {"the outer group forbids", [](Scene& s) { s.outer->interactable = false; }, false},
        {"the inner group stops at itself",
         [](Scene& s) {
             s.outer->interactable = false;
             s.inner->ignoreParentGroups = true;
         },
         true},
        {"the forbidding group is disabled",
         [](Scene& s) {
             s.inner->interactable = false;
             s.inner->SetEnabled(false);
         },
         true},
        {"the button leaves the forbidding group",
         [](Scene& s) {
             s.inner->interactable = false;
             // Only the ancestors change here, not a setting on a group. Outer, Inner and the
             // button all start at {0, 0}, so the button still lies under the tap after the move.
             s.button->gameObject().SetParent(&s.ui.root->gameObject(), false);
         },
         true},
        {"a forbidding group is added on the button",
         [](Scene& s) { s.button->gameObject().AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"set and set back", [](Scene& s) { s.outer->interactable = false, s.outer->interactable = true; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        auto* outer = UiWorld::Box("Outer", &s.ui.root->gameObject(), {0, 0, 1080, 1920});
        s.outer = outer->gameObject().AddComponent<CanvasGroup>();
        auto* inner = UiWorld::Box("Inner", &outer->gameObject(), {0, 0, 1080, 1920});
        s.inner = inner->gameObject().AddComponent<CanvasGroup>();
        s.button = MakeButton("Button", &inner->gameObject(), {0, 0, 200, 200}, &s.clicks);
        // The frame and the first question let the state be worked out and kept before the change;
        // without them the test could pass on a value computed fresh.
        s.ui.world.Frames(1);
        ASSERT_TRUE(s.button->IsInteractable());
        c.apply(s);
        // Asked with no frame in between, so a kept state that waits for the next frame to refresh
        // would fail here.
        EXPECT_EQ(s.button->IsInteractable(), c.interactable);
        s.ui.Tap({100, 100});
        EXPECT_EQ(s.clicks, c.interactable ? 1 : 0);
    }
}

TEST(UiButton, ListenersChangedDuringAClickApplyFromTheNextClick) {
    UiWorld ui;
    int clicks = 0;
    Button* button = MakeButton("Button", &ui.root->gameObject(), {0, 0, 200, 200}, &clicks);
    std::vector<std::string> log;
    // Filled in after the first listener is added; that listener captures it by reference and so
    // reads the real id when clicked.
    engine::ListenerId second = 0;
    bool changed = false;
    button->onClick.AddListener([&] {
        log.push_back("first");
        // Makes the swap happen once; otherwise each further click would add one more "third".
        if (changed) return;
        changed = true;
        button->onClick.RemoveListener(second);
        button->onClick.AddListener([&] { log.push_back("third"); });
    });
    second = button->onClick.AddListener([&] { log.push_back("second"); });

    // The first click still runs the listeners it started with: "second" although it was removed,
    // and not the new "third".
    ui.Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    ui.Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));

    log.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] {
        log.push_back("clear");
        button->onClick.RemoveAllListeners();
    });
    button->onClick.AddListener([&] { log.push_back("after"); });
    // The first tap still reaches "after", though the listener before it has cleared the list; the
    // second tap finds no listeners and logs nothing.
    ui.Tap({100, 100});
    ui.Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "after"}));
}

TEST(UiButton, AFailingListenerIsLoggedAndInputGoesOn) {
    UiWorld ui;
    engine::LogCapture logs;
    int clicks = 0;
    Button* bad = MakeButton("Bad", &ui.root->gameObject(), {0, 0, 100, 100}, &clicks);
    // The counter from MakeButton runs before this listener, so clicks reaches 1 despite the
    // throw. The exception must not escape the tap, or Other would never be tapped.
    bad->onClick.AddListener([] { throw std::runtime_error("boom"); });
    int otherClicks = 0;
    MakeButton("Other", &ui.root->gameObject(), {200, 0, 100, 100}, &otherClicks);
    ui.Tap({50, 50});
    ui.Tap({250, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST(UiPointer, ClickNeedsPressAndReleaseOnTheSameHandler) {
    UiWorld ui;
    int a = 0, b = 0;
    MakeButton("A", &ui.root->gameObject(), {0, 0, 100, 100}, &a);
    MakeButton("B", &ui.root->gameObject(), {200, 0, 100, 100}, &b);
    UiWorld::ImageBox("Label", ui.root->gameObject().FindChild("A"), {10, 10, 20, 20});

    // The press lands on A and the release on B; the handlers differ, so neither is clicked.
    ui.Pointer(PointerPhase::Down, {50, 50});
    ui.world.Frames(1);
    ui.Pointer(PointerPhase::Up, {250, 50});
    ui.world.Frames(1);
    EXPECT_EQ(a + b, 0);

    // Down on the child label and up on its button: the same click handler.
    ui.Pointer(PointerPhase::Down, {15, 15});
    // The pointer travels 45 each way, more than the 20 that starts a drag in the scroll test, yet
    // the click stands, as no scroll view is there to take a drag.
    ui.Pointer(PointerPhase::Move, {60, 60});
    ui.Pointer(PointerPhase::Up, {60, 60});
    ui.world.Frames(1);
    EXPECT_EQ(a, 1);

    // An up without a down clicks nothing.
    ui.Pointer(PointerPhase::Up, {250, 50});
    ui.world.Frames(1);
    EXPECT_EQ(b, 0);
}

TEST(UiPointer, DragBeyondTheThresholdScrollsAndCancelsTheClick) {
    UiWorld ui;
    auto* view = UiWorld::Box("View", &ui.root->gameObject(), {0, 0, 400, 400});
    view->gameObject().AddComponent<engine::Image>();
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // With no pull-back at the edges and no inertia, the final offset comes from the drag alone.
    scroll->movementType = engine::MovementType::Unrestricted;
    scroll->inertia = false;
    auto* content = UiWorld::Box("Content", &view->gameObject(), {0, -600, 400, 1000});
    scroll->SetContent(content);
    int clicks = 0;
    // Content starts at -600, so the row lies at 100 to 200 in the view and the press at y 150
    // hits it.
    MakeButton("Row", &content->gameObject(), {0, 700, 400, 100}, &clicks);

    ui.Pointer(PointerPhase::Down, {200, 150});
    ui.Pointer(PointerPhase::Move, {200, 155});
    ui.Pointer(PointerPhase::Up, {200, 155});
    ui.world.Frames(1);
    EXPECT_EQ(clicks, 1) << "a move under the threshold still clicks";

    ui.Pointer(PointerPhase::Down, {200, 150});
    // A move of 20 passes the threshold where 5 did not, so the drag begins here, and the next
    // move adds 190 - 170 = 20. The release is still over the row, now at 120 to 220, so it is the
    // drag that keeps the click away.
    ui.Pointer(PointerPhase::Move, {200, 170});
    ui.Pointer(PointerPhase::Move, {200, 190});
    ui.Pointer(PointerPhase::Up, {200, 190});
    ui.world.Frames(1);
    EXPECT_EQ(clicks, 1);
    // The content follows the pointer from where the drag began (170), not from the press.
    EXPECT_NEAR(content->anchoredPosition().y, -600 + 20, 1e-3);
    EXPECT_FALSE(scroll->dragging());
}

TEST(UiPointer, EventsOverUiAreMarked) {
    UiWorld ui;
    UiWorld::ImageBox("Panel", &ui.root->gameObject(), {0, 0, 100, 100});
    ui.Pointer(PointerPhase::Down, {50, 50});
    ui.Pointer(PointerPhase::Up, {500, 500});
    ui.world.Frames(1);
    // Both events can still be read after the frame that handled them. The mark goes by an event's
    // own position: the release at 500 is off the panel although the press was on it.
    auto& events = engine::Input::frameEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].overUi);
    EXPECT_FALSE(events[1].overUi);
}

TEST(UiPointer, PressTintsTheButtonUntilRelease) {
    UiWorld ui;
    int clicks = 0;
    Button* button = MakeButton("Button", &ui.root->gameObject(), {0, 0, 100, 100}, &clicks);
    auto* image = button->gameObject().GetComponent<engine::Image>();
    ui.Pointer(PointerPhase::Down, {50, 50});
    ui.world.Frames(1);
    EXPECT_EQ(image->tint, button->colors().pressedColor);
    ui.Pointer(PointerPhase::Up, {50, 50});
    // Takes the pointer off the button in the same frame, so the tint read next is that of a
    // button with no pointer over it.
    ui.Pointer(PointerPhase::Move, {500, 500});
    ui.world.Frames(1);
    EXPECT_EQ(image->tint, button->colors().normalColor);

    // New colours show at once; a button put to no transition keeps the tint it has.
    engine::ColorBlock colors = button->colors();
    colors.normalColor = engine::Color{0.2f, 0.4f, 0.6f, 1};
    button->SetColors(colors);
    EXPECT_EQ(image->tint, colors.normalColor);
    button->SetTransition(engine::Transition::None);
    colors.normalColor = engine::Color::White();
    button->SetColors(colors);
    EXPECT_EQ(image->tint, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

// Canvas groups and target graphics change without telling the selectables; the tint follows by
// the end of the frame after the change is carried out. The button stands on a plain object, outside the
// layout tree.
TEST(UiTint, FollowsGroupsAndTargetGraphicsThatChangeUnannounced) {
    // The two differ in all four channels, so a tint left in the wrong state cannot pass for the
    // right one.
    const engine::Color normal{0.2f, 0.4f, 0.6f, 1}, disabled{0.1f, 0.1f, 0.1f, 0.5f};
    struct Scene {
        UiWorld ui;
        GameObject* panel;
        CanvasGroup* group;
        GameObject* object;
        Button* button;
    };
    struct Case {
        const char* change;
        std::function<engine::Graphic*(Scene&)> apply;  // gives the graphic to look at
        bool isDisabled;
    };
    const Case cases[] = {
        {"nothing", [](Scene& s) { return s.button->targetGraphic(); }, false},
        {"the group forbids",
         [](Scene& s) {
             s.group->interactable = false;
             return s.button->targetGraphic();
         },
         true},
        {"the group forbids, a frame later allows",
         [](Scene& s) {
             s.group->interactable = false;
             // This frame lets the button take the disabled tint; without it the two writes could
             // cancel out before being noticed, and the way back would go untested.
             s.ui.world.Frames(1);
             s.group->interactable = true;
             return s.button->targetGraphic();
         },
         false},
        {"the target graphic is destroyed: the next one takes the tint",
         [](Scene& s) {
             // Fetched before the Destroy, while it is still at index 1 behind the target.
             engine::Graphic* next = s.object->GetComponents<engine::Image>()[1];
             GameObject::Destroy(s.button->targetGraphic());
             return next;
         },
         false},
        {"the group forbids while the button's object is inactive",
         [](Scene& s) {
             s.object->SetActive(false);
             s.ui.world.Frames(1);
             // The ban comes while the object is inactive, so the tint has to be caught up once it
             // is active again.
             s.group->interactable = false;
             s.ui.world.Frames(1);
             s.object->SetActive(true);
             return s.button->targetGraphic();
         },
         true},
        {"the group allows again while the button is disabled",
         [](Scene& s) {
             s.group->interactable = false;
             s.ui.world.Frames(1);
             // The button has had a frame to take the disabled tint and is off while the ban is
             // lifted, so it must look again after being enabled.
             s.button->SetEnabled(false);
             s.group->interactable = true;
             s.ui.world.Frames(1);
             s.button->SetEnabled(true);
             return s.button->targetGraphic();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        s.panel = GameObject::Create("Panel");
        s.group = s.panel->AddComponent<CanvasGroup>();
        s.object = GameObject::Create("Button");
        s.object->SetParent(s.panel, false);
        s.object->AddComponent<engine::Image>();
        s.object->AddComponent<engine::Image>();
        s.button = s.object->AddComponent<Button>();
        engine::ColorBlock colors = s.button->colors();
        colors.normalColor = normal;
        colors.disabledColor = disabled;
        s.button->SetColors(colors);
        s.ui.world.Frames(1);
        ASSERT_FALSE(s.object->layoutNode());
        // The case hands back the graphic to check, as the button's first target may have been
        // destroyed.
        engine::Graphic* looked = c.apply(s);
        // The change may need one frame to be carried out, as with Destroy, and the tint one more.
        s.ui.world.Frames(2);
        EXPECT_EQ(looked->tint, c.isDisabled ? disabled : normal);
    }
}

TEST(UiPointer, HandlersMayTapOtherButtonsAndTurnInputOff) {
    UiWorld ui;
    int a = 0, b = 0;
    Button* first = MakeButton("A", &ui.root->gameObject(), {0, 0, 100, 100}, &a);
    Button* second = MakeButton("B", &ui.root->gameObject(), {200, 0, 100, 100}, &b);
    // B is clicked from inside A's click, and B's listener then turns the event system off, so
    // both clicks must finish although the system goes away under them.
    first->onClick.AddListener(
        [&] { EXPECT_EQ(EventSystem::SimulateClick(&second->gameObject()), ClickResult::Clicked); });
    second->onClick.AddListener([&] { ui.events->SetEnabled(false); });
    ui.Tap({50, 50});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(EventSystem::current(), nullptr);
    ui.Tap({50, 50});
    EXPECT_EQ(a, 1);
}

TEST(UiSimulateClick, GoesThroughTheSameGates) {
    UiWorld ui;
    GameObject* root = &ui.root->gameObject();
    // Shared by all the buttons, so a single total shows that refused clicks ran no listener.
    int clicks = 0;
    Button* open = MakeButton("Open", root, {0, 0, 100, 100}, &clicks);
    Button* covered = MakeButton("Covered", root, {200, 0, 100, 100}, &clicks);
    UiWorld::ImageBox("Cover", root, {200, 0, 100, 100});
    Button* hidden = MakeButton("Hidden", root, {400, 0, 100, 100}, &clicks);
    hidden->gameObject().SetActive(false);
    Button* locked = MakeButton("Locked", root, {600, 0, 100, 100}, &clicks);
    locked->SetInteractable(false);
    // x 2000 is far beyond the 1080 that the full-size boxes in the other tests span, and the
    // click ends as NotHit.
    Button* away = MakeButton("Away", root, {2000, 0, 100, 100}, &clicks);
    auto* label = UiWorld::ImageBox("Label", &open->gameObject(), {10, 10, 10, 10});
    auto* plain = UiWorld::ImageBox("Plain", root, {800, 0, 100, 100});

    // The listeners have run by the time this returns; no frame is needed before reading the
    // count.
    EXPECT_EQ(EventSystem::SimulateClick(&open->gameObject()), ClickResult::Clicked);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::SimulateClick(&label->gameObject()), ClickResult::Clicked);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(EventSystem::SimulateClick(&covered->gameObject()), ClickResult::Blocked);
    EXPECT_EQ(EventSystem::SimulateClick(&hidden->gameObject()), ClickResult::Inactive);
    EXPECT_EQ(EventSystem::SimulateClick(&locked->gameObject()), ClickResult::NotInteractable);
    EXPECT_EQ(EventSystem::SimulateClick(&away->gameObject()), ClickResult::NotHit);
    EXPECT_EQ(EventSystem::SimulateClick(&plain->gameObject()), ClickResult::NoHandler);
    // A null object is allowed and answered like an inactive one.
    EXPECT_EQ(EventSystem::SimulateClick(nullptr), ClickResult::Inactive);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(open->currentState(), engine::SelectionState::Normal);

    // Open was clickable a moment ago, so the disabled event system alone explains the refusal.
    ui.events->SetEnabled(false);
    EXPECT_EQ(EventSystem::SimulateClick(&open->gameObject()), ClickResult::NoEventSystem);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
