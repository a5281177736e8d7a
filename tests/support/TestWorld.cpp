/*
 * Gives a test its own runtime, manual clock and empty data folder, and on destruction resets the
 * process-wide state and puts the earlier data path back.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <atomic>

#include "engine/core/Statics.h"

namespace test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates
    // folders within one.
    path_ = std::filesystem::temp_directory_path() /
            ("hangar-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(std::string startIso) {
    engine::Statics::ResetAll();
    clock_ = std::make_shared<engine::ManualClock>(*engine::ParseIso8601(startIso));
    runtime_ = std::make_unique<engine::Runtime>(clock_);
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("hangar-world-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    previousDataDir_ = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dataDir_);
}

TestWorld::~TestWorld() {
    // The runtime goes first, while the statics and the data folder it may use are still in place.
    runtime_.reset();
    engine::Statics::ResetAll();
    engine::DeviceClock::Install(nullptr);
    engine::Application::SetPersistentDataPath(previousDataDir_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace test
