/*
 * Launches the built game as a separate process and judges it from outside, by its exit code, its
 * standard error and the JSON state it dumps. The fixture gives each test a temporary folder,
 * which is also the game's working directory, so relative script and dump names resolve there.
 * Where time matters, a fixed --now makes the device clock predictable, and the dump's clock is
 * compared with that start plus the simulated seconds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/HangarProcess.h"
#include "engine/core/Clock.h"
#include "support/TestWorld.h"

namespace {

class HangarExecutableTest : public ::testing::Test {
  protected:
    // Declared first because the paths below are built from it, and members are initialized in the
    // order of their declaration.
    test::TempDir dir;
    // Only a name at this point. The folder is not created here, so its presence or absence later
    // shows what the game itself did.
    std::string data = (dir.path() / "data").string();
    std::string dump = (dir.path() / "s.json").string();

    nlohmann::json ReadDump() const {
        // The false turns exceptions off, so broken JSON comes back as a discarded value and fails
        // the check below with the file's text in the message. A missing dump reads as empty text
        // and fails the same way.
        auto parsed = nlohmann::json::parse(test::ReadFile(dump), nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << test::ReadFile(dump);
        return parsed;
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game is launched.
    void WriteScript(const std::string& text) const { std::ofstream(dir.path() / "script.txt") << text; }
    // Seconds from the start time of --now to the dump's device clock.
    static double ClockSeconds(const nlohmann::json& report, const char* start) {
        auto now = engine::ParseIso8601(report.value("now", ""));
        EXPECT_TRUE(now) << report.value("now", "");
        // The -1 for an unreadable time lies outside the tolerance of the callers' checks, so they
        // fail too instead of crashing on an empty optional.
        return now ? engine::ToUnixSeconds(*now) - engine::ToUnixSeconds(*engine::ParseIso8601(start)) : -1;
    }
};

TEST_F(HangarExecutableTest, HeadlessHourEndsInTheMainSceneAndDumpsItsState) {
    // The 3600 seconds are game time and the last argument, 60, is wall time: a headless run has
    // to get through its hour much faster than a real clock would.
    auto run = test::RunHangar({"--headless", "--offline", "--seconds", "3600", "--data-dir", data,
                                "--dump-state", dump, "--now", "2026-03-01T10:00:00Z"},
                               dir.path(), 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    nlohmann::json report = ReadDump();
    EXPECT_EQ(report["scene"], "mainScene");
    bool hasCanvas = false;
    // One active root named Canvas is enough; the others may be inactive or have other names.
    for (const auto& root : report["tree"])
        hasCanvas |= root["name"] == "Canvas" && root["activeInHierarchy"] == true;
    EXPECT_TRUE(hasCanvas) << report["tree"];
    EXPECT_TRUE(report["state"].contains("GameHudController")) << report["state"];
    EXPECT_NEAR(ClockSeconds(report, "2026-03-01T10:00:00Z"), 3600, 1);
}

// A script file's dump lines write the state of their moment, as with a script on standard
// input; the dump at exit follows as usual. A dump that cannot be written is logged, play goes on.
TEST_F(HangarExecutableTest, AScriptFileDumpsTheStateOfItsMoment) {
    // The second file name is quoted because it holds a space. The last line names a folder that
    // the test does not create, which makes that dump fail.
    WriteScript("6 dump early.json\n7 dump \"later one.json\"\n7.5 dump no-such-folder/x.json\n");
    auto run = test::RunHangar({"--headless", "--offline", "--seconds", "9", "--script", "script.txt",
                                "--data-dir", data, "--dump-state", dump, "--now", "2026-03-01T10:00:00Z"},
                               dir.path(), 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("no state dump in this run"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dump to 'no-such-folder/x.json' failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("dumped"), std::string::npos) << "that line is for a driver on standard input";
    const struct {
        const char* file;
        // Each file must carry the clock of its own moment: early.json reads 10:00:06, and s.json,
        // written at exit, reads 10:00:09. The tolerance of half a second is smaller than the gap
        // between two dumps, so a file written at another dump's time fails.
        double seconds;
    } dumps[] = {{"early.json", 6}, {"later one.json", 7}, {"s.json", 9}};
    for (const auto& expected : dumps) {
        SCOPED_TRACE(expected.file);
        const auto parsed = nlohmann::json::parse(test::ReadFile(dir.path() / expected.file), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded());
        EXPECT_EQ(parsed["scene"], "mainScene");
        EXPECT_TRUE(parsed["state"].contains("GameHudController"));
        EXPECT_NEAR(ClockSeconds(parsed, "2026-03-01T10:00:00Z"), expected.seconds, 0.5);
    }
}

// Prizes, boxes and race starts are drawn anew at each launch; --seed plays a run's draws again.
TEST_F(HangarExecutableTest, EachLaunchDrawsFromANewSeedUnlessOneIsGiven) {
    // Runs the game for one second and returns the seed from its dump. A dump without a seed gives
    // -1, so if the key went missing, both unseeded launches would return the same number and the
    // inequality check would fail.
    auto seedOf = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--offline", "--seconds",    "1",
                                         "--data-dir", data,        "--dump-state", dump};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = test::RunHangar(args, dir.path(), 60);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadDump().value("seed", -1.0);
    };
    const double first = seedOf({});
    const double second = seedOf({});
    EXPECT_NE(first, second);
    // The largest seed, 2 to the power of 32 minus 1. A double holds it exactly, so comparing with
    // equality is sound.
    EXPECT_EQ(seedOf({"--seed", "4294967295"}), 4294967295.0);
}

TEST_F(HangarExecutableTest, ScriptPauseResumeAndQuitAreObeyed) {
    // Pause and resume share the time 11 because the hour away moves the device clock but not the
    // script's own time. The quit at 14 therefore comes three played seconds after the resume.
    WriteScript(
        "# past the splash; an hour away in the middle\n"
        "10 tap Canvas/TopBar\n"
        "11 pause\n"
        "11 resume 3600\n"
        "14 quit\n");
    auto run = test::RunHangar({"--headless", "--offline", "--seconds", "60", "--script", "script.txt",
                                "--data-dir", data, "--dump-state", dump, "--now", "2026-03-01T10:00:00Z"},
                               dir.path(), 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The top bar takes no clicks: the tap reaches the UI and is reported as such.
    EXPECT_NE(run.err.find("tap on 'Canvas/TopBar' was not a click"), std::string::npos) << run.err;
    nlohmann::json report = ReadDump();
    // 14 seconds of script plus 3600 away make 3614. Had the quit been ignored, the run would have
    // gone on to its 60 seconds and shown 3660.
    EXPECT_NEAR(ClockSeconds(report, "2026-03-01T10:00:00Z"), 3614, 1);
    // The quit path saved the session at the quit's time.
    auto saved = engine::ParseIso8601(report["state"]["GameManager"].value("lastSaveTime", ""));
    // An assertion, since the value is dereferenced right after it.
    ASSERT_TRUE(saved);
    EXPECT_NEAR(engine::ToUnixSeconds(*saved),
                engine::ToUnixSeconds(*engine::ParseIso8601(report["now"].get<std::string>())), 1);
}

#if HANGAR_WINDOW
// Unsets an environment variable for the scope; the launched game inherits the environment.
struct ScopedUnset {
    std::string name;
    std::optional<std::string> saved;
    explicit ScopedUnset(std::string n) : name(std::move(n)) {
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
        // variable that was not set leaves the optional empty, and the destructor then leaves it
        // unset.
        if (const char* v = std::getenv(name.c_str())) saved = v;
        unsetenv(name.c_str());
    }
    ~ScopedUnset() {
        if (saved) setenv(name.c_str(), saved->c_str(), 1);
    }
};

TEST_F(HangarExecutableTest, AWindowRunWithoutADisplayNamesTheProblem) {
    // SDL_VIDEODRIVER goes as well, since it could select a driver that needs no display, and the
    // run would then not be refused.
    ScopedUnset x11("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    auto refused = test::RunHangar({"--seconds", "2", "--data-dir", data, "--dump-state", dump}, dir.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("no display"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--headless"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dump));
}
#endif

// One refused command line. The message is a fragment looked for in standard error, not the whole
// output.
struct Refusal {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(HangarExecutableTest, RefusalsNameTheProblemAndWriteNothing) {
    WriteScript("1 tap A\n2 hop\n");
    std::ofstream(dir.path() / "far.txt") << "1 pause\n1 resume 1e10\n";
    const Refusal cases[] = {
        {{"--turbo"}, "--turbo"},
        {{"--seconds", "-5"}, "--seconds needs a number of seconds >= 0"},
        {{"--now", "2026-13-01T00:00:00Z"}, "--now needs an ISO-8601 time"},
        {{"--script", "absent.txt"}, "cannot read script 'absent.txt'"},
        {{"--script", "script.txt"}, "script 'script.txt', line 2: unknown command 'hop'"},
        {{"--script", "far.txt"},
         "script 'far.txt', line 2: the time away must be at most 1000000000 seconds"},
        {{"--now", "1677-01-01T00:00:00Z"}, "--now needs a time from 1970-01-01 up to 2200-01-01"},
        {{"--now", "2262-06-01T00:00:00Z"}, "--now needs a time from 1970-01-01 up to 2200-01-01"},
        {{"--resources", "no-such-folder"}, "--resources: 'no-such-folder' is not a folder"},
        {{"--dump-state", "no-such-folder/s.json"}, "--dump-state: cannot write 'no-such-folder/s.json'"},
        {{"--screenshot", "no-such-folder/s.png"}, "--screenshot: cannot write 'no-such-folder/s.png'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // An option given twice is itself an error, so the usual values are added only where the
        // case does not bring its own. Otherwise the -5 case could be refused for repeating
        // --seconds and not for its value.
        if (c.args[0] != "--seconds") args.insert(args.end(), {"--seconds", "1"});
        if (c.args[0] != "--dump-state") args.insert(args.end(), {"--dump-state", dump});
        auto run = test::RunHangar(args, dir.path());
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "stderr: " << run.err;
        // The cases share one data folder and one dump path, so a case that creates either also
        // makes the later ones fail. The first failure is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(data)) << c.message;
        EXPECT_FALSE(std::filesystem::exists(dump)) << c.message;
    }
    // A window cannot wait for a driver's next line.
    auto windowed = test::RunHangar({"--data-dir", data, "--seconds", "1", "--script", "-"}, dir.path());
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("a script from standard input needs --headless"), std::string::npos)
        << windowed.err;
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
