#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "support/SqliteQuery.h"

#if HANGAR_WINDOW
namespace {

namespace fs = std::filesystem;
using scenario::ScenarioRun;

// A virtual X display of its own for the test's lifetime; unusable when Xvfb is missing.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        // The shell's id is the server's (exec); the server writes its display number when ready.
        pipe_ =
            popen("echo $$; exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null", "r");
        if (!pipe_) return;
        char line[64];
        if (std::fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
        if (std::fgets(line, sizeof line, pipe_)) number_ = std::atoi(line);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) kill(pid_, SIGTERM);
        if (pipe_) pclose(pipe_);
    }
    bool ok() const { return pid_ > 0 && number_ >= 0; }
    std::string name() const { return ":" + std::to_string(number_); }

  private:
    FILE* pipe_ = nullptr;
    int pid_ = -1;
    int number_ = -1;
};

bool Installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// A window destroyed under the running game (another program's destroy, which comes without the
// window manager's close) ends the game as its close does: the quit's save, a clean exit. On the
// board, and on a fresh install with the privacy page open.
TEST(WindowCloseTest, AWindowDestroyedUnderTheGameSavesAndExitsCleanly) {
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::optional<scenario::ReturningPlayer> cases[] = {
        scenario::ReturningPlayer{.cars = R"({"1":1,"2":2})"}, std::nullopt};
    for (const auto& player : cases) {
        SCOPED_TRACE(player ? "on the board" : "with the privacy page open");
        ScenarioRun run;
        if (player) run.Seed(*player);
        const fs::path dump = run.folder() / "playing.json";
        std::ofstream(run.folder() / "script.txt") << "3 dump " << dump.string() << "\n";
        // The window is destroyed once the game has played 3 s (its dump is written), and the
        // game must end by itself after it. The window's system libraries (D-Bus, the X driver
        // SDL loads) keep allocations past exit, so the sanitizer build checks no leaks here.
        const std::string command =
            "cd '" + run.folder().string() + "' || exit 99; export DISPLAY=" + display.name() +
            " SDL_VIDEODRIVER=x11"
            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; timeout -s KILL 120 '" +
            HANGAR_EXECUTABLE + "' --offline --seconds 600 --now " + ScenarioRun::kStart +
            " --seed 7 --data-dir '" + run.dataDir().string() +
            "' --script script.txt > out.txt 2> err.txt & game=$!; "
            "window=$(timeout 60 xdotool search --sync --name '^Hangar$' | head -1); "
            "for i in $(seq 600); do [ -s '" +
            dump.string() +
            "' ] && break; sleep 0.1; done; "
            "xdotool windowclose \"$window\"; "
            "wait $game";
        const int status = std::system(command.c_str());
        const std::string err = test::ReadFile(run.folder() / "err.txt");
        ASSERT_TRUE(WIFEXITED(status)) << err;
        EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        EXPECT_EQ(err.find("X Error"), std::string::npos) << err;

        std::ifstream in(dump);
        const nlohmann::json playing = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(playing.is_object()) << "the game played 3 s in the window";
        EXPECT_EQ(playing["scene"], "mainScene");
        EXPECT_EQ(playing["state"]["SplashManager"]["splashScreenPage"], false);
        EXPECT_EQ(scenario::Shown(playing, "ConsentCanvas/ConsentPage"), !player);
        // Play time, counted from the board's start, is written by the quit's save alone in a run
        // this short.
        const std::string played = test::QueryOne(run.dataDir() / "prefs.sqlite3",
                                                  "SELECT value FROM prefs WHERE key = 'TotalTimePlayed'");
        ASSERT_NE(played, "<none>") << "the quit's save";
        EXPECT_GE(std::atof(played.c_str()), 1.0) << played;
        EXPECT_EQ(run.IntegrityCheck(), "ok");
    }
}

}  // namespace
#endif
