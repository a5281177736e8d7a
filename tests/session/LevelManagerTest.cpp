/*
 * Drives the levelling rules end to end: looking up level rows, saving and loading progress,
 * turning experience into levels, and queuing a page for each level gained. The fixture builds a
 * 30-row table with round numbers, so expected values can be worked out by hand. Experience enters
 * through LevelManager::AddXp, and its effects are read back from the manager, the top bar text,
 * the logged analytics events and the page hub. The race type, the saved preferences and the event
 * log are reached through static members, not through the fixture's objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/GameEvents.h"
#include "services/FirebaseAnalytics.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/UIPagePriorityManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

// Row i (1-based) needs 10 * i experience and pays i coins; rows 5 and 10 pay diamonds.
std::vector<STRUCT_level> Table(int rows) {
    std::vector<STRUCT_level> levels;
    for (int i = 1; i <= rows; ++i)
        levels.push_back({.index = 100 + i,  // renumbered on load
                          .parking_slots = 3 + i,
                          .signs = 1 + i,
                          .reward_diamond = i % 5 == 0 ? 10 : 0,
                          .reward_coin = static_cast<double>(i),
                          .xpNeededToNewLevel = 10.0 * i});
    return levels;
}

class LevelTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // These pointers are borrowed: the components live on engine objects, and the fixture never
    // deletes them. A test that destroys one of those objects must not use its pointer afterwards.
    LevelRepository* repository = nullptr;
    LevelManager* manager = nullptr;
    UIPagePriorityManager* pages = nullptr;
    HudEvenetHandler* hub = nullptr;
    GameHudController* topBar = nullptr;
    EventHandleManager* gate = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        repository = MakeRepository(Table(30));
        manager = world.Object("Level")->AddComponent<LevelManager>();
        pages = world.Object("Pages")->AddComponent<UIPagePriorityManager>();
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        topBar = test::TopBarWithTexts(world.Object("TopBar"));
        gate = world.Object("Gate")->AddComponent<EventHandleManager>();
        // Tests start at level 1, where 10 experience reaches level 2, unless they set another row
        // themselves.
        manager->currentLevel = repository->GetLevelByIndex(1);
    }

    LevelRepository* MakeRepository(std::vector<STRUCT_level> rows) {
        // The rows are moved in inside the callback that builds the object, so they are set
        // together with the component and not after Instantiate returns. The indexes 101, 102, ...
        // given by Table come out of the lookups as 1, 2, ...
        return engine::GameObject::Instantiate([&](engine::GameObject& o) {
                   o.SetName("Levels");
                   o.AddComponent<LevelRepository>()->levels = std::move(rows);
               })
            ->GetComponent<LevelRepository>();
    }

    // Filters the shared analytics log by prefix and keeps its order, so a test can compare both
    // which levels were announced and in what sequence.
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> names;
        for (const auto& e : FirebaseAnalytics::loggedEvents)
            if (e.name.starts_with("Unlock_level_")) names.push_back(e.name);
        return names;
    }
};

TEST_F(LevelTest, RowsAreRenumberedAndLevelsPastTheTableAreDerived) {
    EXPECT_EQ(repository->GetLevelByIndex(1).index, 1);
    EXPECT_EQ(repository->GetLevelByIndex(30).index, 30);
    const STRUCT_level last = repository->GetLevelByIndex(30);
    // The factor is level - 29: level 31 doubles the last row, and level 40 multiplies it by 11,
    // so 300 experience becomes 3300 and 30 coins become 330.
    const struct {
        int level;
        double factor;
    } cases[] = {{31, 2}, {32, 3}, {40, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const STRUCT_level row = repository->GetLevelByIndex(c.level);
        EXPECT_EQ(row.index, c.level);
        EXPECT_EQ(row.parking_slots, last.parking_slots);
        EXPECT_EQ(row.signs, last.signs);
        // Row 30 itself pays 10 diamonds, so a derived row that merely copied it would fail here.
        EXPECT_EQ(row.reward_diamond, 0);
        EXPECT_DOUBLE_EQ(row.reward_coin, last.reward_coin * c.factor);
        EXPECT_DOUBLE_EQ(row.xpNeededToNewLevel, last.xpNeededToNewLevel * c.factor);
        EXPECT_EQ(repository->GetDiamondLevelByIndex(c.level), 0);
    }
    EXPECT_EQ(repository->GetDiamondLevelByIndex(10), 10);
    EXPECT_THROW(repository->GetLevelByIndex(0), std::out_of_range);
}

TEST_F(LevelTest, AnUnreadableTableLeavesLookupsFailing) {
    // From here on the fixture's repository pointer is stale, and the test goes through the new
    // component instead.
    engine::GameObject::Destroy(&repository->gameObject());
    world.Frames(1);
    // A table that cannot be read shows up as an empty list, not as an error at load time. Even
    // level 1 then throws, because there is neither a stored row nor a last row to scale.
    auto* broken = engine::GameObject::Instantiate([](engine::GameObject& o) {
                       o.AddComponent<LevelRepository>()->assetsUrl = "Jsons/NoSuchTable";
                   })->GetComponent<LevelRepository>();
    EXPECT_TRUE(broken->levels.empty());
    EXPECT_THROW(broken->GetLevelByIndex(1), std::out_of_range);
}

TEST_F(LevelTest, TheShippedTableLoads) {
    engine::GameObject::Destroy(&repository->gameObject());
    world.Frames(1);
    auto* shipped = world.Object("Shipped")->AddComponent<LevelRepository>();
    // Fatal on purpose: back() below needs a table that is not empty, and 160 and 161 are the last
    // stored and first derived levels only at this size.
    ASSERT_EQ(shipped->levels.size(), 160u);
    EXPECT_EQ(shipped->GetLevelByIndex(160).index, 160);
    EXPECT_DOUBLE_EQ(shipped->GetLevelByIndex(161).xpNeededToNewLevel,
                     2 * shipped->levels.back().xpNeededToNewLevel);
}

TEST_F(LevelTest, LoadingRepairsBadSavedValues) {
    // A level below 1 loads as 1, and experience is brought into the range from 0 to the loaded
    // level's threshold: 2147483647 at level 1 becomes 10, and 1e308 at level 2 becomes 20. Text
    // that gives no finite number loads as 0. Level 33 is kept because derived levels are valid;
    // it needs 300 * 4 = 1200, so 8 fits.
    const struct {
        const char* what;
        std::optional<int> level;
        std::optional<std::string> xp;
        int loadedLevel;
        double loadedXp;
    } cases[] = {
        {"nothing saved", {}, {}, 1, 0},
        {"level 0", 0, "9", 1, 9},
        {"experience past the level's threshold", 1, "2147483647", 1, 10},
        {"experience near the largest double", 2, "1e308", 2, 20},
        {"level -1", -1, "3.5", 1, 3.5},
        {"negative experience", 7, "-5", 7, 0},
        {"experience that is not a number", 7, "lots", 7, 0},
        {"experience that is not finite", 7, "Infinity", 7, 0},
        {"a level past the table", 33, "8", 33, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's keys, so an empty optional really means that nothing was
        // saved.
        UplayerPrefs::DeleteAll();
        if (c.level) UplayerPrefs::SetInt("currentLevelIndex", *c.level);
        if (c.xp) UplayerPrefs::SetString("lastXpBar", *c.xp);
        manager->LoadCurrentLevelIndexAndXp();
        EXPECT_EQ(manager->currentLevel.index, c.loadedLevel);
        EXPECT_DOUBLE_EQ(manager->currentXp, c.loadedXp);
        EXPECT_EQ(topBar->levelText->text, std::to_string(c.loadedLevel));
    }
}

TEST_F(LevelTest, SaveAndLoadKeepEachRaceApart) {
    manager->currentLevel = repository->GetLevelByIndex(12);
    manager->currentXp = 17.25;
    manager->SaveCurrentLevelIndexAndXp();
    GameManager::enumRaceType = ENUM_raceType::thunder;
    manager->currentLevel = repository->GetLevelByIndex(3);
    manager->currentXp = 2;
    manager->SaveCurrentLevelIndexAndXp();
    // The thunder race saves under a key ending in _e. The default of -1 tells a missing key from
    // a saved level.
    EXPECT_EQ(UplayerPrefs::GetInt("currentLevelIndex_e", -1), 3);

    // Both saves come before both loads, so if the races shared a key this load would return level
    // 3 with 2 experience.
    GameManager::enumRaceType = ENUM_raceType::central;
    manager->LoadCurrentLevelIndexAndXp();
    EXPECT_EQ(manager->currentLevel.index, 12);
    EXPECT_DOUBLE_EQ(manager->currentXp, 17.25);
    GameManager::enumRaceType = ENUM_raceType::thunder;
    manager->LoadCurrentLevelIndexAndXp();
    EXPECT_EQ(manager->currentLevel.index, 3);
    EXPECT_DOUBLE_EQ(manager->currentXp, 2);
}

TEST_F(LevelTest, ExperienceBelowTheThresholdOnlyAccumulates) {
    // The threshold is inclusive: exactly 10 is enough at level 1. Asking must not change
    // anything, or the 9.5 added next would not be the whole total.
    EXPECT_FALSE(manager->IsLevelUpBeforeAddXp(9.5));
    EXPECT_TRUE(manager->IsLevelUpBeforeAddXp(10));
    manager->AddXp(9.5);
    EXPECT_EQ(manager->currentLevel.index, 1);
    EXPECT_DOUBLE_EQ(manager->currentXp, 9.5);
    EXPECT_TRUE(LevelEvents().empty());
}

TEST_F(LevelTest, OneGainPassesSeveralLevelsAndKeepsTheWholeOverflow) {
    // Counts one notification per level passed, not one per AddXp call.
    int nextLevelEvents = 0;
    GameEvents::OnNextLevel.AddListener(&nextLevelEvents, "count", [&] { ++nextLevelEvents; });
    // Level 1 needs 10, level 2 20, level 3 30: 65.75 passes three and leaves 5 (its fraction
    // dropped at the first level passed).
    manager->AddXp(65.75);
    EXPECT_EQ(manager->currentLevel.index, 4);
    EXPECT_DOUBLE_EQ(manager->currentXp, 5);
    EXPECT_EQ(nextLevelEvents, 3);
    EXPECT_EQ(LevelEvents(),
              (std::vector<std::string>{"Unlock_level_2", "Unlock_level_3", "Unlock_level_4"}));
    EXPECT_EQ(topBar->levelText->text, "4");
    EXPECT_FALSE(gate->activeMouse);
}

// A gain worth hundreds of levels would rebuild the lot hundreds of times in one frame: a few
// levels pass per frame and the rest in the frames after, with the overflow still whole.
TEST_F(LevelTest, AGainOfManyLevelsIsPassedOverFramesWithoutLosingExperience) {
    // Levels 1..30 need 10 * i; past the table level k needs 300 * (k - 29). Reaching level 41
    // takes 4650 through the table and 300 * (2 + ... + 11) = 19500 past it. A few quiet frames
    // come first: the manager then has nothing to do each frame until the gain.
    world.Frames(3);
    // The sum lands exactly on level 41 with 7 to spare, so experience lost between frames would
    // show in the final checks.
    manager->AddXp(4650 + 19500 + 7);
    // The first share is passed inside AddXp itself, before another frame runs.
    EXPECT_EQ(manager->currentLevel.index, 1 + LevelManager::kLevelUpsPerFrame) << "one frame's share";
    // The limit of 20 frames ends the loop if progress stalls; the level check below then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 20 && manager->currentLevel.index < 41; ++frame) {
        const int before = manager->currentLevel.index;
        world.Advance(1.0 / 60);
        EXPECT_LE(manager->currentLevel.index - before, LevelManager::kLevelUpsPerFrame);
    }
    EXPECT_EQ(manager->currentLevel.index, 41);
    EXPECT_DOUBLE_EQ(manager->currentXp, 7);
    EXPECT_EQ(LevelEvents().size(), 40u);
    EXPECT_EQ(topBar->levelText->text, "41");
}

TEST_F(LevelTest, ReachingLevelElevenUnlocksTheBoostShop) {
    // Level 9 needs 90 and level 10 needs 100, so each gain lands exactly on the next level with
    // nothing left over. The key can then be seen absent at level 10 and present at 11.
    manager->currentLevel = repository->GetLevelByIndex(9);
    manager->AddXp(90);
    EXPECT_FALSE(engine::Preferences::HasKey("boostShopUnlock"));
    manager->AddXp(100);
    EXPECT_EQ(manager->currentLevel.index, 11);
    EXPECT_EQ(engine::Preferences::GetString("boostShopUnlock"), "1");
}

TEST_F(LevelTest, EachLevelPassedShowsItsOwnPageInOrder) {
    hub->CurUnlockedPageIsOpen = true;  // a new vehicle level unlocked by the same merge
    manager->AddXp(60);                 // levels 2, 3 and 4
    world.Advance(0.5);
    EXPECT_FALSE(hub->levelUpPageIsOpen) << "the unlocked-vehicle page goes first";
    hub->CloseUnlockCarPage();
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        world.Advance(0.05);
        ASSERT_TRUE(hub->levelUpPageIsOpen);
        EXPECT_TRUE(pages->isLevelUp);
        // Opening a page takes its level off the queue: while level 2 is shown, 3 and 4 still
        // wait, so the size is 4 - 2 = 2, and it falls to 0 at level 4.
        EXPECT_EQ(pages->DumpState()["pendingLevels"].size(), static_cast<size_t>(4 - level));
        world.Advance(0.5);
        EXPECT_TRUE(hub->levelUpPageIsOpen) << "the next page waits for this one to close";
        hub->CloseLevelUpPage();
        EXPECT_FALSE(pages->isLevelUp);
    }
    world.Advance(0.5);
    EXPECT_FALSE(hub->levelUpPageIsOpen);
}

}  // namespace
