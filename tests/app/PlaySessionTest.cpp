/*
 * Drives PlaySession inside the test process with scripts, streamed lines, play limits and pauses,
 * and checks at which moment of play things happen. A session gets the world's runtime, an input
 * and its commands, and HeadlessRunner or direct Frame calls move it on. Probe collects the back,
 * pause, resume and quit signals that reach the game, while RecordingInput collects taps and drags
 * with their frame numbers. One test counts preference commits instead, and there the order of the
 * start-up calls matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/PlaySession.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "support/TestWorld.h"

namespace {

// Records what the game sees, with the game time and the device clock of each signal. Times
// count from the probe's creation, so the test does not depend on a fresh Time.
struct Probe : engine::Component {
    std::vector<std::string> events;
    double startTime = engine::Time::time;
    double startClock = engine::ToUnixSeconds(engine::DeviceClock::UtcNow());
    void Note(const std::string& what) {
        char at[96];
        // With three decimals a single frame of 1/60 s shows as 0.017, enough to tell neighbouring
        // frames apart.
        std::snprintf(at, sizeof at, "@%.3f clock+%.3f", engine::Time::time - startTime,
                      engine::ToUnixSeconds(engine::DeviceClock::UtcNow()) - startClock);
        events.push_back(what + at);
    }
    void Update() override {
        // The key is polled, so a back command shows up only in the next Update, while pause,
        // resume and quit are noted as soon as they are signalled.
        if (engine::Input::backKeyDown()) Note("back");
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }
};

// Only writes down what the session asks for and looks up no object, so the paths in the scripts
// need not exist in the world. Frames count from its construction, as the times in Probe do.
struct RecordingInput : ScriptInput {
    std::vector<std::string> calls;
    int64_t startFrame = engine::Time::frameCount;
    void Tap(const std::string& path) override { calls.push_back("tap " + path + At()); }
    void Drag(const std::string& path, engine::Vector2 to) override {
        // std::to_string prints six decimals, so a drag to "2 -3" is recorded as
        // "2.000000,-3.000000".
        calls.push_back("drag " + path + " " + std::to_string(to.x) + "," + std::to_string(to.y) + At());
    }
    void Drag(const std::string& path, const std::string& target) override {
        calls.push_back("drag " + path + " " + target + At());
    }
    std::string At() const { return " @" + std::to_string(engine::Time::frameCount - startFrame); }
};

// A text that does not parse fails the test with the parser's message, and the test goes on with
// an empty script.
InputScript Script(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script.value_or(InputScript{});
}

class PlaySessionTest : public ::testing::Test {
  protected:
    // Must stay the first member, because probe is created in this world.
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    Probe* probe = world.Object("Probe")->AddComponent<Probe>();
    RecordingInput input;
};

TEST_F(PlaySessionTest, ScriptCommandsRunAtTheirTimesOfPlay) {
    InputScript script = Script(
        "1 tap Canvas/Play\n"
        "1.5 drag Board/Slot4 Board/Slot1\n"
        "1.5 drag Board/Slot4 2 -3\n"
        "2 back\n"
        "2 pause\n"
        "2 resume 3600\n"
        "5 quit\n");
    PlaySession session(world.runtime(), input, &script, std::nullopt);
    HeadlessRunner(session).Run();

    // Frame n ends at n/60 s of play; a command due at t runs before frame 60t + 1.
    EXPECT_EQ(input.calls,
              (std::vector<std::string>{"tap Canvas/Play @60", "drag Board/Slot4 Board/Slot1 @90",
                                        "drag Board/Slot4 2.000000,-3.000000 @90"}));
    // The back command comes before the pause in the script but is noted last: it needs an Update,
    // and none runs until the resume. By then the time is 2 + 1/60 = 2.017. "resume 3600" moves
    // the device clock on by an hour and leaves the play time at 2.000.
    EXPECT_EQ(probe->events, (std::vector<std::string>{
                                 "pause@2.000 clock+2.000",
                                 "resume@2.000 clock+3602.000",
                                 "back@2.017 clock+3602.017",
                                 "quit@5.000 clock+3605.000",
                             }));
    EXPECT_NEAR(session.playSeconds(), 5.0, 1e-6);
    EXPECT_TRUE(session.finished());
}

// Saves a new key at each step of its life, twice per update.
struct Saver : engine::Component {
    // Static, so the Saver of the next scene goes on with new keys instead of starting again at
    // k1.
    static inline int saved = 0;
    static void SaveOne() {
        engine::Preferences::SetString("k" + std::to_string(++saved), "1");
        engine::Preferences::Save();
    }
    void Awake() override { SaveOne(); }
    void Start() override { SaveOne(); }
    void Update() override {
        SaveOne();
        SaveOne();
    }
};

TEST_F(PlaySessionTest, UntilTheBoardTakesInputAFramesSavesAreOneCommitAndASceneBuiltCommitsWithItsStarts) {
    using engine::Preferences;
    world.runtime().scenes().Register(
        1, "next", [](engine::Scene&) { engine::GameObject::Create("Saver")->AddComponent<Saver>(); });
    Preferences::BeginStartUp();
    // As the launcher does: the start scene's build commits with the first frame.
    Preferences::BeginStartUpBatch();
    world.Object("Saver")->AddComponent<Saver>();
    const auto commits = [] { return Preferences::Store().commitCount(); };
    const uint64_t before = commits();
    PlaySession session(world.runtime(), input, nullptr, std::nullopt);

    // By the end of this frame the Saver has saved four times, once in Awake, once in Start and
    // twice in Update; the batch opened above makes that one commit.
    session.Frame(engine::kFixedStepSeconds);
    EXPECT_EQ(commits(), before + 1) << "the build, the start and the updates";
    world.runtime().scenes().LoadSceneAsync(1);
    session.Frame(engine::kFixedStepSeconds);
    // A commit here would part the save in the new Saver's Awake from the one in its Start, which
    // comes with the next frame.
    EXPECT_EQ(commits(), before + 1) << "the scene built at the frame's end waits for its starts";
    session.Frame(engine::kFixedStepSeconds);
    EXPECT_EQ(commits(), before + 2);
    EXPECT_FALSE(Preferences::InBatch());

    // The board takes input: every save commits at once again.
    Preferences::EndStartUp();
    session.Frame(engine::kFixedStepSeconds);
    // One Saver is left after the scene change, and its two saves per update are now a commit
    // each: 2 + 2 = 4.
    EXPECT_EQ(commits(), before + 4);
    // The preferences are opened again before the read, so the last key has to come from what was
    // stored.
    Preferences::Open(world.dataDir());
    EXPECT_EQ(Preferences::GetString("k" + std::to_string(Saver::saved)), "1");
}

TEST_F(PlaySessionTest, PlayLimitEndsThroughTheQuitSignal) {
    PlaySession session(world.runtime(), input, nullptr, 10.0);
    HeadlessRunner(session).Run();
    // 10 s at 60 frames a second.
    EXPECT_EQ(engine::Time::frameCount - input.startFrame, 600);
    ASSERT_EQ(probe->events.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // device clock open.
    EXPECT_EQ(probe->events[0].rfind("quit@10.000", 0), 0u) << probe->events[0];
}

TEST_F(PlaySessionTest, ScriptQuitBeforeTheLimitWinsAndCommandsAfterTheLimitNeverRun) {
    InputScript early = Script("3 quit\n");
    PlaySession first(world.runtime(), input, &early, 10.0);
    HeadlessRunner(first).Run();
    EXPECT_NEAR(first.playSeconds(), 3.0, 1e-6);

    // The second session has its own world but shares input with the first. The early script holds
    // no tap, so an empty list at the end means that the tap at 20 s never ran.
    test::TestWorld again;
    InputScript late = Script("20 tap Never\n");
    PlaySession second(again.runtime(), input, &late, 10.0);
    HeadlessRunner(second).Run();
    EXPECT_NEAR(second.playSeconds(), 10.0, 1e-6);
    EXPECT_TRUE(input.calls.empty());
}

TEST_F(PlaySessionTest, ScriptEndingPausedQuitsInsteadOfWaitingForever) {
    engine::LogCapture log;
    // Play time stands still during a pause, and with no limit and no command left nothing would
    // ever resume it. The session has to end by itself, still through the quit signal.
    InputScript script = Script("1 pause\n");
    PlaySession session(world.runtime(), input, &script, std::nullopt);
    HeadlessRunner(session).Run();
    EXPECT_TRUE(session.finished());
    EXPECT_NEAR(session.playSeconds(), 1.0, 1e-6);
    EXPECT_TRUE(log.Contains("ends while the game is paused"));
    EXPECT_EQ(probe->events.back().rfind("quit", 0), 0u);
}

// A window loop pauses the runtime itself when the window is hidden; the session waits.
TEST_F(PlaySessionTest, PauseFromOutsideTheScriptHoldsPlayTime) {
    InputScript script = Script("1 tap Later\n");
    PlaySession session(world.runtime(), input, &script, 5.0);
    world.runtime().Pause();
    // At 60 frames a second this would be 10 s, past both the tap at 1 s and the limit of 5 s, yet
    // none of it may count as play.
    for (int i = 0; i < 600; ++i) session.Frame(engine::kFixedStepSeconds);
    EXPECT_FALSE(session.finished());
    EXPECT_EQ(session.playSeconds(), 0);
    EXPECT_TRUE(input.calls.empty());
    world.runtime().Resume();
    HeadlessRunner(session).Run();
    EXPECT_EQ(input.calls.size(), 1u);
    EXPECT_NEAR(session.playSeconds(), 5.0, 1e-6);
}

// A driver's lines come as it writes them: each runs at its time, dumps are written when due,
// and the end of the lines quits at the last command's time.
TEST_F(PlaySessionTest, FollowedLinesRunAtTheirTimesAndTheirEndQuits) {
    // The empty line is passed over and does not end the stream.
    std::istringstream lines(
        "1 tap Canvas/Play\n"
        "\n"
        "2.5 dump first.json\n"
        "4 drag Board/Slot4 Board/Slot1\n"
        "4 dump second.json\n");
    PlaySession session(world.runtime(), input, lines, std::nullopt);
    std::vector<std::string> dumps;
    // The writer returns whether the dump worked, and its second parameter takes the problem when
    // it did not. Here it notes the frame: 2.5 s is frame 150 and 4 s is frame 240.
    session.SetDumpWriter([&](const std::string& file, std::string&) {
        dumps.push_back(file + " @" + std::to_string(engine::Time::frameCount - input.startFrame));
        return true;
    });
    HeadlessRunner(session).Run();

    EXPECT_EQ(input.calls,
              (std::vector<std::string>{"tap Canvas/Play @60", "drag Board/Slot4 Board/Slot1 @240"}));
    EXPECT_EQ(dumps, (std::vector<std::string>{"first.json @150", "second.json @240"}));
    EXPECT_NEAR(session.playSeconds(), 4.0, 1e-6);
    EXPECT_EQ(probe->events.back().rfind("quit@4.000", 0), 0u) << probe->events.back();
    EXPECT_TRUE(session.scriptError().empty());
}

TEST_F(PlaySessionTest, AFollowedBadLineQuitsNamingItAndAFailedDumpIsReported) {
    engine::LogCapture log;
    std::istringstream lines("1 dump out.json\n3 back\n2 tap Never\n5 tap Never\n");
    PlaySession session(world.runtime(), input, lines, std::nullopt);
    session.SetDumpWriter([](const std::string&, std::string& problem) {
        problem = "the folder is gone";
        return false;
    });
    HeadlessRunner(session).Run();

    EXPECT_TRUE(input.calls.empty());
    EXPECT_NEAR(session.playSeconds(), 3.0, 1e-6);
    EXPECT_NE(session.scriptError().find("line 3: times must not go backwards"), std::string::npos)
        << session.scriptError();
    EXPECT_TRUE(log.Contains("dump to 'out.json' failed: the folder is gone"));
}

// A driver's stream is bounded as a script file is: more commands due at one time than a script
// may hold run over the frames after, and a line past the bound quits naming it.
TEST_F(PlaySessionTest, AFollowedStreamIsBoundedPerFrameAndPerLine) {
    std::string many;
    for (size_t i = 0; i < InputScript::kMaxScriptCommands + 5; ++i) many += "0 tap A\n";
    many += "0.1 tap " + std::string(InputScript::kMaxStreamedLineBytes, 'x') + "\n1 tap Never\n";
    std::istringstream lines(many);
    PlaySession session(world.runtime(), input, lines, std::nullopt);
    session.Frame(1.0 / 60);
    // The first frame stops exactly at the bound. The other five taps are due as well but wait for
    // the next frame, which is why the last one is recorded at @1.
    EXPECT_EQ(input.calls.size(), InputScript::kMaxScriptCommands);
    HeadlessRunner(session).Run();
    EXPECT_EQ(input.calls.size(), InputScript::kMaxScriptCommands + 5);
    EXPECT_EQ(input.calls.back(), "tap A @1");
    EXPECT_NE(session.scriptError().find("a line longer than 1048576 bytes"), std::string::npos)
        << session.scriptError();
}

}  // namespace
