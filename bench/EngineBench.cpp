#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"

namespace {

// A component that updates every frame and runs one endless routine.
class Busy : public engine::Component {
  public:
    explicit Busy(bool waitsSeconds) : waitsSeconds_(waitsSeconds) {}
    long work = 0;

  protected:
    void Start() override { StartCoroutine(Loop()); }
    void Update() override { ++work; }

  private:
    engine::Routine Loop() {
        for (;;) {
            if (waitsSeconds_) {
                co_await engine::WaitForSeconds(0.05);
            } else {
                co_await engine::NextFrame();
            }
            ++work;
        }
    }
    bool waitsSeconds_;
};

constexpr int kComponents = 200;

// One frame of 200 active components; the argument is the percentage whose routine waits
// scaled seconds (the others wait for the next frame).
void FrameOf200Components(benchmark::State& state) {
    engine::Statics::ResetAll();
    auto clock = std::make_shared<engine::ManualClock>(*engine::ParseIso8601("2026-01-15T12:00:00Z"));
    {
        engine::Runtime runtime(clock);
        const int secondsShare = static_cast<int>(state.range(0));
        for (int i = 0; i < kComponents; ++i)
            engine::GameObject::Create("Car" + std::to_string(i))->AddComponent<Busy>(i % 100 < secondsShare);
        runtime.Step(engine::kFixedStepSeconds);
        for (auto _ : state) runtime.Step(engine::kFixedStepSeconds);
        state.SetItemsProcessed(state.iterations() * kComponents);
        state.counters["routines"] = static_cast<double>(runtime.runningRoutineCount());
    }
    engine::DeviceClock::Install(nullptr);
    engine::Statics::ResetAll();
}
BENCHMARK(FrameOf200Components)->Arg(0)->Arg(50)->Arg(100)->ArgName("secondsWaitPercent");

}  // namespace
