/*
 * Drives the cross-selling manager through simulated time and reads back what its schedule
 * decided. The fixture builds a congratulation page and a session scene, sets the level index, and
 * then advances a world clock instead of waiting. The manager leaves its decision in three public
 * flags, which the tests read and clear between rounds, since an uncleared mark would be counted
 * again at the next check. The last test follows the other path, from a pressed install button
 * through a pause and resume to a pending page entry and a single claim.
 */
#include <gtest/gtest.h>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Links.h"
#include "services/CrossSellingManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonManeger.h"

// When promotion boxes are marked, which slot's, and when a pressed install button is rewarded.
namespace {

// Most times below are measured from this delay: kStartUp + 60.5 lies half a second past the first
// mark.
constexpr double kStartUp = CrossSellingManager::kStartUpSeconds;

void SetInt(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(ToString(key), value);
}

class CrossSellingTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::unique_ptr<test::SessionScene> scene;
    CrossSellingManager* cross = nullptr;
    CongratulatonManeger* page = nullptr;

    // Must run first in each test, because cross stays null until the scene exists. The ASSERT
    // leaves only this function when it fails, not the calling test.
    void Start(int levelIndex, ENUM_raceType race = ENUM_raceType::central) {
        GameManager::enumRaceType = race;
        engine::GameObject* object = world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        scene = std::make_unique<test::SessionScene>(world);
        world.Frames(1);
        cross = CrossSellingManager::ins;
        ASSERT_NE(cross, nullptr);
        // Level and race are written after the scene's first frame, so these values hold whatever
        // the start-up put there. A schedule that is still in its start-up delay then meets the
        // level the test asked for.
        LevelManager::ins->currentLevel.index = levelIndex;
        GameManager::enumRaceType = race;
    }

    // The slot whose box the round marked (0: none), with the marks spent as a box drop would.
    int TakeMark() {
        // Reads and clears in one go. A result of -1 means that a drop was announced without
        // naming slot 1 or 2, which no test accepts, and slot 1 wins if both flags are set.
        int slot = 0;
        if (cross->timeToDropCrossSelling)
            slot = cross->firstCrossSelling ? 1 : cross->secondCrossSelling ? 2 : -1;
        cross->timeToDropCrossSelling = cross->firstCrossSelling = cross->secondCrossSelling = false;
        return slot;
    }
};

