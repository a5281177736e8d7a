#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleSystem;

struct ParticleScene {
    test::TestWorld world;
    engine::GameObject* object = engine::GameObject::Create("Fx");
    ParticleSystem* ps = nullptr;

    explicit ParticleScene(bool playOnAwake = true) {
        world.runtime().BeginBuild();
        ps = object->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->looping = false;
        ps->duration = 1;
        ps->rateOverTime = 0;
        ps->startLifetime = 5;
        world.runtime().EndBuild();
    }
};

TEST(ParticleSystem, RateAndBurstsEmitOnTheirFrames) {
    ParticleScene s;
    s.ps->rateOverTime = 10;
    s.ps->bursts = {{0, 5}, {0.5f, 3}, {0.25f, 2, 3, 0.1f}};
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 5);
    s.world.Frames(14);  // 0.25 s: 2 from the rate, the first repeat of the third burst
    EXPECT_EQ(s.ps->particleCount(), 5 + 2 + 2);
    s.world.Frames(15);  // 0.5 s
    EXPECT_EQ(s.ps->particleCount(), 5 + 5 + 3 + 2 * 3);
    s.world.Frames(30);
    EXPECT_EQ(s.ps->particleCount(), 5 + 10 + 3 + 2 * 3);
    EXPECT_FALSE(s.ps->isEmitting());
    EXPECT_TRUE(s.ps->isPlaying());
    s.world.Frames(60);
    EXPECT_EQ(s.ps->particleCount(), 5 + 10 + 3 + 2 * 3);
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetimeAndTheSystemStops) {
    ParticleScene s;
    s.ps->startLifetime = 1;
    s.ps->bursts = {{0, 4}};
    s.world.Frames(60);
    EXPECT_EQ(s.ps->particleCount(), 4);
    EXPECT_NEAR(s.ps->particles()[0].age, 59.0 / 60, 1e-4);
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 0);
    EXPECT_FALSE(s.ps->isPlaying());
    EXPECT_TRUE(s.ps->isStopped());
}

TEST(ParticleSystem, StartDelayHoldsEmission) {
    ParticleScene s(false);
    s.ps->startDelay = 0.5f;
    s.ps->bursts = {{0, 1}};
    s.ps->Play();
    s.world.Frames(29);
    EXPECT_EQ(s.ps->particleCount(), 0);
    s.world.Frames(2);
    EXPECT_EQ(s.ps->particleCount(), 1);
}

TEST(ParticleSystem, LoopingRepeatsBurstsEveryCycle) {
    ParticleScene s;
    s.ps->looping = true;
    s.ps->duration = 0.5f;
    s.ps->bursts = {{0, 2}};
    s.world.Frames(60);
    EXPECT_EQ(s.ps->particleCount(), 4);
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 6);
    EXPECT_TRUE(s.ps->isEmitting());
}

TEST(ParticleSystem, StopPauseClearAndEmit) {
    ParticleScene s;
    s.ps->looping = true;
    s.ps->rateOverTime = 60;
    s.world.Frames(10);
    EXPECT_EQ(s.ps->particleCount(), 10);
    s.ps->Stop();
    s.world.Frames(10);
    EXPECT_EQ(s.ps->particleCount(), 10);
    EXPECT_FALSE(s.ps->isPlaying());
    s.ps->Pause();
    float age = s.ps->particles()[0].age;
    s.world.Frames(10);
    EXPECT_FLOAT_EQ(s.ps->particles()[0].age, age);
    s.ps->Clear();
    s.ps->Emit(3);
    EXPECT_EQ(s.ps->particleCount(), 3);
    s.ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(s.ps->particleCount(), 0);
    s.ps->maxParticles = 5;
    s.ps->Emit(8);
    EXPECT_EQ(s.ps->particleCount(), 5);
}

