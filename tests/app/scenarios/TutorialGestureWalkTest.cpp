#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

int Step(const nlohmann::json& dump) {
    return dump["state"]["TutorialManager"].value("currentTutorialId", 0);
}

int LevelIndex(const nlohmann::json& dump) {
    return dump["state"]["LevelManager"].value("currentLevel", 0);
}

int TopPlane(const nlohmann::json& dump) {
    return dump["state"]["CarRepository"].value("lastFreeCar", 0);
}

constexpr int kNever = 1000;

// The HUD controls that a step, a level or a plane level reveals, with the first step that may
// show each, the level index from which the level shows it and the plane level from which the
// top plane shows it (0: none).
struct Revealed {
    const char* path;
    int fromStep;
    int fromLevel;
    int fromPlane = 0;
};
const Revealed kRevealed[] = {
    {"Canvas/SpeedBoosterButton", 13, 0},
    {"Canvas/ShopButton", 13, 0},
    {"Canvas/VideoCarButton", 16, 5},
    {"Canvas/HudButtons/LuckySpinButton", 19, 0},
    {"Canvas/HudButtons/DailyButton", 24, 5},
    {"Canvas/HudButtons/RankButton", 25, 7},
    {"Canvas/HudOfferButtons/ExhibitionButton", 28, 8},
    {"Canvas/HudButtons/QuestButton", 29, 10},
    {"Canvas/HudButtons/BoostButton", 39, 13},
    {"Canvas/HudOfferButtons/CrossButton", kNever, 9},
    {"Canvas/HudOfferButtons/MiniPackButton", kNever, 12},
    {"Canvas/HudOfferButtons/FreeUpgradeButton", kNever, 0, 6},
};

// The power-up shop's button comes with the shop's, once its page is more than a shell.
bool PowerUpDue(const nlohmann::json& dump) {
    const nlohmann::json* note = scenario::FindNode(dump, "Canvas/FullPages/PowerUpShop/Box/NotBuilt");
    return Shown(dump, "Canvas/ShopButton") && scenario::FindNode(dump, "Canvas/FullPages/PowerUpShop/Box") &&
           !(note && note->value("activeSelf", false));
}

// Nothing the tutorial reveals later is on screen (and so can be touched) before its step or level.
void ExpectNothingRevealedEarly(const nlohmann::json& dump) {
    const int step = Step(dump);
    const int level = LevelIndex(dump);
    for (const Revealed& control : kRevealed) {
        const bool due = step >= control.fromStep || (control.fromLevel > 0 && level >= control.fromLevel) ||
                         (control.fromPlane > 0 && TopPlane(dump) >= control.fromPlane);
        if (!due) {
            EXPECT_FALSE(Shown(dump, control.path)) << control.path << " at step " << step;
        }
    }
    if (!PowerUpDue(dump)) {
        EXPECT_FALSE(Shown(dump, "Canvas/HudOfferButtons/PowerUpButton")) << "step " << step;
    }
}

// A step on screen shows its words: the guide's panel or, for a pointer, the hint strip.
void ExpectStepText(const nlohmann::json& dump) {
    const std::string text = dump["state"]["TutorialManager"].value("description", "");
    ASSERT_FALSE(text.empty()) << "step " << Step(dump);
    EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/StepHint")) << "step " << Step(dump);
    EXPECT_EQ(scenario::Field(dump, "Canvas/Tutorial/StepHint/HintText", "text"), text);
}

bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
    const auto at = [](const nlohmann::json& r, int i) { return r[i].get<double>(); };
    return at(a, 0) < at(b, 0) + at(b, 2) && at(b, 0) < at(a, 0) + at(a, 2) &&
           at(a, 1) < at(b, 1) + at(b, 3) && at(b, 1) < at(a, 1) + at(a, 3);
}

// The hint strip and the skip control of one step's dump lie off a hand (of that step or another).
void ExpectHelpOffHand(const nlohmann::json& tour, const nlohmann::json& hand, const std::string& whose) {
    for (const char* help : {"hintRect", "skipRect"}) {
        ASSERT_TRUE(tour.contains(help)) << help;
        EXPECT_FALSE(Overlap(tour[help], hand))
            << help << " " << tour[help] << " covers " << whose << " " << hand;
    }
}