TEST_F(CrossSellingTest, ASlotIsDueFromItsLevelIndexUntilItsRewardIsGiven) {
    Start(7);
    struct Case {
        int level;
        bool firstRewarded, first, second, third;
    };
    // Slot 1 is due from index 8, slots 2 and 3 from index 9. The last row shows that a stored
    // reward silences its own slot only.
    const Case cases[] = {
        {7, false, false, false, false},
        {8, false, true, false, false},
        {9, false, true, true, true},
        {9, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelManager::ins->currentLevel.index = c.level;
        SetInt(ENUM_prefsKeys::FirstCrossReward, c.firstRewarded ? 1 : 0);
        EXPECT_EQ(cross->timeToFirstCrossSelling(), c.first);
        EXPECT_EQ(cross->timeToSecondCrossSelling(), c.second);
        EXPECT_EQ(cross->timeToThirdCrossSelling(), c.third);
    }
}

TEST_F(CrossSellingTest, TheFirstMarkComesAfterSixtySecondsThenEveryFiveMinutes) {
    Start(8);
    // The checks fall at 59.5, 60.5, 359.5 and 361 seconds after start-up, which brackets the
    // marks at 60 and 360. At level 8 only slot 1 is due, so it is marked twice running.
    world.Advance(kStartUp + 59.5);
    EXPECT_EQ(TakeMark(), 0);
    world.Advance(1);
    EXPECT_EQ(TakeMark(), 1);
    world.Advance(299);
    EXPECT_EQ(TakeMark(), 0);
    world.Advance(1.5);
    EXPECT_EQ(TakeMark(), 1);
}

TEST_F(CrossSellingTest, BothDueTakeTurnsSlotOneFirstAndAfterLevelNineSlotTwoFirst) {
    Start(9);
    // Rounds fall at 60, 360 and 660 seconds, and each check comes half a second later.
    world.Advance(kStartUp + 60.5);
    EXPECT_EQ(TakeMark(), 1);
    world.Advance(300);
    EXPECT_EQ(TakeMark(), 2);
    world.Advance(300);
    EXPECT_EQ(TakeMark(), 1);
}

TEST_F(CrossSellingTest, ReachingLevelNineRestartsTheScheduleWithSlotTwoFirst) {
    Start(8);
    world.Advance(kStartUp + 30);
    LevelManager::ins->currentLevel.index = 9;
    cross->StartAfterLevelUp(false);
    // The first schedule would now stand at 61 seconds and have marked slot 1, while the new one
    // is only at 31. Thirty seconds later the new one passes its own 60 and marks slot 2.
    world.Advance(31);
    EXPECT_EQ(TakeMark(), 0) << "the earlier schedule was stopped";
    world.Advance(30);
    EXPECT_EQ(TakeMark(), 2);
    world.Advance(300);
    EXPECT_EQ(TakeMark(), 1);
    // Only the two rounds of the new schedule count, as the old one was stopped at 30 seconds,
    // before its first round.
    EXPECT_EQ(cross->DumpState()["scheduleRounds"], 2);
}

TEST_F(CrossSellingTest, OnceEverySlotIsRewardedTheRoundsMarkNothing) {
    Start(9);
    SetInt(ENUM_prefsKeys::FirstCrossReward, 1);
    SetInt(ENUM_prefsKeys::SecondCrossReward, 1);
    // 360.5 seconds cover two rounds. Both are counted although nothing is marked, so the schedule
    // itself keeps running. Slot 3 has no stored reward here, and it still causes no mark.
    world.Advance(kStartUp + 60.5 + 300);
    EXPECT_EQ(cross->DumpState()["scheduleRounds"], 2);
    EXPECT_EQ(TakeMark(), 0);
}

TEST_F(CrossSellingTest, BelowLevelEightTheScheduleEndsUntilTheLevelManagerStartsIt) {
    Start(7);
    // Long enough for two rounds, yet none is counted. After the restart the first mark needs 60
    // seconds with no start-up delay before it.
    world.Advance(kStartUp + 400);
    EXPECT_EQ(cross->DumpState()["scheduleRounds"], 0);
    LevelManager::ins->currentLevel.index = 8;
    cross->StartAfterLevelUp(true);
    world.Advance(60.5);
    EXPECT_EQ(TakeMark(), 1);
}

TEST_F(CrossSellingTest, AnInstallIsRewardedOnTheNextReturnOnceAndNotInTheEventRace) {
    Start(9);
    world.Advance(kStartUp + 1);
    cross->InstallFirstCross();
    cross->InstallThirdCross();
    const auto* links = dynamic_cast<const platform::LocalLinks*>(&platform::Links::Current());
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->Opened(), (std::vector<std::string>{"market://details?id=com.hangar.daskell",
                                                         "market://details?id=com.hangar.brantel"}));
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::FirstCrossClicked), 0), 1);

    // The return during the event race must leave the clicks in place, because the next return in
    // the central race still has to offer both rewards.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    world.runtime().Pause();
    world.runtime().Resume(10);
    EXPECT_FALSE(page->IsPending("cross1")) << "not in the event race";

    GameManager::enumRaceType = ENUM_raceType::central;
    world.runtime().Pause();
    world.runtime().Resume(10);
    EXPECT_TRUE(page->IsPending("cross1"));
    EXPECT_TRUE(page->IsPending("cross3"));
    EXPECT_FALSE(page->IsPending("cross2")) << "slot 2 was never clicked";
    EXPECT_NE(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::FirstCrossReward), 0), 1)
        << "stored when claimed, not when offered";
    // Checking again while the offer is open must not turn it into a given reward; only the claim
    // below does that.
    cross->CheckForReward();
    EXPECT_EQ(cross->DumpState()["slots"][0]["rewarded"], false);

    EXPECT_TRUE(CrossSellingManager::ClaimReward(1));
    EXPECT_FALSE(CrossSellingManager::ClaimReward(1)) << "a second claim pays nothing";
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::FirstCrossReward), 0), 1);
}

}  // namespace
