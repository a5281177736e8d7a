/*
 * Checks which row of the parking-lot table a player gets and which slots it holds. The choice
 * depends on the level asked for, on membership and on the race type; the last two are shared
 * state that has to be set before the lookup. The last test goes through PlayfieldLevel instead,
 * which holds the current level index to the range of the level table.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Resources.h"
#include "foundations/JsonHelper.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/PlayfieldLevel.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "store/MemberShipManager.h"
#include "support/TestWorld.h"

namespace {

std::vector<STRUCT_parkingLot> ShippedLots() {
    return JsonHelper::getJsonArray<STRUCT_parkingLot>(
        *engine::Resources::LoadText("Jsons/REPO_parkingLots"));
}

// One slot per row is enough here, as the test using these rows compares just the level of the
// chosen one.
std::vector<STRUCT_parkingLot> LotsUpTo(int last) {
    std::vector<STRUCT_parkingLot> rows;
    for (int level = 1; level <= last; ++level) rows.push_back({level, {{1, 0, 0}}, {}});
    return rows;
}

class ParkingLotRepositoryTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    ParkingLotRepository* lots = nullptr;
    MemberShipManager* membership = nullptr;

    void SetUp() override {
        lots = world.Object("Lots")->AddComponent<ParkingLotRepository>();
        lots->parkingLot = ShippedLots();
        membership = world.Object("Membership")->AddComponent<MemberShipManager>();
    }
};

TEST_F(ParkingLotRepositoryTest, ChoosesTheRowForMembersAndNonMembers) {
    ASSERT_EQ(lots->parkingLot.size(), 10u);
    struct Case {
        int level;
        bool member;
        ENUM_raceType race;
        int row;
    };
    // Non-members stop at row 8 of 10. Members follow their level up to 5; from 6 on they get two
    // rows more, so 6 gives 8 and 8 gives 10, where it ends. In a thunder race a level-3 member
    // gets row 10, while a non-member keeps row 3. Levels below 1 give row 1.
    const Case cases[] = {
        {1, false, ENUM_raceType::central, 1},  {5, false, ENUM_raceType::central, 5},
        {8, false, ENUM_raceType::central, 8},  {12, false, ENUM_raceType::central, 8},
        {5, true, ENUM_raceType::central, 5},   {6, true, ENUM_raceType::central, 8},
        {7, true, ENUM_raceType::central, 9},   {8, true, ENUM_raceType::central, 10},
        {30, true, ENUM_raceType::central, 10}, {3, true, ENUM_raceType::thunder, 10},
        {3, false, ENUM_raceType::thunder, 3},  {0, false, ENUM_raceType::central, 1},
        {-4, true, ENUM_raceType::central, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.member ? " member" : "") << " race "
                                        << static_cast<int>(c.race));
        membership->isMember = c.member;
        GameManager::enumRaceType = c.race;
        EXPECT_EQ(lots->GetParkingLotByLevel(c.level).level, c.row);
    }
}

TEST_F(ParkingLotRepositoryTest, PastTheLastRowNonMembersGetTheThirdFromTheEnd) {
    // With five rows the limits move along: 5 - 2 = 3 for non-members and 5 for members, so they
    // depend on the table's length.
    lots->parkingLot = LotsUpTo(5);
    membership->isMember = false;
    EXPECT_EQ(lots->GetParkingLotByLevel(7).level, 3);
    membership->isMember = true;
    EXPECT_EQ(lots->GetParkingLotByLevel(7).level, 5);
}

TEST_F(ParkingLotRepositoryTest, TemplateSlotOfTheCurrentLevel) {
    // GetParkingSlotByIndex takes no level, so the current one has to be set here first.
    world.Object("LevelManager")->AddComponent<LevelManager>()->currentLevel.index = 1;
    const STRUCT_parkingLot::Slot slot = lots->GetParkingSlotByIndex(4);
    EXPECT_EQ(slot.index, 4);
    EXPECT_FLOAT_EQ(slot.x, 0.65f);
    try {
        lots->GetParkingSlotByIndex(5);
        FAIL() << "level 1 has no slot 5";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "CUSTOM ERROR! slot index is not in parking lots!");
    }
}

// A level index outside the level table picks the nearest level's lot and counts, so an unloaded
// or broken level never leaves the board without slots.
TEST_F(ParkingLotRepositoryTest, LevelOutsideTheTableIsHeldToItsRange) {
    auto* table = world.Object("Levels")->AddComponent<LevelRepository>();
    auto* levels = world.Object("LevelManager")->AddComponent<LevelManager>();
    // Read from the table, so the cases do not depend on how many levels it has.
    const int last = static_cast<int>(table->levels.size());
    struct Case {
        int index;
        int heldTo;
    };
    for (const Case& c : {Case{0, 1}, Case{-7, 1}, Case{1, 1}, Case{last, last}, Case{last + 40, last}}) {
        SCOPED_TRACE(c.index);
        // Cleared so that just the index is set; slot and sign counts that match the table must
        // then have been looked up by the held index.
        levels->currentLevel = STRUCT_level{};
        levels->currentLevel.index = c.index;
        const STRUCT_level held = PlayfieldLevel::Current();
        EXPECT_EQ(held.index, c.heldTo);
        EXPECT_EQ(held.parking_slots, table->GetLevelByIndex(c.heldTo).parking_slots);
        EXPECT_EQ(held.signs, table->GetLevelByIndex(c.heldTo).signs);
        EXPECT_GT(PlayfieldLevel::UsableSlots(), 0);
    }
}

}  // namespace
