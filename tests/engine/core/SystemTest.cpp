/*
 * Checks that the runtime calls its systems by rising order value, keeps the order of registration
 * among equals, and copes with a removal in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

struct Probe : engine::System {
    Probe(std::string n, int o, std::vector<std::string>& l) : name(std::move(n)), rank(o), log(l) {}
    void OnInput() override {
        log.push_back(name);
        if (onInput) onInput();
    }
    int order() const override { return rank; }
    std::string name;
    int rank;
    std::vector<std::string>& log;
    std::function<void()> onInput;
};

TEST(RuntimeSystems, RunByOrderAndSurviveRemovalDuringAFrame) {
    test::TestWorld world;
    std::vector<std::string> log;
    Probe world2("world", 0, log), ui("ui", -100, log), late("late", 10, log), other("other", 0, log);
    auto& rt = world.runtime();
    // Added out of order on purpose: -100 must still come first and 10 last, while the two at 0
    // stay as added.
    rt.AddSystem(&world2);
    rt.AddSystem(&late);
    rt.AddSystem(&ui);
    rt.AddSystem(&other);
    world.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ui", "world", "other", "late"}));

    // The UI system removes the next one mid-frame: the removed one is skipped, the rest run.
    ui.onInput = [&] { rt.RemoveSystem(&world2); };
    log.clear();
    world.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ui", "other", "late"}));
    // The runtime holds pointers to these locals, which are destroyed before the world, so they
    // are taken out first.
    rt.RemoveSystem(&ui);
    rt.RemoveSystem(&other);
    rt.RemoveSystem(&late);
}

}  // namespace
