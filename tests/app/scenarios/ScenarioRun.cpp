/*
 * Runs the game as a child process for the scenario tests and turns what it leaves behind into
 * values they can compare. Seed and SeedValues write the preferences store before a run, a Play
 * method starts the game on that store, and Dump, Saved and IntegrityCheck read the results
 * afterwards. The steps meet only in files: the store, the script and the state dump. The free
 * functions work on a parsed dump; the Model functions read the managers' records and the Objects
 * functions the scene tree, so a test can hold one against the other.
 */
#include "app/scenarios/ScenarioRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/SaveSystem.h"
#include "playfield/CarProgressManager.h"
#include "support/CheckoutPaths.h"

extern char** environ;

namespace scenario {
namespace {

// The step id the finished tour rests on: the table's last step, which no level check shows.
constexpr int kTutorialFinishedStep = 44;
// Hang guards, not time budgets: a sanitizer build on a busy machine plays a few minutes of game
// time in 20-30 s of wall time.
constexpr unsigned kRunTimeoutSeconds = 90;
constexpr const char* kSeed = "20261226";
// Online runs also wait on the loopback services.
constexpr unsigned kOnlineRunTimeoutSeconds = 120;
// FindNode looks these paths up from a scene root. If a parent is renamed, ParkedObjects or
// RacerObjects returns an empty list instead of failing.
constexpr const char* kParkedParent = "Playfield/ParentsRepository/InstantiatedCarsInParking";
constexpr const char* kRacingParent = "Playfield/ParentsRepository/InstantiatedCarsInRace";
// A vehicle's picture stands 0.28 units above its slot's centre; slots are 1.1 units apart or more.
constexpr double kOnSlotDistance = 0.45;

// A numbered slot keeps the number from its name and a VIP slot has -1, while SlotUnder uses 0 for
// no slot at all.
struct SlotPlace {
    int slot;
    double x, y;
};

void SetInt(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(ToString(key), value);
}

void SetString(ENUM_prefsKeys key, const std::string& value) {
    UplayerPrefs::SetString(ToString(key), value);
}

// The number after `prefix` in a name such as "Slot4" or "Car12".
std::optional<int> NumberAfter(const std::string& name, const std::string& prefix) {
    // Searching back from position 0 makes this a test of the name's start. A bare "Slot" is
    // turned away here, because all_of accepts an empty range and stoi would then throw.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return std::nullopt;
    const std::string digits = name.substr(prefix.size());
    // One character that is not a digit rejects the name, so "Slot4" gives 4 but "Slot4x" gives
    // nothing.
    if (!std::all_of(digits.begin(), digits.end(), ::isdigit)) return std::nullopt;
    return std::stoi(digits);
}

// Looks at direct children only and returns the first match. The pointer leads into node, so it is
// good only while the dump lives.
const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const auto& child : node["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

bool Active(const nlohmann::json& node) {
    return node.value("activeInHierarchy", false);
}

// The slots of the lot instance (a root named "ParkingLot<level>"); VIP slots as slot -1.
std::vector<SlotPlace> LotSlots(const nlohmann::json& dump) {
    std::vector<SlotPlace> slots;
    for (const auto& root : dump["tree"]) {
        if (!NumberAfter(root.value("name", ""), "ParkingLot")) continue;
        for (const auto& child : root["children"]) {
            const std::string name = child.value("name", "");
            const std::optional<int> number = NumberAfter(name, "Slot");
            // "Slot4" passes with its number and "VipSlot2" passes without one, to be stored as
            // -1. Other children, and slots without a position, are left out.
            if ((!number && !NumberAfter(name, "VipSlot")) || !child.contains("position")) continue;
            slots.push_back({number.value_or(-1), child["position"][0], child["position"][1]});
        }
    }
    return slots;
}

int SlotUnder(const std::vector<SlotPlace>& slots, double x, double y) {
    // The first hit is the only possible one: 0.45 is less than half of the 1.1 between slots, so
    // two circles cannot overlap. A picture 0.28 above its slot's centre still falls inside.
    for (const SlotPlace& s : slots)
        if (std::hypot(s.x - x, s.y - y) < kOnSlotDistance) return s.slot;
    return 0;
}

Board ToBoard(const nlohmann::json& map) {
    Board board;
    for (const auto& [slot, level] : map.items()) board.emplace_back(std::stoi(slot), level.get<int>());
    // JSON keys are text, so slot "10" comes before "2" in the map. Sorting the pairs puts them in
    // number order, as a test writes its expected board.
    std::sort(board.begin(), board.end());
    return board;
}

}  // namespace

ScenarioRun::ScenarioRun() {
    // Seed opens the store in this folder before any run of the game could have created it.
    std::filesystem::create_directories(dataDir());
}

// Writes through the game's own preference classes in the test process. The store is opened first,
// then saved and closed, so that the game process started later finds the finished data.
void ScenarioRun::Seed(const ReturningPlayer& player) const {
    test::TestWorld world;
    engine::Preferences::Open(dataDir());
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    // A player without a tutorialStep counts as having finished the tour.
    SetInt(ENUM_prefsKeys::CurrentTutorialState, player.tutorialStep.value_or(kTutorialFinishedStep));
    engine::Preferences::SetString("tutorial_step", std::to_string(kTutorialFinishedStep));
    // A returning player consented on the first start.
    engine::Preferences::SetString("PrivacyPolicy", "1");
    for (ENUM_prefsKeys feature : {ENUM_prefsKeys::luckySpinTutorialState, ENUM_prefsKeys::questTutorialState,
                                   ENUM_prefsKeys::warpTutorialState, ENUM_prefsKeys::boosterTutorialState})
        SetInt(feature, 0);
    SetInt(ENUM_prefsKeys::currentLevelIndex, player.levelIndex);
    SetString(ENUM_prefsKeys::lastXpBar, player.xp);
    SetInt(ENUM_prefsKeys::LastFreeCar, player.lastFreeCar);
    SetString(ENUM_prefsKeys::coinQuantity, player.coins);
    SetString(ENUM_prefsKeys::DiamondQuantity, player.diamonds);
    SetString(ENUM_prefsKeys::CarsInTheParkingLot, player.cars);
    SetString(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex, player.racing);
    SetString(ENUM_prefsKeys::BonusBoxInQueue, player.boxQueue);
    // The optional fields are written only when set; otherwise the key stays out of the store and
    // the game meets it as never saved.
    if (player.rescueAnnounced) SetInt(ENUM_prefsKeys::MiniGameUnlockGame, *player.rescueAnnounced);
    if (player.quizTutorialSeen) SaveSystem::MarkHasSeenMiniGameToturial();
    if (player.showroomSaleConsidered)
        engine::Preferences::SetString(CarProgressManager::kSaleShownKey, std::to_string(player.lastFreeCar));
    if (player.earningBoosterSeconds)
        UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e),
                             *player.earningBoosterSeconds);
    // Without this check a run could start from other data than the test describes, and its
    // failures would mislead.
    if (!engine::Preferences::Save()) throw std::runtime_error("the seeded preferences were not saved");
    engine::Preferences::Close();
}

