/*
 * Prepares a data folder with a fresh or busy player's preferences, then plays the real scenes on
 * it until the main scene has settled. Seeding runs in a short-lived runtime of its own that is
 * closed before the playing one is created, so the board reaches the game only through the saved
 * files. Both runtimes start from the same fixed instant. Engine statics and the device clock are
 * shared by the whole process, so they are reset after each use and two boards must not be alive
 * together.
 */
#include "PlayedBoard.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "app/scenes/SceneCatalog.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/LaunchSettings.h"
#include "playfield/ParkingLotManager.h"
#include "session/SplashManager.h"

namespace bench {
namespace {

// The step the finished tour rests on.
constexpr int kTutorialFinishedStep = 44;
constexpr int kBusyLevel = 30;
constexpr int kBusySlots = 11;
constexpr int kBusyRacing = 8;
constexpr int kBusyQueuedBoxes = 10;
constexpr int kBusyTopCar = 40;
// Start-up: the splash, the main scene's load and the board built half a second later.
constexpr double kSettleSeconds = 12;

void SetInt(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(ToString(key), value);
}

void SetString(ENUM_prefsKeys key, const std::string& value) {
    UplayerPrefs::SetString(ToString(key), value);
}

void SeedBusy() {
    SetInt(ENUM_prefsKeys::CurrentTutorialState, kTutorialFinishedStep);
    // The step is stored twice: as an int through UplayerPrefs and as text directly in Preferences
    // under this separate key.
    engine::Preferences::SetString("tutorial_step", std::to_string(kTutorialFinishedStep));
    for (ENUM_prefsKeys feature : {ENUM_prefsKeys::luckySpinTutorialState, ENUM_prefsKeys::questTutorialState,
                                   ENUM_prefsKeys::warpTutorialState, ENUM_prefsKeys::boosterTutorialState})
        SetInt(feature, 0);
    SetInt(ENUM_prefsKeys::currentLevelIndex, kBusyLevel);
    SetInt(ENUM_prefsKeys::LastFreeCar, kBusyTopCar);
    // Kept as text because 1.5e21 exceeds the range of a 64-bit integer.
    SetString(ENUM_prefsKeys::coinQuantity, "1500000000000000000000");
    // Each string opens its JSON bracket here and gets the closing one when it is stored below.
    std::string cars = "{", racing = "{", boxes = "[";
    for (int slot = 1; slot <= kBusySlots; ++slot) {
        // Cycles through three levels: slot 1 gives 38 + 1 = 39, slot 2 gives 40, slot 3 gives 38,
        // and slot 11 gives 40 again.
        const int level = kBusyTopCar - 2 + slot % 3;
        cars += (slot > 1 ? "," : "") + ("\"" + std::to_string(slot) + "\":" + std::to_string(level));
        // Racers are the lowest slots, 1 to 8. The comma test relies on that: a range starting
        // above slot 1 would open with a comma.
        if (slot <= kBusyRacing) racing += (slot > 1 ? "," : "") + ("\"" + std::to_string(slot) + "\":true");
    }
    for (int i = 0; i < kBusyQueuedBoxes; ++i)
        boxes +=
            (i > 0 ? "," : "") + ("{\"boxMode\":1,\"carIndex\":" + std::to_string(kBusyTopCar - 2) + "}");
    SetString(ENUM_prefsKeys::CarsInTheParkingLot, cars + "}");
    SetString(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex, racing + "}");
    SetString(ENUM_prefsKeys::BonusBoxInQueue, boxes + "]");
}

std::shared_ptr<engine::ManualClock> StartClock() {
    return std::make_shared<engine::ManualClock>(*engine::ParseIso8601(PlayedBoard::kStart));
}

}  // namespace

void SeedBoard(const std::filesystem::path& dataDir, Board board) {
    engine::Statics::ResetAll();
    {
        // The inner scope destroys this runtime before the clock is uninstalled and the statics
        // are reset.
        engine::Runtime runtime(StartClock());
        engine::Preferences::Open(dataDir);
        engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
        if (board == Board::Busy) SeedBusy();
        // A failed save throws, so no board is played or handed out on missing data.
        if (!engine::Preferences::Save()) throw std::runtime_error("the seeded preferences were not saved");
        engine::Preferences::Close();
    }
    engine::DeviceClock::Install(nullptr);
    engine::Statics::ResetAll();
}

// The process id keeps parallel runs apart, but within one process two live folders need different
// names, as the constructor first deletes whatever is at its path.
BenchFolder::BenchFolder(const char* name)
    : path_(std::filesystem::temp_directory_path() /
            ("hangar-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

BenchFolder::~BenchFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(path_, ec);
}

PlayedBoard::PlayedBoard(Board board) : folder_(board == Board::Busy ? "busy" : "fresh") {
    // Must come before the runtime below, because seeding ends by uninstalling the device clock
    // and resetting the statics.
    SeedBoard(folder_.path(), board);
    engine::Application::SetPersistentDataPath(folder_.path());
    platform::LaunchSettings settings;
    settings.offline = true;
    platform::LaunchSettings::Set(settings);
    runtime_ = std::make_unique<engine::Runtime>(StartClock());
    SceneCatalog::RegisterAll(runtime_->scenes());
    runtime_->scenes().LoadSceneNow(SceneCatalog::kStartScene);
    runtime_->Advance(kSettleSeconds);
    // The checks follow the order of start-up, so `problem_` names the first stage that failed.
    // Nothing is thrown here; callers must ask ready() before using the board.
    if (runtime_->scenes().GetActiveScene().name() != "mainScene") {
        problem_ = "the main scene did not load";
    } else if (!SplashManager::ins || !SplashManager::ins->splashLoadingFinished) {
        problem_ = "the main scene's loading did not finish";
    } else if (board == Board::Busy &&
               (!ParkingLotManager::ins || ParkingLotManager::ins->usedParkingLot.size() != kBusySlots)) {
        problem_ = "the busy board was not restored";
    } else {
        ready_ = true;
    }
}

PlayedBoard::~PlayedBoard() {
    // The runtime goes first, while its clock and statics still exist. The folder is a member, so
    // it is deleted only after this body has finished.
    runtime_.reset();
    engine::DeviceClock::Install(nullptr);
    engine::Statics::ResetAll();
}

}  // namespace bench
