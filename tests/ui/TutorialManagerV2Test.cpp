/*
 * Checks the runner that follows the step table by game events, keeping its position as plain text
 * under "tutorial_step". The saved entry and the steps must be in place before the first frame, as
 * that is when the runner picks its step. Events then move it along through nextId, and a table
 * without the wanted id leaves it with no step.
 */
#include "ui/TutorialManagerV2.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/storage/Preferences.h"
#include "ui/TutorialScene.h"

namespace {

using test::Step;
using test::TutorialScene;

TEST(TutorialManagerV2, StartsFromThePlainEntryAndFollowsNextIdOnMatchingEvents) {
    struct Case {
        const char* saved;  // nullptr: no entry
        int start;
    };
    // An entry that is not a number, like "x3", starts at 1 just as a missing one does.
    for (const Case& c : {Case{nullptr, 1}, Case{"3", 3}, Case{"x3", 1}}) {
        TutorialScene scene;
        if (c.saved) engine::Preferences::SetString("tutorial_step", c.saved);
        TutorialStep jump = Step(3, 0, 7, 2);
        jump.nextId = 10;
        scene.UseSteps({Step(1, 0, 7, 1), jump, Step(10, 0, 7, 3)});
        engine::LogCapture log;
        TutorialManagerV2* runner = TutorialManagerV2::Instance();
        EXPECT_EQ(runner->gameObject().name(), "TutorialManagerV2");
        scene.world.Frames(1);
        EXPECT_EQ(runner->_currentStepId, c.start);
        EXPECT_TRUE(
            log.Contains("Tutorial Step " + std::to_string(c.start) + ": Step " + std::to_string(c.start)));
    }

    TutorialScene scene;
    engine::Preferences::SetString("tutorial_step", "3");
    TutorialStep jump = Step(3, 0, 7, 2);
    jump.nextId = 10;
    scene.UseSteps({jump, Step(10, 0, 7, 3)});
    TutorialManagerV2* runner = TutorialManagerV2::Instance();
    scene.world.Frames(1);
    // Step 3 expects type 7 with value 2. The first event has the wrong value and the second the
    // wrong type, so neither moves it.
    runner->OnGameEvent(7, 3);
    runner->OnGameEvent(6, 2);
    EXPECT_EQ(runner->_currentStepId, 3) << "both the type and the value must match";
    runner->OnGameEvent(7, 2);
    EXPECT_EQ(runner->_currentStepId, 10);
    EXPECT_EQ(engine::Preferences::GetString("tutorial_step"), "10") << "kept in plain text";
    // Step 10 names no successor here, so the id becomes 10 + 1 = 11, which the table lacks.
    runner->GoToNextTutorial();
    EXPECT_EQ(runner->_currentStepId, 11);
    EXPECT_FALSE(runner->_currentStep.has_value());
    runner->Advance();
    runner->OnGameEvent(7, 3);
    EXPECT_EQ(runner->_currentStepId, 11) << "no step, nothing to follow";
}

TEST(TutorialManagerV2, InstanceMakesOneRunnerAndASecondCopyGoes) {
    TutorialScene scene;
    TutorialManagerV2* runner = TutorialManagerV2::Instance();
    EXPECT_EQ(TutorialManagerV2::Instance(), runner);
    engine::GameObject* copy = scene.world.Object("Copy");
    // The copy removes itself within a frame, leaving the first runner registered.
    copy->AddComponent<TutorialManagerV2>();
    scene.world.Frames(1);
    EXPECT_EQ(TutorialManagerV2::_instance, runner);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
}

}  // namespace