// A script line for the gesture the pointer shows: a drag from where the hand starts to where it
// ends, or a press and release where a tap hand points.
std::string GestureShown(double at, const nlohmann::json& tour) {
    const bool drag = tour.contains("dragFromScreen");
    const nlohmann::json& from = drag ? tour["dragFromScreen"] : tour["handScreen"];
    const nlohmann::json& to = drag ? tour["dragToScreen"] : tour["handScreen"];
    std::ostringstream line;
    line << at << " swipe " << from[0].get<double>() << " " << from[1].get<double>() << " "
         << to[0].get<double>() << " " << to[1].get<double>() << "\n";
    return line.str();
}

// One move of a new player's walk: a script line, or (line empty) the gesture that the pointer of
// `pointerStep` shows, made at `at`.
struct Move {
    double at;
    const char* line;
    int pointerStep;
};

// A fresh install on a phone and on a tablet, through the first loop and the speed tour, making
// every pointer's gesture where its hand shows it: the taps where a tap hand points, the drags from
// where the drag hand starts to where it ends. Before each gesture the step's pointer and words are
// up with the skip control, and nothing the tutorial reveals later is on screen; each gesture moves
// the tutorial on.
TEST(TutorialGestureWalk, EveryPointerTakesTheGestureItsHandShowsOnPhoneAndTablet) {
    const std::vector<Move> moves = {
        // A first start asks for consent; the tutorial waits for it.
        {5, "tap ConsentCanvas/ConsentPage/Box/Accept", 0},
        {7, "tap Canvas/Tutorial/DriverPack", 0},
        {9, "tap Canvas/Tutorial/DriverPack", 0},
        {11, "", 3},
        {14, "", 4},
        {17, "tap Canvas/Tutorial/DriverPack", 0},
        {20, "", 6},
        {23, "tap Canvas/FullPages/UnlockedCarPage/Box/Great", 0},
        {26, "tap Canvas/Tutorial/DriverPack", 0},
        {31, "", 8},
        {34, "", 9},
        {37, "tap Canvas/Tutorial/DriverPack", 0},
        {39, "", 11},
        {42, "", 12},
        {45, "tap Canvas/FullPages/UnlockedCarPage/Box/Great", 0},
        {47, "", 13},
        // Level 2 by purchases and merges, as the first walk plays it.
        {50, "tap Canvas/CurrentCarButton", 0},
        {51, "tap Canvas/CurrentCarButton", 0},
        {53, "drag ParkingLot1/Slot2 ParkingLot1/Slot3", 0},
        {56, "tap Playfield/ParentsRepository/InstantiatedCarsInParking/Car1/GiftBox", 0},
        {57, "drag ParkingLot1/Slot2 ParkingLot1/Slot4", 0},
        {59, "drag ParkingLot1/Slot4 ParkingLot1/Slot3", 0},
        {62, "tap Canvas/CurrentCarButton", 0},
        {63, "tap Canvas/CurrentCarButton", 0},
        {65, "drag ParkingLot1/Slot2 ParkingLot1/Slot4", 0},
        {68, "tap Canvas/FullPages/LevelUpPage/Box/Collect", 0},
        {71, "tap Canvas/Tutorial/DriverPack", 0},
        {74, "", 15},
        {77, "", 16},
        {80, "", 17},
    };
    for (const char* screen : {"1080x1920", "1536x2048"}) {
        SCOPED_TRACE(screen);
        std::string script;
        std::map<int, nlohmann::json> tours;
        for (const Move& move : moves) {
            SCOPED_TRACE(move.at);
            if (move.pointerStep == 0) {
                script += std::to_string(move.at) + " " + move.line + "\n";
                continue;
            }
            scenario::ScenarioRun look;
            auto played =
                look.Play(move.at - 0.5, script, scenario::ScenarioRun::kStart, {"--screen", screen});
            ASSERT_EQ(played.exitCode, 0) << played.err;
            const nlohmann::json dump = look.Dump();
            ASSERT_EQ(Step(dump), move.pointerStep);
            const nlohmann::json& tour = dump["state"]["TourElementHandler"];
            ASSERT_TRUE(tour.value("pointing", false)) << tour;
            ExpectStepText(dump);
            EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/SkipButton"));
            ExpectNothingRevealedEarly(dump);
            EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
            ExpectHelpOffHand(tour, tour["handRect"], "the hand");
            tours[move.pointerStep] = tour;
            script += GestureShown(move.at, tour);
        }
        // On the speed page the help of each step leaves the other step's control clear: the
        // close that step 17 points at shows while step 16 is up, and the diamond button after.
        ExpectHelpOffHand(tours[16], tours[17]["handRect"], "step 17's hand");
        ExpectHelpOffHand(tours[17], tours[16]["handRect"], "step 16's hand");
        scenario::ScenarioRun run;
        auto played = run.Play(82, script, scenario::ScenarioRun::kStart, {"--screen", screen});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(Step(dump), 18) << "the speed page's close was taken";
        EXPECT_TRUE(Shown(dump, "Canvas/CongratulationPage"));
        EXPECT_EQ(scenario::RacingModel(dump), (scenario::Board{{1, 3}}))
            << "both drags to the race start raced";
        ExpectNothingRevealedEarly(dump);
    }
}

