#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/HangarProcess.h"
#include "foundations/ENUM_prefsKeys.h"
#include "support/TestWorld.h"

namespace scenario {

// What a returning player has saved: the tutorial done, a level, coins and a board.
struct ReturningPlayer {
    int levelIndex = 1;
    // Experience gathered in the level, as the level manager saves it.
    std::string xp = "0";
    // The highest vehicle level unlocked; the quick-buy button needs more than 2.
    int lastFreeCar = 4;
    std::string coins = "100000";
    std::string diamonds = "0";
    // Slot number to vehicle level, and the slots whose vehicle races, as the lot saves them.
    std::string cars = "{}";
    std::string racing = "{}";
    // Boxes waiting for a free slot, as the box manager saves them.
    std::string boxQueue = "[]";
    // The tutorial step saved; none: the tutorial is done.
    std::optional<int> tutorialStep;
    // The x5 earning booster's saved seconds (-10: permanent); none saved when empty.
    std::optional<int> earningBoosterSeconds;
    // The highest rescue level the HUD has announced, as the feature explanations above are
    // done; none: the rescue game was never announced.
    std::optional<int> rescueAnnounced = 1;
    // The story quiz's entry tutorial was shown; false: it still waits for plane 7.
    bool quizTutorialSeen = true;
    // The showroom sale was considered at the top level, as it is once per top level; false: it
    // comes up at an odd top level once the bar is nearly full.
    bool showroomSaleConsidered = true;
};

// (slot number, vehicle level) pairs, sorted.
using Board = std::vector<std::pair<int, int>>;

// One data folder played by the real executable, headless and offline, run after run.
class ScenarioRun {
  public:
    static constexpr const char* kStart = "2026-03-01T10:00:00Z";

    ScenarioRun();

    const std::filesystem::path& folder() const { return dir_.path(); }
    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::filesystem::path dumpFile() const { return dir_.path() / "state.json"; }

    // Writes the player's preferences into the data folder with the game's own stores.
    void Seed(const ReturningPlayer& player) const;
    // Stores more values (key text, value text) through the game's own stores after Seed.
    void SeedValues(const std::vector<std::pair<std::string, std::string>>& values) const;
    // Plays `seconds` of game time from the device time `now` with the script (empty: none);
    // extra arguments follow.
    test::ProcessResult Play(double seconds, const std::string& script = "", const std::string& now = kStart,
                             const std::vector<std::string>& extra = {}) const;
    // As Play, but online: the game's API and time server are the given loopback ones, so that
    // rewarded ads answer.
    test::ProcessResult PlayOnline(double seconds, const std::string& script, const std::string& apiUrl,
                                   const std::string& ntp, const std::string& now = kStart,
                                   const std::vector<std::string>& extra = {}) const;
    // Starts a run of `seconds` of game time, with the script (empty: none), and SIGKILLs it
    // after `wallSeconds` of wall time unless it ended before; the exit status (137 when killed).
    int PlayKilledAfter(double wallSeconds, double seconds, const std::string& now,
                        const std::string& script = "") const;
    // The seed of the runs' draws, in place of the scenarios' fixed one.
    void SetSeed(std::string seed) { seed_ = std::move(seed); }
    // The dump of the last Play.
    nlohmann::json Dump() const;
    // Copies a screenshot the run wrote into the folder HANGAR_KEEP_SCREENSHOTS names, when it
    // is set, to be looked at after the test.
    void KeepScreenshot(const std::string& name) const;
    // A saved value read back with the game's own stores, or "<absent>".
    std::string Saved(ENUM_prefsKeys key) const;
    std::string Saved(const std::string& key) const;
    // The result of SQLite's integrity check on the preferences file.
    std::string IntegrityCheck() const;

  private:
    std::vector<std::string> Arguments(double seconds, const std::string& now) const;
    test::TempDir dir_;
    std::string seed_;
};

// A moment of a scripted walk: the script played up to `seconds`, and what the steps done by
// then (`after` names them) must have left in the game's dump.
struct Checkpoint {
    double seconds;
    const char* after;
    std::function<void(const nlohmann::json&)> expect;
};

// A script from tests/app/scenarios/data.
std::string ScriptText(const std::string& name);

// A node of the dump's tree by its path of names ("Playfield/ParentsRepository"), or null.
const nlohmann::json* FindNode(const nlohmann::json& dump, const std::string& path);
// Whether the node at the path is active in the hierarchy; false when there is no such node.
bool Shown(const nlohmann::json& dump, const std::string& path);
// A text field of the node at the path, or a "<no field at path>" note naming what is missing.
std::string Field(const nlohmann::json& dump, const std::string& path, const char* field);
// The script's own complaints in the game's error output: a tap that hit nothing, or was covered.
std::vector<std::string> ScriptWarnings(const std::string& err);
// The vehicle objects under the parked-vehicles parent, each placed on the lot slot it stands
// on (0: on none); vehicles on the VIP slot are left out, as the slot model does.
Board ParkedObjects(const nlohmann::json& dump);
// The levels of the racing vehicle objects, sorted.
std::vector<int> RacerObjects(const nlohmann::json& dump);
// The slot model of the dump, and the racing slots' (slot, level) pairs.
Board SlotModel(const nlohmann::json& dump);
Board RacingModel(const nlohmann::json& dump);

}  // namespace scenario
