/*
 * Exercises MiniSave's static calls and then reads the raw stored text to see what they left
 * behind. Reward and free-entry counts live in comma-separated lists, so the reward list is
 * fetched through the prefs and cut apart by small helpers. The fixture puts a prefs component
 * into its own test world before a test body runs. Pack ownership and the developer values are
 * checked last, the latter in a separate store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniSave.h"
#include "support/TestWorld.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;

std::string Rewards() {
    return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MiniGameRewards), "<absent>");
}

// The index counts from 0 and must be below the number of entries: past the last comma, find gives
// npos and adding 1 wraps the start to 0. In "0,1,1", index 1 starts at 2 and ends at the comma at
// 3. For the last entry the length is huge and substr cuts it at the end.
std::string Entry(const std::string& list, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) start = list.find(',', start) + 1;
    return list.substr(start, list.find(',', start) - start);
}

// Counts commas plus one, so text without a comma counts as one entry.
size_t Entries(const std::string& list) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1;
}

class MiniSaveTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // The initialiser uses world, so world must stay declared above this member.
    UplayerPrefs* prefs = world.Object("Prefs")->AddComponent<UplayerPrefs>();
};

TEST_F(MiniSaveTest, AFreshRewardListIsStoredOnFirstUseAndAClaimSpendsItsLevel) {
    EXPECT_EQ(Rewards(), "<absent>");
    EXPECT_TRUE(MiniSave::CanClaimReward(0));
    // Asking alone wrote the list: it was absent before the question and holds the defaults after
    // it.
    EXPECT_EQ(Rewards(), MiniSave::DefaultRewards());
    EXPECT_EQ(Entries(Rewards()), 48u);
    MiniSave::ClaimLevelReward(0);
    EXPECT_EQ(Entry(Rewards(), 0), "0");
    EXPECT_FALSE(MiniSave::CanClaimReward(0));
    EXPECT_TRUE(MiniSave::CanClaimReward(1)) << "only the claimed level is spent";
}

TEST_F(MiniSaveTest, AFreeEntryCountsDownFromTheFirstLevelsAllowanceAndEntryIsAlwaysAllowed) {
    EXPECT_TRUE(MiniSave::HasFreeLevelEntry(0));
    EXPECT_EQ(MiniSave::FreeLevelEntry(), MiniSave::DefaultFreeEntries());
    MiniSave::UseLevelEntry(0);
    EXPECT_EQ(Entry(MiniSave::FreeLevelEntry(), 0), "9998");
    // Two uses take level 3 to -1, yet it still counts as having an entry, so a count at or below
    // zero bars nobody.
    MiniSave::UseLevelEntry(3);
    MiniSave::UseLevelEntry(3);
    EXPECT_EQ(Entry(MiniSave::FreeLevelEntry(), 3), "-1");
    EXPECT_TRUE(MiniSave::HasFreeLevelEntry(3));
}

// Lists from an older save or a cloud copy: what they hold is kept, what they lack is added.
TEST_F(MiniSaveTest, StoredListsAreMadeWholeWithoutLosingTheirCounts) {
    struct Case {
        const char* what;
        std::string stored;
        int level;
        bool claimable;
        std::string firstEntries;
    };
    // Stored entries must survive as the start of the repaired list, and missing ones are filled
    // with 1. So "-3" becomes "-3,1" and so on, and level 20 of a ten-entry list can be claimed.
    const std::vector<Case> cases = {
        {"ten entries asked for 20", "0,0,0,1,1,1,1,1,1,1", 20, true, "0,0,0,1"},
        {"ten entries asked for a claimed one", "0,0,0,1,1,1,1,1,1,1", 1, false, "0,0,0,1"},
        {"a word among the counts", "1,x,1", 1, false, "1,x,1"},
        {"a negative count", "-3", 0, false, "-3,1"},
        {"index 48", MiniSave::DefaultRewards(), 48, false, "1,1"},
        {"a negative index", MiniSave::DefaultRewards(), -1, false, "1,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniSave::MiniRewards(c.stored);
        EXPECT_EQ(MiniSave::CanClaimReward(c.level), c.claimable);
        EXPECT_EQ(Entries(Rewards()), 48u);
        EXPECT_EQ(Rewards().substr(0, c.firstEntries.size()), c.firstEntries);
    }
    MiniSave::MiniRewards("1,1");
    MiniSave::ClaimLevelReward(5);
    EXPECT_EQ(Entry(Rewards(), 5), "0") << "a claim past the stored end pads the list first";
    EXPECT_EQ(Entry(Rewards(), 0), "1");
    // Valid levels are 0 to 47, so 48 is the first one outside.
    MiniSave::ClaimLevelReward(48);
    EXPECT_EQ(Entries(Rewards()), 48u) << "a claim outside the lists changes nothing";
}

TEST_F(MiniSaveTest, OnlyAStoredOneCountsAsThePackBought) {
    // The values 2 and -1 show that the check is for exactly 1, not for nonzero.
    for (const auto& [stored, owned] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
        MiniSave::MiniGamePackPurchased(stored);
        EXPECT_EQ(MiniSave::PackOwned(), owned) << stored;
    }
}

TEST_F(MiniSaveTest, DeveloperValuesLiveInThePlainStoreApartFromTheGameState) {
    EXPECT_EQ(MiniSave::GameDuration(), 60);
    MiniSave::GameDuration(45);
    MiniSave::Level4Chance(9);
    EXPECT_EQ(engine::Preferences::GetString("DevMiniGame_Time"), "45");
    EXPECT_EQ(engine::Preferences::GetString("DevMiniGame_Level4Chance"), "9");
    EXPECT_EQ(MiniSave::GameDuration(), 45);
    EXPECT_FALSE(UplayerPrefs::HasKey("DevMiniGame_Time")) << "not an enciphered entry";
}

}  // namespace
