/*
 * Checks when opening the lucky spin, the quests or the boosts starts the tour step that explains
 * it. Each row builds a fresh scene with a single tour step, sets the level, the item state, the
 * race type and the stored key, and opens the feature twice. The first open must either run the
 * step and clear the key or leave the key alone, and the second must stay silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/GameManager.h"
#include "ui/TutorialScene.h"

namespace {

// The first open of the lucky spin, the quests and the boosts after the feature became
// available explains it in the tour, once; each has its item, level bound, key and step.
TEST(FeatureUnlockTest, TheFirstOpenAfterTheFeatureIsAvailableExplainsItOnce) {
    struct Case {
        const char* what;
        std::function<void(HudEvenetHandler&)> open;
        int item;
        ENUM_prefsKeys key;
        int step;
        int levelIndex;
        // A set item explains the feature even below its level bound, but not in an event race.
        // Explaining it clears the item again.
        bool itemSet;
        ENUM_raceType race;
        bool explains;
    };
    const auto spin = [](HudEvenetHandler& h) { h.OpenLuckySpin(); };
    const auto quests = [](HudEvenetHandler& h) { h.OpenQuestWindow(); };
    const auto boosts = [](HudEvenetHandler& h) { h.OpenBoostWindow(); };
    constexpr auto kMain = ENUM_raceType::central;
    // The rows sit on both sides of each bound: the spin explains from level index 4, the quests
    // from 9 and the boosts from 12, while 3, 8 and 11 need the item. The event row meets both
    // conditions and still explains nothing, so the race type alone stops it.
    const Case cases[] = {
        {"spin at level index 4", spin, 0, ENUM_prefsKeys::luckySpinTutorialState, 19, 4, false, kMain, true},
        {"spin at 3", spin, 0, ENUM_prefsKeys::luckySpinTutorialState, 19, 3, false, kMain, false},
        {"spin at 3 with its item set", spin, 0, ENUM_prefsKeys::luckySpinTutorialState, 19, 3, true, kMain,
         true},
        {"spin in an event race", spin, 0, ENUM_prefsKeys::luckySpinTutorialState, 19, 9, true,
         ENUM_raceType::thunder, false},
        {"quests at 9", quests, 1, ENUM_prefsKeys::questTutorialState, 29, 9, false, kMain, true},
        {"quests at 8", quests, 1, ENUM_prefsKeys::questTutorialState, 29, 8, false, kMain, false},
        {"quests at 8 with the item set", quests, 1, ENUM_prefsKeys::questTutorialState, 29, 8, true, kMain,
         true},
        {"boosts at 12", boosts, 2, ENUM_prefsKeys::warpTutorialState, 39, 12, false, kMain, true},
        {"boosts at 11", boosts, 2, ENUM_prefsKeys::warpTutorialState, 39, 11, false, kMain, false},
        {"boosts at 11 with the item set", boosts, 2, ENUM_prefsKeys::warpTutorialState, 39, 11, true, kMain,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TutorialScene scene;
        scene.UseSteps({test::Step(c.step, 4, 0, 0, 2)});
        scene.level->currentLevel.index = c.levelIndex;
        scene.tutorial->SetItemState(c.item, c.itemSet);
        GameManager::enumRaceType = c.race;
        const std::string key = ToString(c.key);
        // 1 means the explanation is still owed and 0 that it was given. The checks read with a
        // default of -1, so a deleted key would fail in both cases.
        UplayerPrefs::SetInt(key, 1);
        scene.tour->unlockedItemState = false;

        c.open(*scene.hud);
        EXPECT_EQ(UplayerPrefs::GetInt(key, -1), c.explains ? 0 : 1);
        EXPECT_EQ(scene.tour->unlockedItemState, c.explains);
        EXPECT_EQ(scene.tour->justinStepId, c.explains ? c.step : 0);
        if (c.explains) {
            ASSERT_TRUE(scene.tour->justinText);
            EXPECT_EQ(scene.tour->justinText->text, "Step " + std::to_string(c.step));
            EXPECT_EQ(scene.tour->justinFigure, 2);
            EXPECT_FALSE(scene.tutorial->GetItemState(c.item));
        }
        // Once explained, the key stays 0 and the next open says nothing.
        scene.tour->justinStepId = 0;
        c.open(*scene.hud);
        EXPECT_EQ(scene.tour->justinStepId, 0);
        // The race type is static and outlives the scene, so it is put back for whatever runs
        // next.
        GameManager::enumRaceType = kMain;
    }
}

}  // namespace