TEST(ParticleSystem, PlayOnAwakeOffWaitsForPlayWhichReachesChildren) {
    ParticleScene s(false);
    s.ps->bursts = {{0, 1}};
    s.world.runtime().BeginBuild();
    auto* child = engine::GameObject::Create("Glow", s.object)->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->rateOverTime = 0;
    child->bursts = {{0, 2}};
    s.world.runtime().EndBuild();
    s.world.Frames(5);
    EXPECT_EQ(s.ps->particleCount() + child->particleCount(), 0);
    s.ps->Play();
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 1);
    EXPECT_EQ(child->particleCount(), 2);
}

TEST(ParticleSystem, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleScene s;
    s.ps->bursts = {{0, 200}};
    s.world.Frames(1);
    s.object->SetActive(false);
    EXPECT_EQ(s.ps->particleCount(), 0);
    s.object->SetActive(true);
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 200);
}

TEST(ParticleSystem, GradientStartColoursAndEmitOverrides) {
    ParticleScene s(false);
    s.ps->startColorGradient =
        engine::Gradient({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{0.5f, 0}, {0.5f, 1}});
    s.ps->Emit(50);
    bool sawRed = false, sawBlue = false;
    for (auto& p : s.ps->particles()) {
        EXPECT_NEAR(p.color.r + p.color.b, 1, 1e-4);
        EXPECT_FLOAT_EQ(p.color.a, 0.5f);
        sawRed |= p.color.r > 0.8f;
        sawBlue |= p.color.b > 0.8f;
    }
    EXPECT_TRUE(sawRed && sawBlue);
    s.ps->Emit({engine::Color::Black(), 2.f, 0.5f, engine::Vector3{1, 2, 3}}, 1);
    const auto& last = s.ps->particles().back();
    EXPECT_EQ(last.color, engine::Color::Black());
    EXPECT_EQ(last.size, 2);
    EXPECT_EQ(last.position, (engine::Vector3{1, 2, 3}));
}

// Ageing drops spent particles wherever they stand and moves the others, bit for bit as a
// plain walk over the list does: lifetimes vary, so the first, the last and runs in between die.
TEST(ParticleSystem, AgeingMatchesAPlainWalkBitForBit) {
    ParticleScene s(false);
    s.ps->simulationSpeed = 1.3f;
    s.ps->startSpeed = 2;
    const float lifetimes[] = {0.05f, 0.4f, 0.1f, 0.02f, 0.25f, 0.02f, 0.6f, 0.08f};
    auto reference = [](std::vector<engine::Particle> particles, float step) {
        std::vector<engine::Particle> kept;
        for (engine::Particle p : particles) {
            p.age += step;
            if (p.age + 1e-6 >= p.lifetime) continue;
            p.position = p.position + p.velocity * step;
            kept.push_back(p);
        }
        return kept;
    };
    size_t emitted = 0, died = 0;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 3 == 0 && frame < 60)
            for (int i = 0; i < 5; ++i) {
                float lifetime = lifetimes[emitted++ % std::size(lifetimes)];
                s.ps->Emit({{}, {}, lifetime, engine::Vector3{0.1f * i, -0.3f, 0}}, 1);
            }
        const std::vector<engine::Particle> before = s.ps->particles();
        s.world.Frames(1);
        const std::vector<engine::Particle> expected =
            reference(before, static_cast<float>(engine::Time::deltaTime * 1.3f));
        died += before.size() - expected.size();
        ASSERT_EQ(s.ps->particles().size(), expected.size()) << "frame " << frame;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(std::memcmp(&s.ps->particles()[i], &expected[i], sizeof(engine::Particle)), 0)
                << "frame " << frame << ", particle " << i;
    }
    EXPECT_EQ(died, emitted) << "each has died, the last ones too";
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEnds) {
    engine::Gradient g({{{0, 0, 0, 1}, 0.5f}, {{1, 1, 1, 1}, 1}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(g.Evaluate(0.2f).r, 0);
    EXPECT_NEAR(g.Evaluate(0.2f).a, 0.8f, 1e-6);
    EXPECT_NEAR(g.Evaluate(0.75f).g, 0.5f, 1e-6);
    EXPECT_EQ(g.Evaluate(2), (engine::Color{1, 1, 1, 0}));
    EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::White());
}

}  // namespace
