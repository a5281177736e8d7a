/*
 * Builds small scenes of sprites, world texts and particle systems, lets the world run a frame,
 * and checks the draw commands that come out: their order, pixel geometry, colours and fills.
 * WorldDrawer::Draw is used where the world pass alone matters, and SceneDrawer::Draw where the
 * world has to be interleaved with UI canvases. The fixture supplies the tagged camera through
 * which world units become pixels, so the expected numbers depend on its size and position.
 * Objects must be set up before the frame runs, because drawing reads the state which that frame
 * leaves behind.
 */
#include "app/frontend/WorldDrawer.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "app/frontend/SceneDrawer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SortingLayer.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

namespace frontend {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A camera of size 5 at the origin on the 540 x 960 screen: 96 pixels a world unit, the world
// origin at the screen's centre (270, 480).
class WorldDrawerTest : public testing::Test, protected test::SceneFixture {
  protected:
    engine::Camera* camera = nullptr;

    // The tag matters as much as the component: a test below changes only the tag and the world is
    // no longer drawn. The eye stands at z = -10 looking towards larger z, so of two sprites the
    // one with the smaller z is nearer and must be drawn later.
    WorldDrawerTest() {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetLocalPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    }

    // The one name goes to both the object and its sprite, so tests can look a command up by the
    // name they passed here. The 100 x 50 pixel size is what the expected rectangles are worked
    // out from.
    static engine::SpriteRenderer* Sprite(const std::string& name, Vector3 at, int order = 0,
                                          std::string label = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(at);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::SpriteRef{name, {100, 50}, Color{1, 0.5f, 0, 1}, std::move(label)};
        r->sortingOrder = order;
        return r;
    }
    // Advances the world one frame before drawing into a fresh list, so calling it also moves time
    // on for whatever the scene holds.
    DrawList Drawn() {
        world.Frames(1);
        DrawList list;
        WorldDrawer::Draw(list);
        return list;
    }
};

TEST_F(WorldDrawerTest, SortsByLayerThenOrderThenDepthAndSkipsWhatIsNotShown) {
    // Layers are listed back to front and outrank the order: Backdrop comes first despite its
    // order 50, and Overlay last despite -5. Inside Default the order decides next, so Plate (1)
    // and Top (2) follow the two sprites of order 0, even though Top is the farthest away. Depth
    // only settles the tie between Far (z 5) and Near (z 1).
    engine::SortingLayer::Define({"Back", "Default", "Front"});
    Sprite("Top", {0, 0, 10}, 2);
    Sprite("Near", {0, 0, 1});
    Sprite("Far", {0, 0, 5});
    Sprite("Backdrop", {0, 0, 0}, 50)->sortingLayerName = "Back";
    Sprite("Overlay", {0, 0, 9}, -5)->sortingLayerName = "Front";
    Sprite("Hidden", {0, 0, 0})->gameObject().SetActive(false);
    Sprite("Off", {0, 0, 0})->SetEnabled(false);
    // The view is 540 / 96 = 5.625 units wide, so it ends about 2.8 units from the centre and x =
    // 40 is far outside it.
    Sprite("Away", {40, 0, 0});
    Sprite("Bare", {0, 0, 0})->sprite.reset();
    auto* plate = GameObject::Create("Plate")->AddComponent<engine::WorldText>();
    plate->text = "12";
    plate->sortingOrder = 1;
    DrawList list = Drawn();
    EXPECT_EQ(Sources(list),
              (std::vector<std::string>{"Backdrop", "Far", "Near", "Plate", "Top", "Overlay"}));
    EXPECT_EQ(list.background, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(WorldDrawerTest, PlacesSpritesAndTextsThroughTheCamera) {
    auto* plane = Sprite("Plane", {1, 2, 0}, 0, "7");
    // The negative y scale mirrors the sprite, but the drawn rectangle must keep a positive height
    // and the angle must stay at 30.
    plane->transform().SetLocalScale({2, -2, 1});
    plane->transform().SetLocalEulerZ(30);
    plane->color = Color{1, 1, 1, 0.5f};
    auto* plate = GameObject::Create("Plate")->AddComponent<engine::WorldText>();
    plate->transform().SetLocalPosition({-1, 0, 0});
    plate->text = "Lv 7";
    plate->size = 0.5f;
    plate->sortingOrder = 1;
    DrawList list = Drawn();

    const RectShape* shape = Find(list, "Plane")->shape();
    // 100 x 50 pixels at 100 per unit, twice as large: 2 x 1 units, 192 x 96 pixels.
    EXPECT_NEAR(shape->rect.center().x, 366, 1e-3);
    // Screen y grows upwards here: 480 + 2 * 96 = 672. Likewise x is 270 + 96 = 366.
    EXPECT_NEAR(shape->rect.center().y, 672, 1e-3);
    EXPECT_NEAR(shape->rect.width, 192, 1e-3);
    EXPECT_NEAR(shape->rect.height, 96, 1e-3);
    EXPECT_FLOAT_EQ(shape->rotationDegrees, 30);
    // The sprite's own colour (1, 0.5, 0, 1) multiplied by the renderer's tint (1, 1, 1, 0.5).
    EXPECT_EQ(shape->color, (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(shape->label, "7");
    EXPECT_GT(shape->cornerRadius, 0);

    const TextBlock* text = Find(list, "Plate")->text();
    ASSERT_EQ(text->runs.size(), 1u);
    EXPECT_EQ(text->runs[0].text, "Lv 7");
    // Text size is given in world units: 0.5 * 96 = 48 pixels. Its centre lies one unit left of
    // the middle, 270 - 96 = 174.
    EXPECT_FLOAT_EQ(text->runs[0].size, 48);
    EXPECT_NEAR(text->rect.center().x, 174, 1e-3);
    EXPECT_NEAR(text->rect.center().y, 480, 1e-3);
    EXPECT_EQ(text->horizontal, HorizontalAlign::Center);
}

TEST_F(WorldDrawerTest, ParticlesAreDotsOfTheirSizeAndColour) {
    auto* burst = GameObject::Create("Burst")->AddComponent<engine::ParticleSystem>();
    // Without automatic play and with zero speed, the only particles are those emitted below, and
    // they stay where they were put.
    burst->playOnAwake = false;
    burst->startSpeed = 0;
    burst->startSize = 0.25f;
    world.Frames(1);
    burst->Emit({Color{0, 1, 0, 1}, std::nullopt, std::nullopt, Vector3{0, 1, 0}}, 3);
    DrawList list;
    // Drawn directly instead of through Drawn(), so no further frame passes between the emission
    // and the check.
    WorldDrawer::Draw(list);
    ASSERT_EQ(list.size(), 3u);
    const RectShape* dot = list.commands()[0].shape();
    EXPECT_EQ(dot->color, (Color{0, 1, 0, 1}));
    // 0.25 units * 96 = 24 pixels, and a radius of half that makes the square a circle. The
    // emission point one unit up gives 480 + 96 = 576.
    EXPECT_NEAR(dot->rect.width, 24, 1e-3);
    EXPECT_NEAR(dot->cornerRadius, 12, 1e-3);
    EXPECT_NEAR(dot->rect.center().y, 576, 1e-3);
}

// A burst on a UI object stands in screen pixels: its canvas draws it over its own graphics and
// under a later canvas; the world pass leaves it out.
TEST_F(WorldDrawerTest, ParticlesOfAUiObjectAreDrawnByTheirCanvasInScreenPixels) {
    auto* low = Canvas("Low", 1);
    ImageBox("Back", low, {0, 0, 1080, 1920});
    auto* burst = Box("Sparks", low, {100, 200, 10, 10})->gameObject().AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->startSpeed = 0;
    // Sizes on this canvas are halved on screen: 20 becomes 10 pixels, and the box at (100, 200)
    // puts its dots at (50, 100).
    burst->startSize = 20;
    ImageBox("Cover", Canvas("Top", 5), {0, 0, 50, 50});
    world.Frames(1);
    burst->Emit({Color{1, 0.8f, 0, 1}, std::nullopt, std::nullopt, std::nullopt}, 2);
    EXPECT_TRUE(Drawn().empty()) << "no world pass for a canvas's particles";
    DrawList list;
    SceneDrawer::Draw(list);
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"Back", "Sparks", "Cover"}));
    const RectShape* dot = Find(list, "Sparks")->shape();
    EXPECT_EQ(dot->color, (Color{1, 0.8f, 0, 1}));
    EXPECT_NEAR(dot->rect.width, 10, 1e-3) << "canvas units, two pixels each";
    EXPECT_NEAR(dot->rect.center().x, 50, 1e-3);
    EXPECT_NEAR(dot->rect.center().y, 100, 1e-3);
}

TEST_F(WorldDrawerTest, WithoutAMainCameraTheWorldIsNotDrawn) {
    Sprite("Plane", {0, 0, 0});
    camera->gameObject().SetTag("Untagged");
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldDrawerTest, SceneDrawsTheWorldUnderEveryCanvas) {
    // The orders are deliberately lopsided, 32000 against -100: sorting layers and canvases by one
    // common number would put the bar first.
    Sprite("Plane", {0, 0, 0}, 32000);
    auto* canvas = Canvas("Hud", -100);
    ImageBox("Bar", canvas, {0, 0, 100, 100});
    world.Frames(1);
    DrawList list;
    SceneDrawer::Draw(list);
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"Plane", "Bar"}));
}