// Adds to what the store already holds, so it can follow Seed to set keys that ReturningPlayer has
// no field for. Each value is stored as a string, numbers included.
void ScenarioRun::SeedValues(const std::vector<std::pair<std::string, std::string>>& values) const {
    test::TestWorld world;
    engine::Preferences::Open(dataDir());
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    for (const auto& [key, value] : values) UplayerPrefs::SetString(key, value);
    if (!engine::Preferences::Save()) throw std::runtime_error("the seeded preferences were not saved");
    engine::Preferences::Close();
}

std::vector<std::string> ScenarioRun::Arguments(double seconds, const std::string& now) const {
    std::ostringstream time;
    // A stream prints 8.5 as "8.5" and 49 as "49", with no trailing zeros.
    time << seconds;
    // A fixed seed: a scenario draws the same prizes and boxes each run.
    return {"--headless",       "--offline", "--seconds", time.str(), "--data-dir",
            dataDir().string(), "--now",     now,         "--seed",   seed_.empty() ? kSeed : seed_};
}

// Can be called repeatedly on one ScenarioRun: the store stays in place, so the next start resumes
// what the last one saved.
test::ProcessResult ScenarioRun::Play(double seconds, const std::string& script, const std::string& now,
                                      const std::vector<std::string>& extra) const {
    std::vector<std::string> args = Arguments(seconds, now);
    args.insert(args.end(), {"--dump-state", dumpFile().string()});
    if (!script.empty()) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the game starts.
        std::ofstream(dir_.path() / "script.txt") << script;
        args.insert(args.end(), {"--script", "script.txt"});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    // A dump left by an earlier run would otherwise be read as this run's result if the game ended
    // before writing its own.
    std::filesystem::remove(dumpFile());
    return test::RunHangar(args, dir_.path(), kRunTimeoutSeconds);
}

