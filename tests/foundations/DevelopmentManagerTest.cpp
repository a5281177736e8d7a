/*
 * Checks which DevelopmentManager the static ins pointer names as instances come and go, and which
 * defaults a fresh one reports in the state dump. Each test builds its own TestWorld and steps
 * frames by hand. Removals are looked for only after a frame has run.
 */
#include "foundations/DevelopmentManager.h"

#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "support/TestWorld.h"

namespace {

TEST(DevelopmentManager, NewestInstanceWins) {
    test::TestWorld world;
    engine::GameObject* oldObject = world.Object("OldScene");
    auto* older = oldObject->AddComponent<DevelopmentManager>();
    EXPECT_EQ(DevelopmentManager::ins, older);
    auto* newer = world.Object("NewScene")->AddComponent<DevelopmentManager>();
    EXPECT_EQ(DevelopmentManager::ins, newer);
    world.Frames(1);
    // Only the older component goes; its object stays.
    EXPECT_EQ(oldObject->GetComponent<DevelopmentManager>(), nullptr);
    EXPECT_NE(engine::GameObject::Find("OldScene"), nullptr);
    EXPECT_EQ(DevelopmentManager::ins, newer);

    engine::GameObject::Destroy(newer);
    world.Frames(1);
    EXPECT_EQ(DevelopmentManager::ins, nullptr);
}

TEST(DevelopmentManager, DefaultsAreThoseOfNormalPlay) {
    test::TestWorld world;
    world.Object("Dev")->AddComponent<DevelopmentManager>();
    nlohmann::json state = engine::StateDump::Collect().at("DevelopmentManager");
    // The exact count fails when a field is added to the dump or dropped from it, so change both
    // together.
    EXPECT_EQ(state.size(), 16u);
    EXPECT_EQ(state.at("TimeIsCorrect"), true);
    EXPECT_EQ(state.at("ActivateDailyReward"), true);
    EXPECT_EQ(state.at("DailyRewardClaimTime"), 86400);
    EXPECT_GT(state.at("DailyRewardStartLevel").get<int>(), 0);
    // The search is case-sensitive and skips values that are not booleans.
    for (auto& [name, value] : state.items()) {
        if (value.is_boolean() && name.find("Test") != std::string::npos) {
            EXPECT_EQ(value, false) << name << " is a test switch";
        }
    }
}

}  // namespace
