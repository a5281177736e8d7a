/*
 * Checks the table that gives each sprite name a picture, from parsing to the drawn pixels. Small
 * inline tables and poses come first; the tests of the shipped table then gather the sprite names
 * from the running game and look each one up, compare the looks of vehicle levels, and render
 * every distinct picture. The gathering needs a live TestWorld, while the comparison and the
 * rendering use the table without one.
 */
#include "app/frontend/PictureTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/frontend/PictureCache.h"
#include "app/frontend/PictureShapes.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "app/scenes/SceneCatalog.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "engine/world/SpriteRenderer.h"
#include "platform/LaunchSettings.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/RacePathLimitationManager.h"
#include "session/RewardBoxManager.h"
#include "session/ShopItemController.h"
#include "session/SplashManager.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/ShopGuiController.h"

namespace frontend {
namespace {

using engine::GameObject;

// Of the ten entries four are kept: plane, car, track and tinted. A row with one bad field is left
// out whole, not kept without that field, and a row without an emoji is kept only if it is marked
// plain.
TEST(PictureTable, ReadsRowsAndLeavesOutBadOnes) {
    const PictureTable table = PictureTable::Parse(R"({
        "_about": "a note",
        "plane": {"emoji": "2708 FE0F", "tier": "#FF0000", "badge": "7", "facing": 45},
        "car": {"emoji": "1F697", "facing": 180, "upright": true},
        "track": {"plain": true},
        "tinted": {"emoji": "1F381", "tint": "#FFFFFF80"},
        "noPicture": {},
        "badCode": {"emoji": "ZZZ"},
        "surrogate": {"emoji": "D800"},
        "badColour": {"emoji": "1F697", "tier": "red"},
        "badFacing": {"emoji": "1F697", "facing": "left"}
    })");
    EXPECT_EQ(table.size(), 4u);
    const Picture* plane = table.Find("plane");
    ASSERT_NE(plane, nullptr);
    // The two code points 2708 and FE0F as UTF-8, three bytes each.
    EXPECT_EQ(plane->text, "\xE2\x9C\x88\xEF\xB8\x8F");
    ASSERT_TRUE(plane->tier);
    EXPECT_FLOAT_EQ(plane->tier->r, 1);
    EXPECT_FLOAT_EQ(plane->tier->g, 0);
    EXPECT_EQ(plane->badge, "7");
    EXPECT_EQ(plane->facing, 45.f);
    EXPECT_TRUE(table.Find("track")->plain());
    // The last two hex digits are the alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(table.Find("tinted")->tint->a, 0.5f, 0.01f);
    // D800 is one half of a surrogate pair, which is valid hex but no character by itself.
    for (const char* left : {"_about", "noPicture", "badCode", "surrogate", "badColour", "badFacing"})
        EXPECT_EQ(table.Find(left), nullptr) << left;
    EXPECT_EQ(PictureTable::Parse("[1, 2]").size(), 0u);
    // The capture must be in place before the parse whose message it is to catch.
    engine::LogCapture log;
    // Brackets nested this deep could exhaust the stack of a recursive parser, so the depth has to
    // be refused with a message and an empty table.
    EXPECT_EQ(PictureTable::Parse(std::string(100000, '[') + std::string(100000, ']')).size(), 0u);
    EXPECT_TRUE(log.Contains("nests deeper than"));
}

// A side view keeps its wheels down: it is mirrored for leftward headings and tilts at most a
// right angle; a picture drawn pointing up-right is turned by heading - 45.
TEST(PictureShapes, PicturesFaceTheirHeading) {
    // The last two values are the direction the picture is drawn facing, in degrees, and whether
    // it must stay upright.
    Picture leftCar{"car", std::nullopt, std::nullopt, "", 180.f, true};
    Picture plane{"plane", std::nullopt, std::nullopt, "", 45.f, false};
    Picture saucer{"saucer"};
    saucer.still = true;
    Picture parked{"parked"};
    // The car is drawn facing 180, so heading 200 turns it by 200 - 180 = 20. For heading 0 it is
    // mirrored, already faces right, and needs no turn. The plane at 135 turns by 135 - 45 = 90.
    // The saucer is still and keeps 0 whatever its heading, and the parked picture turns by the
    // heading itself.
    struct Case {
        const Picture* picture;
        float heading;
        float degrees;
        bool flipX;
    } cases[] = {
        {&leftCar, 0, 0, true},     {&leftCar, 90, 90, true},   {&leftCar, 180, 0, false},
        {&leftCar, 200, 20, false}, {&leftCar, -90, -90, true}, {&plane, 0, -45, false},
        {&plane, 135, 90, false},   {&saucer, 120, 0, false},   {&parked, 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture->text + " heading " + std::to_string(c.heading));
        PictureShapes::Pose pose = PictureShapes::PoseFor(*c.picture, c.heading);
        EXPECT_NEAR(pose.degrees, c.degrees, 1e-3);
        EXPECT_EQ(pose.flipX, c.flipX);
    }
}

// Walks an object and all its children, adding the names of the sprites they hold at this moment.
// A video's clip name counts too, since it is looked up as a picture like the others.
void CollectFromTree(GameObject& object, std::set<std::string>& names) {
    for (auto* renderer : object.GetComponents<engine::SpriteRenderer>())
        if (renderer->sprite) names.insert(renderer->sprite->name);
    for (auto* image : object.GetComponents<engine::Image>())
        if (image->sprite) names.insert(image->sprite->name);
    if (auto* video = object.GetComponent<engine::VideoPlayer>(); video && video->clip)
        names.insert(video->clip->name);
    for (size_t i = 0; i < object.childCount(); ++i) CollectFromTree(*object.GetChild(i), names);
}

// The copy stays under the holder after its names are read; nothing here destroys it.
void CollectFromTemplate(const engine::Prefab& prefab, GameObject& holder, std::set<std::string>& names) {
    CollectFromTree(*GameObject::Instantiate(prefab, &holder), names);
}

// Every sprite name the main scene, its vehicle templates and its components' sprite fields
// ask for.
std::set<std::string> SpriteNamesTheGameAsksFor() {
    std::set<std::string> names;
    // Offline, as the scenarios play: the start scene's connectivity check answers at once.
    platform::LaunchSettings offline;
    offline.offline = true;
    platform::LaunchSettings::Set(offline);
    engine::SceneManager& scenes = engine::SceneManager::Get();
    SceneCatalog::RegisterAll(scenes);
    // As a player starts it: the start scene sets the store's cipher and loads the main scene.
    scenes.LoadSceneNow(SceneCatalog::kStartScene);
    // Gives the start scene up to 1200 frames to move on and stops as soon as it has. The check
    // after the loop tells an arrival from a timeout.
    for (int frame = 0; frame < 1200 && scenes.GetActiveScene().buildIndex() != SceneCatalog::kMainScene;
         ++frame)
        engine::Runtime::Get().RunFrames(1);
    EXPECT_EQ(scenes.GetActiveScene().buildIndex(), SceneCatalog::kMainScene);
    // Names that turn up only in the main scene's first frames are in place before the walk.
    engine::Runtime::Get().RunFrames(90);
    for (GameObject* root : scenes.GetActiveScene().GetRootGameObjects()) CollectFromTree(*root, names);

    GameObject* holder = GameObject::Create("TemplateHolder");
    // Switched off before the first template is put under it.
    holder->SetActive(false);
    // Levels count from 1, and the last one is included.
    for (int level = 1; level <= CarRepository::carsLength; ++level) {
        CollectFromTemplate(CarTemplates::ParkedCar(level), *holder, names);
        CollectFromTemplate(CarTemplates::RacingCar(level), *holder, names);
        // This name is kept in the car's data, so the walk over its templates need not meet it.
        names.insert(CarRepository::GetCarByIndex(level).isometricView);
    }
    // Without an instance its names are simply left out; the test's check on the number of names
    // guards against losing too many this way.
    if (BoxManager::ins)
        for (const auto& skin : BoxManager::ins->boxSprite) names.insert(skin.name);
    for (auto* places : GameObject::FindObjectsOfType<RacePathLimitationManager>(true))
        for (const auto& sign : places->signSprite) names.insert(sign.name);
    // A cell's pictures are read from its fields, because the walk finds only the sprite an Image
    // holds right now and not, say, the locked one of an open cell.
    for (auto* cell : GameObject::FindObjectsOfType<ShopItemController>(true))
        names.insert({cell->coinSprite, cell->diamondSprite, cell->lockedSprite, cell->watchAdSprite});
    for (auto* shop : GameObject::FindObjectsOfType<ShopGuiController>(true))
        names.insert({shop->topButton[0], shop->topButton[1]});
    for (auto* gui : GameObject::FindObjectsOfType<CongratulatonGuiManager>(true))
        names.insert(gui->bonusSprite.begin(), gui->bonusSprite.end());
    for (auto* splash : GameObject::FindObjectsOfType<SplashManager>(true))
        names.insert({splash->DayLoadingPic, splash->NightLoadingPic});
    // The reward types are walked by number, 0 to 4, and each is asked for its sprite.
    if (RewardBoxManager::ins)
        for (int type = 0; type <= 4; ++type)
            names.insert(RewardBoxManager::ins->GetRewardSprite(
                static_cast<RewardBoxManager::EnumRewardBoxType>(type)));
    // A field with no sprite set adds an empty name, which no row could answer.
    names.erase("");
    return names;
}

TEST(PictureTableShipped, EverySpriteNameTheGameAsksForHasARow) {
    test::TestWorld world;
    const PictureTable table = PictureTable::LoadShipped();
    ASSERT_GT(table.size(), 0u);
    // If the gathering broke, the loop below would pass with little to look up, so the number of
    // names is checked first.
    const std::set<std::string> names = SpriteNamesTheGameAsksFor();
    // The main scene, 135 levels of three names each, and the interface's own pictures.
    EXPECT_GT(names.size(), 135u * 3);
    for (const std::string& name : names)
        EXPECT_NE(table.Find(name), nullptr) << "no picture row for " << name;
    // The gathering goes through the cars only, so the motors' isometric names are spelled out
    // here.
    for (int level = 1; level <= 20; ++level)
        EXPECT_NE(table.Find("Prefabs/Motors/motor" + std::to_string(level) + "/isometric"), nullptr)
            << level;
}

// Two vehicle levels side by side on the board must be told apart at a glance: by the picture
// or by the tier colour of its badge.
TEST(PictureTableShipped, NeighbouringVehicleLevelsNeverLookTheSame) {
    const PictureTable table = PictureTable::LoadShipped();
    // The badge's text is left out on purpose: it holds the level on cars, so comparing it would
    // make any two levels differ. Two rows without a tier count as the same colour.
    auto sameLook = [](const Picture& a, const Picture& b) {
        return a.text == b.text && a.tier.has_value() == b.tier.has_value() &&
               (!a.tier || (a.tier->r == b.tier->r && a.tier->g == b.tier->g && a.tier->b == b.tier->b));
    };
    // A row's name is prefix, level and suffix, as in "Prefabs/Cars/car7/isometric".
    struct Family {
        std::string prefix, suffix;
        int levels;
    } families[] = {{"car", "", 135},
                    {"raceCar", "", 135},
                    {"Prefabs/Cars/car", "/isometric", 135},
                    {"Prefabs/Motors/motor", "/isometric", 20},
                    {"motor", "", 20},
                    {"raceMotor", "", 20}};
    for (const Family& family : families) {
        auto row = [&](int level) {
            return table.Find(family.prefix + std::to_string(level) + family.suffix);
        };
        // Stops one short of the last level, as each step compares a level with the next.
        for (int level = 1; level < family.levels; ++level) {
            const Picture *a = row(level), *b = row(level + 1);
            ASSERT_TRUE(a && b) << family.prefix << level;
            EXPECT_FALSE(a->plain()) << family.prefix << level;
            EXPECT_FALSE(sameLook(*a, *b)) << family.prefix << level << " and " << level + 1;
        }
        // Nor do levels a few apart, as a merge board shows them: within any ten levels the badge
        // colours all differ.
        for (int level = 1; level <= family.levels; ++level)
            for (int other = level + 1; other < level + 10 && other <= family.levels; ++other) {
                // Level 1 is compared with 2 to 10, level 2 with 3 to 11, and so on, which covers
                // every window of ten. Each of these rows must have a tier.
                const Picture *a = row(level), *b = row(other);
                ASSERT_TRUE(a && b && a->tier && b->tier) << family.prefix << level;
                EXPECT_FALSE(a->tier->r == b->tier->r && a->tier->g == b->tier->g && a->tier->b == b->tier->b)
                    << family.prefix << level << " and " << other << " share a badge colour";
            }
    }
    // The event race's levels each have their own picture.
    std::set<std::string> eventPictures;
    // The insert reports false when the picture is already in the set, which means an earlier
    // level uses it.
    for (int level = 1; level <= 20; ++level)
        EXPECT_TRUE(eventPictures.insert(table.Find("motor" + std::to_string(level))->text).second)
            << "motor" << level << " repeats a picture";
    // The board shows the level on every parked and racing vehicle.
    for (int level = 1; level <= 135; ++level) {
        EXPECT_EQ(table.Find("car" + std::to_string(level))->badge, std::to_string(level));
        EXPECT_EQ(table.Find("raceCar" + std::to_string(level))->badge, std::to_string(level));
    }
}

// Each distinct picture drawn alone on a black screen leaves a good share of it coloured.
TEST(PictureTableShipped, EveryPictureRendersToANonEmptyPicture) {
    // The final 0 keeps a driver that was already chosen outside the test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession session(0);
    ASSERT_TRUE(session.ok()) << session.error();
    std::string problem;
    // Without the font each picture would fail in turn; this names the one cause first.
    ASSERT_TRUE(PictureCache::FontAvailable(problem)) << problem;
    const PictureTable table = PictureTable::LoadShipped();
    // Many rows share a picture, so the set has each drawn just once.
    std::set<std::string> texts;
    for (const auto& [name, picture] : table.rows())
        if (!picture.plain()) texts.insert(picture.text);
    EXPECT_GT(texts.size(), 40u);
    constexpr int kSide = 64;
    for (const std::string& text : texts) {
        DrawList list;
        list.background = engine::Color::Black();
        RectShape shape{engine::Rect{0, 0, kSide, kSide}, engine::Color::White()};
        shape.picture = text;
        list.AddRect(shape);
        std::string error;
        SurfacePtr surface = Screenshot::Render(list, kSide, kSide, kSide, kSide, &error);
        ASSERT_TRUE(surface) << error;
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        int coloured = 0;
        for (int y = 0; y < kSide; ++y) {
            // Rows are stepped by the pitch, which may be larger than four bytes times the width.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < kSide; ++x)
                if (row[4 * x] + row[4 * x + 1] + row[4 * x + 2] > 60) ++coloured;
        }
        // A pixel counts when its red, green and blue add up to more than 60. Of 64 * 64 = 4096
        // pixels more than 409 must do so.
        EXPECT_GT(coloured, kSide * kSide / 10) << "picture " << text << " draws almost nothing";
    }
}

}  // namespace
}  // namespace frontend
