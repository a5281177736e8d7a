/*
 * Checks that the static logging calls reach the engine log only while an instance exists with its
 * development flag on, and that the first of two instances keeps control. A test sets up its world
 * and instances first and then opens a capture, so the lines it counts come from the calls that
 * follow.
 */
#include "foundations/LogManager.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "support/TestWorld.h"

namespace {

void WriteOneOfEach() {
    LogManager::Log("info line");
    LogManager::Warning("warning line");
    LogManager::Error("error line");
}

TEST(LogManager, WritesOnlyWhileDevelopmentLoggingIsOn) {
    test::TestWorld world;
    {
        engine::LogCapture log;
        WriteOneOfEach();
        EXPECT_TRUE(log.lines().empty()) << "no instance";
    }
    auto* manager = world.Object("Log")->AddComponent<LogManager>();
    {
        engine::LogCapture log;
        WriteOneOfEach();
        EXPECT_TRUE(log.lines().empty()) << "logging off";
    }
    manager->IsDevelopmentLoggingEnabled = true;
    engine::LogCapture log;
    WriteOneOfEach();
    // A fatal check, because the lookups by index below need all three entries.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "info line");
    EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[2].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[2].text, "error line");
}

TEST(LogManager, FirstInstanceWinsAndItsSettingGoverns) {
    test::TestWorld world;
    auto* first = world.Object("First")->AddComponent<LogManager>();
    // A second scene brings its own copy, with logging switched on.
    world.runtime().BeginBuild();
    world.Object("Second")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
    world.runtime().EndBuild();
    world.Frames(1);
    EXPECT_EQ(LogManager::Instance, first);
    // The duplicate takes its whole object with it. Its flag was on, yet the first instance, whose
    // flag is off, decides below.
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    engine::LogCapture log;
    LogManager::Error("hidden");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
