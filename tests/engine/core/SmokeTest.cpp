/*
 * Runs a short path through the engine: a component writes its lifecycle calls to a log, a
 * coroutine counts simulated seconds, and the object that holds both is then destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace {

struct Recorder : engine::Component {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

engine::Routine Ticker(int* count) {
    for (;;) {
        // The wait comes before the count, so nothing is counted until a full second has passed.
        co_await engine::WaitForSeconds(1);
        ++*count;
    }
}

struct RoutineOwner : engine::Component {
    int count = 0;
    void Start() override { StartCoroutine(Ticker(&count)); }
};

TEST(EngineSmoke, LifecycleAndRoutine) {
    test::TestWorld world;
    std::vector<std::string> log;
    auto* o = world.Object("A");
    o->AddComponent<Recorder>(&log, "a");
    world.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    auto* r = o->AddComponent<RoutineOwner>();
    // The extra 0.05 carries the clock past the tenth wait but not the eleventh, hence 10.
    world.Advance(10.05);
    EXPECT_EQ(r->count, 10);
    engine::GameObject::Destroy(o);
    // Destruction is checked after a further frame has run.
    world.Frames(1);
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

}  // namespace