// Effects on the over-UI layer show above the canvases, whatever their order; the rest of the
// world stays under them.
TEST_F(WorldDrawerTest, OverUiLayerDrawsAboveEveryCanvas) {
    engine::SortingLayer::Define({"Default", engine::SortingLayer::kOverUi});
    Sprite("Glow", {0, 0, 0}, -5)->sortingLayerName = engine::SortingLayer::kOverUi;
    Sprite("Plane", {0, 0, 0}, 32000);
    ImageBox("Bar", Canvas("Hud", 100), {0, 0, 100, 100});
    world.Frames(1);
    DrawList list;
    SceneDrawer::Draw(list);
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"Plane", "Bar", "Glow"}));
    // The world pass leaves Glow out, so SceneDrawer has to draw the over-UI layer separately
    // after the canvases.
    EXPECT_EQ(Sources(Drawn()), (std::vector<std::string>{"Plane"})) << "a world pass under the UI";
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A clock face: the two arc values leave the sector from _Arc1 clockwise to 360 - _Arc2 showing,
// as a disc; a face whose arcs meet is not drawn.
TEST_F(WorldDrawerTest, ArcValuesDrawTheSpriteAsTheWedgeBetweenThem) {
    // The shown share is (360 - arc1 - arc2) / 360 and the turn is -arc1. With arcs 90 and 0 that
    // is 270 / 360 = 0.75, turned by -90; with 0 and 360 nothing is left, so no command is
    // expected.
    struct Case {
        const char* what;
        float arc1;
        float arc2;
        float shown;
        float turn;
    };
    const std::vector<Case> cases = {
        {"a fresh timer face", 0, 0, 1, 0},
        {"a timer a quarter gone", 90, 0, 0.75f, -90},
        {"a bomb a quarter lit", 0, 270, 0.25f, 0},
        {"a finished bomb", 0, 360, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* face = Sprite("Face", {0, 0, 0});
        face->material.SetFloat("_Arc1", c.arc1);
        face->material.SetFloat("_Arc2", c.arc2);
        DrawList list = Drawn();
        const DrawCommand* drawn = Find(list, "Face");
        if (c.shown == 0) {
            EXPECT_EQ(drawn, nullptr);
        } else {
            ASSERT_NE(drawn, nullptr);
            const RectShape* shape = drawn->shape();
            EXPECT_EQ(shape->fill.method, FillMethod::Radial360);
            EXPECT_NEAR(shape->fill.amount, c.shown, 1e-4);
            EXPECT_EQ(shape->fill.origin, 2) << "counted from the top";
            EXPECT_TRUE(shape->fill.clockwise);
            EXPECT_FLOAT_EQ(shape->rotationDegrees, c.turn);
            // Half the shorter side: the 100 x 50 sprite covers 96 x 48 pixels, which gives 24.
            EXPECT_FLOAT_EQ(shape->cornerRadius, std::min(shape->rect.width, shape->rect.height) / 2);
        }
        // Removed at once, so the next case's lookup of "Face" cannot find this one.
        GameObject::DestroyImmediate(&face->gameObject());
    }
    auto* plain = Sprite("Plain", {0, 0, 0});
    DrawList list = Drawn();
    ASSERT_NE(Find(list, "Plain"), nullptr);
    EXPECT_EQ(Find(list, "Plain")->shape()->fill.method, FillMethod::Full) << "no arcs, no wedge";
    EXPECT_FALSE(plain->material.HasFloat("_Arc1"));
}

}  // namespace
}  // namespace frontend