// What a start shows of the HUD by the saved step and the level: each control stays hidden until its
// step or level has come, on a returning player's board.
TEST(TutorialGestureWalk, TheHudShowsWhatTheStepAndTheLevelHaveRevealed) {
    struct Case {
        int levelIndex;
        std::optional<int> step;
        std::vector<const char*> shown;
    };
    const char* speed = "Canvas/SpeedBoosterButton";
    const char* shop = "Canvas/ShopButton";
    const char* video = "Canvas/VideoCarButton";
    const char* spin = "Canvas/HudButtons/LuckySpinButton";
    const char* daily = "Canvas/HudButtons/DailyButton";
    const char* rank = "Canvas/HudButtons/RankButton";
    const char* quest = "Canvas/HudButtons/QuestButton";
    const char* warp = "Canvas/HudButtons/BoostButton";
    const char* show = "Canvas/HudOfferButtons/ExhibitionButton";
    const char* games = "Canvas/HudOfferButtons/CrossButton";
    const char* pack = "Canvas/HudOfferButtons/MiniPackButton";
    const char* free = "Canvas/HudOfferButtons/FreeUpgradeButton";
    // The top plane is 3 levels above the level index: the free upgrade's plane 6 comes at 3.
    const std::vector<Case> cases = {
        {1, 12, {}},
        {2, 14, {speed, shop}},
        {2, 18, {speed, shop, video}},
        {3, 20, {speed, shop, video, spin, free}},
        {4, 23, {speed, shop, video, spin, free}},
        {6, 23, {speed, shop, video, spin, daily, free}},
        {7, 27, {speed, shop, video, spin, daily, rank, free}},
        {10, 30, {speed, shop, video, spin, daily, rank, show, quest, free, games}},
        {13, 39, {speed, shop, video, spin, daily, rank, show, quest, warp, free, games, pack}},
        {20, std::nullopt, {speed, shop, video, spin, daily, rank, show, quest, warp, free, games, pack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex) + ", step " +
                     (c.step ? std::to_string(*c.step) : "none"));
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = c.levelIndex,
                  .lastFreeCar = c.levelIndex + 3,
                  .cars = R"({"1":2,"2":2})",
                  .tutorialStep = c.step});
        auto played = run.Play(8);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        for (const Revealed& control : kRevealed) {
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* path) {
                                      return std::string(path) == control.path;
                                  }) != c.shown.end();
            EXPECT_EQ(Shown(dump, control.path), expected) << control.path;
        }
        EXPECT_EQ(Shown(dump, "Canvas/HudOfferButtons/PowerUpButton"), PowerUpDue(dump));
    }
}

}  // namespace
