/*
 * Exercises scene switching in three forms: at once, at the end of the frame, and spread over
 * frames through an async operation. Each test registers two builder functions, loads scene 0
 * directly, then steps frames by hand and reads the result from the active scene, lookups by name
 * and a shared call log. Registration has to precede the loads, since a scene is found by its
 * build index or name. The fixture is declared ahead of the world so that it is destroyed after
 * it, because the builders point back into it.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using test::CallLog;
using test::Recorder;

// Scene 0 "Start" and scene 1 "Main", each a root object with a recorder named after it.
struct Scenes {
    CallLog log;
    int builds[2] = {0, 0};

    void Register(SceneManager& scenes) {
        const char* names[] = {"Start", "Main"};
        for (int i = 0; i < 2; ++i)
            scenes.Register(i, names[i], [this, i, name = std::string(names[i])](engine::Scene&) {
                ++builds[i];
                GameObject::Create(name + "Root")->AddComponent<Recorder>(log, name, false);
            });
    }
};

TEST(Scenes, AsyncLoadRisesOverFramesAndKeepsWhatWasKept) {
    Scenes fixture;
    test::TestWorld world;
    SceneManager& scenes = world.runtime().scenes();
    fixture.Register(scenes);
    // Matches the five passes of the loop below, so the load has to finish on the last one.
    scenes.asyncLoadFrames = 5;
    scenes.LoadSceneNow(0);
    GameObject* keeper = world.Object("Keeper");
    keeper->AddComponent<Recorder>(fixture.log, "keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // Lets the kept object's first calls happen before the log is cleared, leaving only what the
    // load itself causes.
    world.Frames(1);
    fixture.log.clear();

    auto op = scenes.LoadSceneAsync(1);
    std::vector<float> progress;
    // Progress is sampled before each frame, so a load of five frames gives five samples and is
    // done after the fifth.
    for (int i = 0; i < 5 && !op->isDone; ++i) {
        progress.push_back(op->progress);
        world.Frames(1);
    }
    ASSERT_EQ(progress.size(), 5u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(scenes.GetActiveScene().name(), "Main");
    EXPECT_EQ(scenes.GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(fixture.builds[1], 1);
    EXPECT_EQ(GameObject::Find("StartRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);

    // The kept object went on updating through the load and was neither destroyed nor woken again.
    std::vector<std::string> keeperCalls;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (auto& line : fixture.log)
        if (line.rfind("keeper.", 0) == 0) keeperCalls.push_back(line);
    // A further Awake or an OnDestroy would push the total past 10.
    EXPECT_EQ(keeperCalls.size(), 10u);  // Update and LateUpdate of five frames
    EXPECT_EQ(std::count(keeperCalls.begin(), keeperCalls.end(), "keeper.Update"), 5);
    EXPECT_NE(std::find(fixture.log.begin(), fixture.log.end(), "Start.OnDestroy"), fixture.log.end());
    EXPECT_NE(std::find(fixture.log.begin(), fixture.log.end(), "Main.Awake"), fixture.log.end());
}

TEST(Scenes, HeldActivationWaitsAtNinetyPercent) {
    Scenes fixture;
    test::TestWorld world;
    SceneManager& scenes = world.runtime().scenes();
    fixture.Register(scenes);
    scenes.LoadSceneNow(0);
    bool completed = false;
    auto op = scenes.LoadSceneAsync("Main");
    op->allowSceneActivation = false;
    op->completed = [&](engine::AsyncOperation& done) { completed = done.isDone; };
    // Three times the normal load length, to show that the wait is for the flag and not for more
    // frames.
    world.Frames(scenes.asyncLoadFrames * 3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.GetActiveScene().name(), "Start");
    // The builder must not run before activation: at this point nothing of the new scene exists.
    EXPECT_EQ(fixture.builds[1], 0);
    op->allowSceneActivation = true;
    world.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(scenes.GetActiveScene().name(), "Main");
}

TEST(Scenes, LoadByNameHappensAtTheEndOfTheFrame) {
    Scenes fixture;
    test::TestWorld world;
    SceneManager& scenes = world.runtime().scenes();
    fixture.Register(scenes);
    scenes.LoadSceneNow(0);
    std::vector<std::string> loaded;
    // Added after scene 0 was loaded, so the list is expected to hold "Main" alone.
    scenes.AddSceneLoadedListener([&](engine::Scene& s) { loaded.push_back(s.name()); });
    auto* loader = GameObject::Find("StartRoot")->GetComponent<Recorder>();
    std::string activeDuringFrame;
    // The load is requested in Update and the active scene is read in LateUpdate of the same
    // frame, which shows that the switch waits until the callbacks are over.
    loader->hook = [&](const std::string& callback) {
        if (callback == "Update" && engine::Time::frameCount == 1) scenes.LoadScene("Main");
        if (callback == "LateUpdate") activeDuringFrame = scenes.GetActiveScene().name();
    };
    world.Frames(1);
    EXPECT_EQ(activeDuringFrame, "Start");
    EXPECT_EQ(scenes.GetActiveScene().name(), "Main");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(scenes.BuildIndexOf("Main"), 1);
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 2);
}

TEST(Scenes, UnknownScenesAreLoggedAndIgnored) {
    Scenes fixture;
    test::TestWorld world;
    SceneManager& scenes = world.runtime().scenes();
    fixture.Register(scenes);
    scenes.LoadSceneNow(0);
    // Has to exist before the bad calls, which log as they are made or in the frames that follow.
    engine::LogCapture capture;
    scenes.LoadScene("Garage");
    scenes.LoadScene(7);
    auto op = scenes.LoadSceneAsync("Hangar");
    auto opByIndex = scenes.LoadSceneAsync(9);
    scenes.LoadSceneNow(8);
    world.Frames(20);
    // One error for each of the five bad requests: two by LoadScene, two by LoadSceneAsync, one by
    // LoadSceneNow.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 5u);
    EXPECT_TRUE(capture.Contains("Scene 'Garage' is not registered"));
    EXPECT_TRUE(capture.Contains("Scene with build index 7 is not registered"));
    // A failed request still returns an operation that can be read, but it stays unfinished even
    // after 20 frames.
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(opByIndex->isDone);
    EXPECT_EQ(scenes.GetActiveScene().name(), "Start");
    EXPECT_NE(GameObject::Find("StartRoot"), nullptr);
}

TEST(Scenes, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt) {
    Scenes fixture;
    test::TestWorld world;
    SceneManager& scenes = world.runtime().scenes();
    fixture.Register(scenes);
    scenes.LoadSceneNow(0);
    auto* start = GameObject::Find("StartRoot")->GetComponent<Recorder>();
    // Creates a new object from within the teardown, at a moment when the old scene's objects are
    // already being destroyed.
    start->hook = [&](const std::string& callback) {
        if (callback == "OnDestroy")
            GameObject::Create("Debris")->AddComponent<Recorder>(fixture.log, "debris");
    };
    scenes.LoadScene(1);
    world.Frames(2);
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    // One root and one component are what scene 1 builds by itself, so a survivor from the old
    // scene would raise these counts.
    EXPECT_EQ(scenes.GetActiveScene().rootCount(), 1u);
    EXPECT_EQ(world.runtime().liveComponentCount(), 1u);
    // The late object must get its own OnDestroy, not just vanish from the lookup.
    EXPECT_NE(std::find(fixture.log.begin(), fixture.log.end(), "debris.OnDestroy"), fixture.log.end());
}

}  // namespace
