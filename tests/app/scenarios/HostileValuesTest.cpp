/*
 * Starts the game on a saved store that holds a broken value and checks that it still starts,
 * plays and saves a sound value. Each entry of kCases is one parameter of the single test at the
 * end, which seeds a sound returning player, writes the entry's values over it, plays, and then
 * hands the finished run to the entry's check. Checks read two sources: the text left in the store
 * and the state dumped by the run, so both exist only after the play. The builders at the top make
 * the deep and the long JSON texts, and the shared board of two level-1 vehicles ties the seed,
 * the merge script and several expected results together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "foundations/ENUM_eventPrefsKeys.h"

namespace {

using Saved = std::function<std::string(const scenario::ScenarioRun&)>;

// One hostile value (or a few) written over a returning player's store, and what the game must
// make of it: it starts, plays a minute headless, saves on quit, logs the one line (`logged`,
// none when the value is in range) and the check sees the value gone or clamped.
struct HostileCase {
    const char* name;
    // Pairs of store key and raw saved text. It is a function so that the texts, some of them
    // megabytes long, are built when their own test runs and not while the static table is
    // initialised.
    std::function<std::vector<std::pair<std::string, std::string>>()> values;
    // Searched for as a substring of the process's error output, so an entry may give just the
    // fixed part of a line and leave out a varying figure. It must occur exactly once; null skips
    // the log check and nothing else.
    const char* logged;
    // Called last, once the exit code, the log and the scene have been checked. The run gives
    // access to the saved texts, `state` to what the game held in memory.
    std::function<void(const scenario::ScenarioRun&, const nlohmann::json& state)> check;
    const char* script = "";
};

// Nested('[', ']', 3) gives [[[1]]]. The depth must not be negative, because the cast to size_t
// would turn it into an enormous length.
std::string Nested(char open, char close, int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), open) + inner +
           std::string(static_cast<size_t>(depth), close);
}

// NestedObjects(2) gives {"a":{"a":1}}. Nested can't build this, since each object level needs a
// key before its value and not just an opening bracket.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

// {"1":1,"2":1,...}: `members` slots, each holding a level-1 vehicle.
std::string SlotMap(int members) {
    std::string text = "{";
    // The comma goes before each slot but the first, so SlotMap(2) gives {"1":1,"2":1}, the same
    // text as kBoard.
    for (int slot = 1; slot <= members; ++slot)
        text += (slot > 1 ? ",\"" : "\"") + std::to_string(slot) + "\":1";
    return text + "}";
}

std::string BoxQueue(int boxes) {
    std::string text = "[";
    for (int i = 0; i < boxes; ++i) text += std::string(i ? "," : "") + R"({"boxMode":1,"carIndex":1})";
    return text + "]";
}

// Counts matches that don't overlap: the search resumes behind the last match. `part` must not be
// empty, because an empty match would never move the search forward.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Parsing with exceptions turned off returns a discarded value for text that isn't JSON. That
// value is neither an object nor an array, so the type checks in the cases fail with a message
// instead of an exception ending the test.
nlohmann::json SavedJson(const scenario::ScenarioRun& run, ENUM_prefsKeys key) {
    return nlohmann::json::parse(run.Saved(key), nullptr, false);
}

// The board that every case starts from unless it writes its own. Slots 1 and 2 must hold vehicles
// of the same level, because kMerge drags one onto the other.
constexpr const char* kBoard = R"({"1":1,"2":1})";

// A saved board as the game writes it: at most the four slots of the level-1 lot, each with a
// vehicle level. Random boxes land level-1 vehicles on free slots during the minute.
void ExpectSoundBoard(const scenario::ScenarioRun& run) {
    const nlohmann::json board = SavedJson(run, ENUM_prefsKeys::CarsInTheParkingLot);
    // A fatal failure leaves only this helper, not the check that called it. An empty board
    // passes, so cases that expect certain vehicles must test for them separately.
    ASSERT_TRUE(board.is_object()) << board;
    EXPECT_LE(board.size(), 4u) << board;
    for (const auto& [slot, level] : board.items()) {
        // The length matters because the comparison is by text: "10" sorts between "1" and "4" and
        // would otherwise pass as a slot.
        EXPECT_TRUE(slot >= "1" && slot <= "4" && slot.size() == 1) << board;
        // The type is tested first, as get<int>() throws on a value that is not a number.
        EXPECT_TRUE(level.is_number_integer() && level.get<int>() >= 1) << board;
    }
}

// contains() has to come first: reading a missing key from a const JSON object is undefined. It
// also returns false when the board is not an object at all.
bool Holds(const nlohmann::json& board, const std::string& slot, int level) {
    return board.contains(slot) && board[slot] == level;
}
// A merge of the two level-1 vehicles once the main scene takes input.
constexpr const char* kMerge = "7 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n";
constexpr double kLevelOneXp = 40;
constexpr const char* kIntMax = "2147483647";
// The day number (from 2010-01-01) of the scenarios' start date, 2026-03-01.
constexpr const char* kStartDay = "5903";

const HostileCase kCases[] = {
    // ---- depth
    {"ParkedVehiclesNestedFiftyThousandDeep",
     [] {
         // The text is valid JSON and its outermost level is a proper slot map, so the nesting
         // inside slot 1 is the only thing wrong with it.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::CarsInTheParkingLot),
                                      "{\"1\":" + Nested('[', ']', 50000) + "}"}};
     },
     "slot map of parked vehicles nests deeper than 16 levels; taken as absent",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) { ExpectSoundBoard(run); }},
    {"RacingSlotsNestedFiftyThousandDeep",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex),
                                      "{\"1\":" + NestedObjects(50000) + "}"}};
     },
     "slot map of racing slots nests deeper than 16 levels; taken as absent",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), "{}");
         ExpectSoundBoard(run);
         const nlohmann::json board = SavedJson(run, ENUM_prefsKeys::CarsInTheParkingLot);
         EXPECT_TRUE(Holds(board, "1", 1) && Holds(board, "2", 1)) << "the other map is kept: " << board;
     }},
    {"PurchaseCountsNestedDeep",
     [] {
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::carBeingBaughtQuantity), Nested('[', ']', 100000)}};
     },
     "purchase counts under carBeingBaughtQuantity nests deeper than 16 levels",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json counts = SavedJson(run, ENUM_prefsKeys::carBeingBaughtQuantity);
         // Must be fatal, since indexing a value that is not an array throws.
         ASSERT_TRUE(counts.is_array());
         EXPECT_EQ(counts[0], 0);
     }},
    {"BoxQueueNestedDeep",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::BonusBoxInQueue), Nested('[', ']', 50000)}};
     },
     "Box queue: the saved queue nests deeper than 16 levels",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_TRUE(SavedJson(run, ENUM_prefsKeys::BonusBoxInQueue).is_array());
     }},
    {"VehicleCountsNestedDeep",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::carCount), Nested('[', ']', 50000)}};
     },
     "Saved vehicle counts nests deeper than 16 levels",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json counts = SavedJson(run, ENUM_prefsKeys::carCount);
         ASSERT_TRUE(counts.is_array());
         EXPECT_EQ(counts[0], 0);
     }},

    // ---- size
    {"ParkedVehiclesOfAHundredThousandSlots",
     [] {
         // This text is 988896 bytes long, below the 4194304 named in the next case, so here the
         // limit on slots takes effect: 100000 - 6 = 99994 are cut.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::CarsInTheParkingLot), SlotMap(100000)}};
     },
     "parked vehicles: 99994 slots beyond the 6 the lot can hold are cut",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         ExpectSoundBoard(run);
         // Six slots survive the cut but the level-1 lot has four. Together with ExpectSoundBoard,
         // a size of 4 means exactly the slots 1 to 4.
         EXPECT_EQ(SavedJson(run, ENUM_prefsKeys::CarsInTheParkingLot).size(), 4u) << "the first four slots";
     }},
    {"ParkedVehiclesOfAMillionSlots",
     [] {
         // A million slots make 10888897 bytes, so the limit on length applies before any slots
         // are counted. The expected line starts at "bytes" and leaves that figure out.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::CarsInTheParkingLot), SlotMap(1000000)}};
     },
     "bytes, more than 4194304; taken as absent",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) { ExpectSoundBoard(run); }},
    {"RacingSlotsOfAHundredThousandSlots",
     [] {
         std::string racing = "{";
         for (int slot = 1; slot <= 100000; ++slot)
             racing += (slot > 1 ? ",\"" : "\"") + std::to_string(slot) + "\":true";
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), racing + "}"}};
     },
     "racing slots: 99994 slots beyond the 6 the lot can hold are cut",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json racing = SavedJson(run, ENUM_prefsKeys::UndraggableCarsInParkingLotIndex);
         ASSERT_TRUE(racing.is_object());
         // Six racing marks survive the cut, but the seeded board has vehicles on slots 1 and 2
         // only, which gives the bound of 2.
         EXPECT_LE(racing.size(), 2u) << "only vehicles on the board race";
     }},
    {"BoxQueueOfFiftyThousand",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::BonusBoxInQueue), BoxQueue(50000)}};
     },
     "Box queue: 49000 saved boxes past the 1000 a queue holds are cut",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json queue = SavedJson(run, ENUM_prefsKeys::BonusBoxInQueue);
         ASSERT_TRUE(queue.is_array());
         EXPECT_LE(queue.size(), 1000u);
         // The cut leaves 1000 boxes. The lower bound allows for ten fewer by the end of the
         // minute, yet still fails if the whole queue was thrown away.
         EXPECT_GE(queue.size(), 990u);
     }},

    // ---- range
    {"ExperienceAtIntMaxPassesOneLevelAtTheMerge",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::lastXpBar), std::string(kIntMax)}};
     },
     "Saved experience under lastXpBar 2147483647 is out of range; clamped to 40",
     [](const scenario::ScenarioRun&, const nlohmann::json& state) {
         // The clamp leaves 40, a full bar for level 1. The merge adds 5, making 45; passing the
         // level takes 40 and leaves 5 at level 2. An unclamped value would not end on these
         // numbers.
         EXPECT_EQ(state["LevelManager"]["currentLevel"], 2);
         EXPECT_DOUBLE_EQ(state["LevelManager"]["currentXp"].get<double>(), 5)
             << "the merge's 5 carried over";
     },
     kMerge},
    {"ExperienceNearTheLargestDouble",
     [] {
         // Still a finite double, so it gets past a test for finite numbers and has to be caught
         // by the range.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::lastXpBar), std::string("1e308")}};
     },
     "Saved experience under lastXpBar 1E+308 is out of range; clamped to 40",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::lastXpBar), "40");
         // No merge is scripted here, and the full bar of 40 alone doesn't raise the level.
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "1");
     }},
    {"LevelIndexAtIntMax",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::currentLevelIndex), std::string(kIntMax)}};
     },
     "Saved value under currentLevelIndex 2147483647 is out of range; clamped to 100000",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "100000");
     }},
    {"LevelIndexBeyondTheIntRange",
     [] {
         // Too large for 32 bits. Narrowed before the range check it would become 1215752191, and
         // the logged line would show that number instead of the saved one.
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::currentLevelIndex), std::string("99999999999")}};
     },
     "Saved value under currentLevelIndex 99999999999 is out of range; clamped to 100000",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "100000");
     }},
    {"PurchaseCountBelowTheIntRange",
     [] {
         // One below the smallest int, so narrowing it first would wrap to 2147483647 and clamp to
         // the wrong end, 10500 instead of 0. The 2 beside it shows that only the bad element
         // changes.
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::carBeingBaughtQuantity), std::string("[-2147483649,2]")}};
     },
     "purchase counts under carBeingBaughtQuantity hold counts outside 0..10500; clamped",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json counts = SavedJson(run, ENUM_prefsKeys::carBeingBaughtQuantity);
         ASSERT_TRUE(counts.is_array());
         // Both elements are read below, and indexing a const array past its end is not checked.
         ASSERT_GE(counts.size(), 2u);
         EXPECT_EQ(counts[0], 0);
         EXPECT_EQ(counts[1], 2);
     }},
    {"PurchaseCountAboveItsRange",
     [] {
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::carBeingBaughtQuantity), std::string("[2147483647]")}};
     },
     "hold counts outside 0..10500; clamped",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(SavedJson(run, ENUM_prefsKeys::carBeingBaughtQuantity)[0], 10500);
     }},
    {"MergeCountersAtIntMaxSaturate",
     [] {
         // Seeded on the quest day of the run, so that no daily reset restarts the merge counter.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::Brantel), std::string(kIntMax)},
                            std::pair{ToString(ENUM_prefsKeys::TotalMergesAllTime), std::string(kIntMax)},
                            std::pair{ToString(ENUM_prefsKeys::LastDailyVisit), std::string(kStartDay)}};
     },
     nullptr,
     [](const scenario::ScenarioRun& run, const nlohmann::json& state) {
         // Proves that the merge took place. Without one the counters would keep their seeded
         // values anyway, and the two checks below would say nothing about adding 1 to the largest
         // int.
         EXPECT_EQ(state["LevelManager"]["currentXp"].get<double>(), 5) << "the merge happened";
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::Brantel), kIntMax);
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::TotalMergesAllTime), kIntMax);
     },
     kMerge},
    {"VehicleCountsOutOfRange",
     [] {
         // One count beyond each end of the range. Narrowed to 32 bits, 3000000000 would become
         // -1294967296 and end up as 0 instead of the largest int.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::carCount), std::string("[-5,3000000000]")}};
     },
     "Saved vehicle counts hold counts out of range; clamped to 0..int max",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         const nlohmann::json counts = SavedJson(run, ENUM_prefsKeys::carCount);
         ASSERT_TRUE(counts.is_array());
         EXPECT_EQ(counts[0], 0);
         EXPECT_EQ(counts[1], 2147483647);
     }},
    {"CoinsBeyondTheLargestDouble",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::coinQuantity), std::string("1e400")}};
     },
     "Saved value under coinQuantity is not a number (\"1e400\"); using its default",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         // The default of 20000 differs from the 100000 coins the test seeds, so this can't pass
         // on the seeded amount.
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::coinQuantity), "20000") << "a first start's coins";
     }},
    {"CoinsBelowZero",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::coinQuantity), std::string("-5000")}};
     },
     "Saved amount under coinQuantity (-5000) is below 0; read as 0",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         // A negative amount is still a number, so it becomes 0 and not the default of 20000 that
         // unreadable text gets.
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::coinQuantity), "0");
     }},
    {"DiamondsBelowZero",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::DiamondQuantity), std::string("-3")}};
     },
     "Saved amount under DiamondQuantity (-3) is below 0; read as 0",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity), "0");
     }},
    {"WatchedAdsBelowZero",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::WatchAds), std::string("-7")}};
     },
     "Saved value under WatchAds -7 is out of range; clamped to 0",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::WatchAds), "0");
     }},
    {"TopVehicleLevelAtIntMax",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::LastFreeCar), std::string(kIntMax)}};
     },
     "Saved vehicle level 2147483647 is outside the catalogue",
     [](const scenario::ScenarioRun& run, const nlohmann::json& state) {
         // Compared with the catalogue length from the dump, so the case holds when vehicles are
         // added or removed.
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::LastFreeCar),
                   std::to_string(state["CarRepository"]["carsLength"].get<int>()));
     }},

    {"SpeedBoosterTimeOfSixtyEightYears",
     [] {
         // The save time is 2026-03-01 10:00:00 UTC in Unix seconds, on the scenarios' start date,
         // so the booster is not seeded as one that ran out long ago.
         return std::vector{
             std::pair{ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e), std::string(kIntMax)},
             std::pair{ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e), std::string("1772359200")}};
     },
     "Saved speed booster time under SpeedBoosterRemainingTime_e 2147483647 is out of range; clamped to "
     "158112000",
     [](const scenario::ScenarioRun& run, const nlohmann::json& state) {
         EXPECT_TRUE(state["SpeedBoosterManager"]["isTimerRunning"].get<bool>());
         const std::string saved = run.Saved(ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e));
         // The booster counts down while the game plays. The margin of 120 seconds is twice the
         // minute played, so the saved time must lie above 158111880 and at most at the clamp.
         EXPECT_GT(std::stoll(saved), 158112000 - 120);
         EXPECT_LE(std::stoll(saved), 158112000);
     }},

    // ---- type
    {"ParkedVehiclesAsAList",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::CarsInTheParkingLot), std::string("[1,2]")}};
     },
     "slot map of parked vehicles is not a JSON object; taken as absent",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) { ExpectSoundBoard(run); }},
    {"ParkedVehiclesOfWrongMembers",
     [] {
         // Three members fail for different reasons: "x" is no slot number, "2" holds a list, and
         // 1e300 is far beyond any int level. Only slot 1 is usable.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::CarsInTheParkingLot),
                                      std::string(R"({"1":1,"x":1,"2":[1],"3":1e300})")}};
     },
     "parked vehicles: 3 members are not a slot entry and left out",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         ExpectSoundBoard(run);
         // Only slot 1 is certain, as boxes may have filled the others during the minute.
         EXPECT_TRUE(Holds(SavedJson(run, ENUM_prefsKeys::CarsInTheParkingLot), "1", 1));
     }},
    {"ExperienceNotANumber",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::lastXpBar), std::string("NaN")}};
     },
     "Saved experience under lastXpBar is not a finite number; read as 0",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::lastXpBar), "0");
     }},
    {"LevelIndexAsText",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::currentLevelIndex), std::string("three")}};
     },
     "Saved value under currentLevelIndex \"three\" is not a whole number; read as 0",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         // The text is read as 0, but the level that reaches the store is 1.
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "1");
     }},
    {"VehicleCountsAsAnObject",
     [] {
         return std::vector{std::pair{ToString(ENUM_prefsKeys::carCount), std::string(R"({"a":1})")}};
     },
     "Saved vehicle counts are not a list of whole numbers",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_TRUE(SavedJson(run, ENUM_prefsKeys::carCount).is_array());
     }},
    {"PurchaseCountsAsText",
     [] {
         return std::vector{
             std::pair{ToString(ENUM_prefsKeys::carBeingBaughtQuantity), std::string(R"(["many"])")}};
     },
     "are not a list of numbers; ignored",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(SavedJson(run, ENUM_prefsKeys::carBeingBaughtQuantity)[0], 0);
     }},
    {"BoxQueueEntriesOfWrongShape",
     [] {
         // A number, a text, and an object with the right members but a negative carIndex. The log
         // gives the position of the first bad entry counted from 0.
         return std::vector{std::pair{ToString(ENUM_prefsKeys::BonusBoxInQueue),
                                      std::string(R"([7,"x",{"boxMode":1,"carIndex":-4}])")}};
     },
     "Box queue: 3 saved entries (the first is 0) are not boxes; left out",
     [](const scenario::ScenarioRun& run, const nlohmann::json&) {
         EXPECT_EQ(run.Saved(ENUM_prefsKeys::BonusBoxInQueue), "[]");
     }},
};

class HostileValuesTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileValuesTest, StartsPlaysAMinuteAndSavesTheValueGoneOrClamped) {
    const HostileCase& c = GetParam();
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 1, .lastFreeCar = 2, .coins = "100000", .cars = kBoard});
    // Has to follow Seed, so that the hostile values replace the sound ones under the same keys.
    run.SeedValues(c.values());

    const auto began = std::chrono::steady_clock::now();
    // The 60 seconds are game time. Headless play runs faster than the clock, which is why the
    // whole process can be held to 10 real seconds below.
    const test::ProcessResult played = run.Play(60, c.script);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Fatal, because the store and the dump of a run that failed say nothing about the value. The
    // output is cut to 2000 characters to keep the failure readable.
    ASSERT_EQ(played.exitCode, 0) << played.err.substr(0, 2000);
    EXPECT_LT(wallSeconds, 10) << "the start must not be held by the value";
    if (c.logged) {
        // None would mean the value was changed silently or not noticed; more than one would mean
        // the same value is reported repeatedly.
        EXPECT_EQ(Occurrences(played.err, c.logged), 1u) << played.err.substr(0, 2000);
    }
    const nlohmann::json dump = run.Dump();
    // A missing scene reads as empty text and fails here, before a check looks into a state that
    // lacks the main scene's managers.
    ASSERT_EQ(dump.value("scene", ""), "mainScene");
    c.check(run, dump["state"]);
}

INSTANTIATE_TEST_SUITE_P(Store, HostileValuesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             // The case name becomes the last part of the test name, so names in
                             // kCases must be unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