test::ProcessResult ScenarioRun::PlayOnline(double seconds, const std::string& script,
                                            const std::string& apiUrl, const std::string& ntp,
                                            const std::string& now,
                                            const std::vector<std::string>& extra) const {
    std::vector<std::string> args = Arguments(seconds, now);
    // Arguments puts in --offline for each kind of run, so the online one takes it out again.
    std::erase(args, std::string("--offline"));
    args.insert(args.end(), {"--dump-state", dumpFile().string(), "--api-url", apiUrl, "--ntp", ntp});
    args.insert(args.end(), extra.begin(), extra.end());
    if (!script.empty()) {
        std::ofstream(dir_.path() / "script.txt") << script;
        args.insert(args.end(), {"--script", "script.txt"});
    }
    std::filesystem::remove(dumpFile());
    return test::RunHangar(args, dir_.path(), kOnlineRunTimeoutSeconds);
}

// Returns the exit code, or 128 plus the signal number. No --dump-state is passed, so the outcome
// is to be read from the store, with Saved or IntegrityCheck.
int ScenarioRun::PlayKilledAfter(double wallSeconds, double seconds, const std::string& now,
                                 const std::string& script) const {
    std::vector<std::string> args = Arguments(seconds, now);
    if (!script.empty()) {
        const std::filesystem::path file = dir_.path() / "script.txt";
        std::ofstream(file) << script;
        // The full path is given because, unlike RunHangar, SpawnHangarQuietly is not handed the
        // run's folder.
        args.insert(args.end(), {"--script", file.string()});
    }
    const pid_t pid = test::SpawnHangarQuietly(args);
    if (pid <= 0) throw std::runtime_error("cannot start the game");
    // Waits for the end of the run with a deadline, then kills it; the run is reaped here, so
    // nothing of it holds the store afterwards.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (ended >= 0) {
        pollfd exit{ended, POLLIN, 0};
        int ready = 0;
        do {
            // 2.5 s becomes 2500 ms. An interrupting signal starts the wait again with the full
            // time.
            ready = poll(&exit, 1, static_cast<int>(wallSeconds * 1000));
        } while (ready < 0 && errno == EINTR);
        // Zero means the deadline passed with the game still running. The child is not reaped yet,
        // so its pid cannot have passed to another process.
        if (ready == 0) kill(pid, SIGKILL);
        close(ended);
    } else {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    // Thrown only after waitpid, so that the killed child is not left as a zombie.
    if (ended < 0) throw std::runtime_error("cannot watch the run (pidfd_open)");
    // A run killed by SIGKILL, signal 9, returns 137, while one that finished before the deadline
    // returns its own code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

nlohmann::json ScenarioRun::Dump() const {
    // With exceptions turned off, empty or broken text gives a discarded value instead of a throw,
    // so tests check the exit code first.
    return nlohmann::json::parse(test::ReadFile(dumpFile()), nullptr, false);
}

void ScenarioRun::KeepScreenshot(const std::string& name) const {
    if (const char* kept = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(folder() / name, std::filesystem::path(kept) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

std::string ScenarioRun::Saved(ENUM_prefsKeys key) const {
    return Saved(ToString(key));
}

std::string ScenarioRun::Saved(const std::string& key) const {
    test::TestWorld world;
    engine::Preferences::Open(dataDir());
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    // The marker tells a key that was never written from one saved as an empty string.
    std::string value = UplayerPrefs::GetString(key, "<absent>");
    engine::Preferences::Close();
    return value;
}

std::string ScenarioRun::IntegrityCheck() const {
    sqlite3* db = nullptr;
    const std::string file = (dataDir() / "prefs.sqlite3").string();
    // Without the CREATE flag a missing file is an error; with it, SQLite would make an empty
    // database that passes the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a handle that needs closing.
        std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return "cannot open: " + error;
    }
    std::string result;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        // A sound database yields the single row "ok"; otherwise each problem is a row, joined
        // here with "; ".
        while (sqlite3_step(check) == SQLITE_ROW)
            result += (result.empty() ? "" : "; ") +
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    } else {
        result = std::string("cannot check: ") + sqlite3_errmsg(db);
    }
    // The statement has to go before the connection, or sqlite3_close refuses with a busy error.
    // Finalizing a null statement does nothing.
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

std::string ScriptText(const std::string& name) {
    const auto dir = std::filesystem::path(test::TestDataDir()).parent_path() / "app" / "scenarios" / "data";
    const std::string text = test::ReadFile(dir / name);
    // Play leaves out --script for empty text, so an empty file would otherwise become a run with
    // no input at all.
    if (text.empty()) throw std::runtime_error("no script " + name);
    return text;
}

// The first part of the path picks a root and each further part a direct child. There is no going
// back: if two roots share a name, only the first is searched. An empty path gives null.
const nlohmann::json* FindNode(const nlohmann::json& dump, const std::string& path) {
    std::istringstream parts(path);
    std::string part;
    const nlohmann::json* node = nullptr;
    while (std::getline(parts, part, '/')) {
        if (!node) {
            // The active scene's objects first, then those kept across scene loads.
            for (const char* trees : {"tree", "kept"}) {
                if (!dump.contains(trees)) continue;
                for (const auto& root : dump[trees])
                    if (!node && root.value("name", "") == part) node = &root;
            }
        } else {
            node = Child(*node, part);
        }
        if (!node) return nullptr;
    }
    return node;
}

// A missing node counts as not shown, so false does not tell an absent object from an inactive
// one.
bool Shown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = FindNode(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

std::string Field(const nlohmann::json& dump, const std::string& path, const char* field) {
    const nlohmann::json* node = FindNode(dump, path);
    // The returned text names the field and path, so a failed comparison says what was not found.
    if (!node || !node->contains(field)) return "<no " + std::string(field) + " at " + path + ">";
    return (*node)[field].get<std::string>();
}

std::vector<std::string> ScriptWarnings(const std::string& err) {
    std::vector<std::string> warnings;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.find("script:") != std::string::npos) warnings.push_back(line);
    return warnings;
}

// Rebuilds the board from what stands in the scene: the level comes from the object's name and the
// slot from where its picture is.
Board ParkedObjects(const nlohmann::json& dump) {
    Board board;
    const nlohmann::json* parent = FindNode(dump, kParkedParent);
    if (!parent) return board;
    const std::vector<SlotPlace> slots = LotSlots(dump);
    for (const auto& car : (*parent)["children"]) {
        const std::string name = car.value("name", "");
        const std::optional<int> level = NumberAfter(name, "Car");
        if (!level || !Active(car)) continue;
        // The picture child carries the position ("car3" of "Car3").
        std::string picture = name;
        // "Car12" becomes "car12".
        picture[0] = 'c';
        const nlohmann::json* sprite = Child(car, picture);
        const int slot = sprite ? SlotUnder(slots, (*sprite)["position"][0], (*sprite)["position"][1]) : 0;
        // A car on a VIP slot is left out. One that stands on no slot, or has no picture, stays in
        // as slot 0, so a comparison with SlotModel fails.
        if (slot != -1) board.emplace_back(slot, *level);
    }
    std::sort(board.begin(), board.end());
    return board;
}

std::vector<int> RacerObjects(const nlohmann::json& dump) {
    std::vector<int> levels;
    const nlohmann::json* parent = FindNode(dump, kRacingParent);
    if (!parent) return levels;
    for (const auto& car : (*parent)["children"])
        if (auto level = NumberAfter(car.value("name", ""), "RaceCar"); level && Active(car))
            levels.push_back(*level);
    // Sorted so that the order of objects in the scene does not matter; two racers of one level
    // stay two entries.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// A dump without this record gives an empty board, not an error.
Board SlotModel(const nlohmann::json& dump) {
    return ToBoard(
        dump.value("/state/ParkingLotManager/usedParkingLot"_json_pointer, nlohmann::json::object()));
}

// Pairs of slot and car level like SlotModel, but for the cars on the track.
Board RacingModel(const nlohmann::json& dump) {
    Board racing;
    for (const auto& car :
         dump.value("/state/RacePathManager/carsInRace"_json_pointer, nlohmann::json::array()))
        racing.emplace_back(car["slot"].get<int>(), car["carIndex"].get<int>());
    std::sort(racing.begin(), racing.end());
    return racing;
}

}  // namespace scenario
