#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/storage/PrefsDatabase.h"

// A purchase, a merge and a level-up reach the store whole or not at all. Each session is played
// from the same saved start once per commit of the store, killed right after that commit (the
// store's crash-test switch), and the store it leaves is decoded: it must be a state the game was
// in, never half of a change.
namespace {

namespace fs = std::filesystem;
using scenario::ReturningPlayer;
using scenario::ScenarioRun;

// What the changes under test touch, as the store holds it.
struct SavedState {
    nlohmann::json board;
    std::string coins, diamonds, level, xp, bought;

    std::string Describe() const {
        return "board " + board.dump() + ", coins " + coins + ", diamonds " + diamonds + ", level " + level +
               ", xp " + xp + ", bought " + bought;
    }
};

SavedState Decode(const ScenarioRun& run) {
    return {nlohmann::json::parse(run.Saved(ENUM_prefsKeys::CarsInTheParkingLot), nullptr, false),
            run.Saved(ENUM_prefsKeys::coinQuantity),
            run.Saved(ENUM_prefsKeys::DiamondQuantity),
            run.Saved(ENUM_prefsKeys::currentLevelIndex),
            run.Saved(ENUM_prefsKeys::lastXpBar),
            run.Saved(ENUM_prefsKeys::carBeingBaughtQuantity)};
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// Sets the store's kill switch for the runs it launches.
struct KillAfterCommit {
    explicit KillAfterCommit(int commit) {
        setenv(engine::PrefsDatabase::kKillAfterCommitVariable, std::to_string(commit).c_str(), 1);
    }
    ~KillAfterCommit() { unsetenv(engine::PrefsDatabase::kKillAfterCommitVariable); }
};

class AtomicSaveTest : public testing::Test {
  protected:
    // Plays the session once whole, then killed after commit 1, 2, ... until a run gets through
    // all of its commits; every killed run starts again from the seeded store. `valid` sees the
    // state each killed run left; `start` and `end` hold the seeded and the whole run's states.
    void Sweep(const ReturningPlayer& player, const std::string& script, double seconds,
               const std::function<bool(const SavedState&)>& valid) {
        run.Seed(player);
        const fs::path seed = run.folder() / "seed";
        CopyFolder(run.dataDir(), seed);
        start = Decode(run);
        const test::ProcessResult whole = run.Play(seconds, script);
        EXPECT_EQ(whole.exitCode, 0) << whole.err;
        end = Decode(run);

        for (int commit = 1;; ++commit) {
            SCOPED_TRACE("killed after commit " + std::to_string(commit));
            CopyFolder(seed, run.dataDir());
            int status;
            {
                KillAfterCommit kill(commit);
                status = run.Play(seconds, script).exitCode;
            }
            if (status == 0) {
                RecordProperty("commits", commit - 1);
                break;
            }
            EXPECT_EQ(status, 137);
            EXPECT_EQ(run.IntegrityCheck(), "ok");
            const SavedState saved = Decode(run);
            EXPECT_TRUE(valid(saved))
                << saved.Describe() << "\nstart " << start.Describe() << "\nend " << end.Describe();
            ++killedRuns;
            if (commit > 400) {
                ADD_FAILURE() << "the session never got through its commits";
                break;
            }
        }
    }

    ScenarioRun run;
    SavedState start, end;
    int killedRuns = 0;
};

bool Same(const SavedState& a, const SavedState& b) {
    return a.Describe() == b.Describe();
}

TEST_F(AtomicSaveTest, APurchaseIsSavedPaidWithItsVehicleOrNotAtAll) {
    // One quick buy: a level-1 vehicle for its price; nothing else on the board earns.
    Sweep({.levelIndex = 1, .lastFreeCar = 3, .coins = "100000", .cars = R"({"1":3,"2":3})"},
          "7 tap Canvas/CurrentCarButton\n", 9,
          [this](const SavedState& s) { return Same(s, start) || Same(s, end); });
    ASSERT_NE(end.board, start.board) << "the purchase was not made";
    ASSERT_NE(end.coins, start.coins);
    EXPECT_GT(killedRuns, 0);
}

TEST_F(AtomicSaveTest, AMergeIsSavedWithItsExperienceOrNotAtAll) {
    Sweep({.levelIndex = 1, .lastFreeCar = 3, .cars = R"({"1":2,"2":2})"},
          "7 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n", 9,
          [this](const SavedState& s) { return Same(s, start) || Same(s, end); });
    ASSERT_NE(end.board, start.board) << "the merge was not made";
    ASSERT_NE(end.xp, start.xp);
    EXPECT_GT(killedRuns, 0);
}

// The level-up page pays on its close, so between the level-up and the close the game holds the
// new level, the merged board and the rewards still to come; that state may be stored. The merge
// (the board) comes before its experience, and the page's diamonds before its coins.
TEST_F(AtomicSaveTest, ALevelUpIsSavedWithItsMergeAndItsRewards) {
    Sweep({.levelIndex = 29,
           .xp = "3568",
           .lastFreeCar = 3,
           .coins = "100000",
           .diamonds = "0",
           .cars = R"({"1":3,"2":3})"},
          scenario::ScriptText("level_up_pages.txt"), 16, [this](const SavedState& s) {
              if (Same(s, start) || Same(s, end)) return true;
              if (s.board != end.board || s.bought != start.bought) return false;
              const bool merged = s.level == start.level && s.xp == start.xp &&
                                  s.diamonds == start.diamonds && s.coins == start.coins;
              const bool newLevel = s.level == end.level && s.xp == end.xp;
              const bool pageUp = newLevel && s.diamonds == start.diamonds && s.coins == start.coins;
              const bool diamondsPaid = newLevel && s.diamonds == end.diamonds && s.coins == start.coins;
              return merged || pageUp || diamondsPaid;
          });
    ASSERT_EQ(end.level, "30") << end.Describe();
    ASSERT_EQ(end.board, nlohmann::json::parse(R"({"2":4})"));
    ASSERT_EQ(end.diamonds, "10");
    EXPECT_GT(killedRuns, 0);
}

}  // namespace
