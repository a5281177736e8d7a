/*
 * Runs ParticleSystem through the frames of a test world and checks how many particles live, how
 * old they are and whether the system still plays or emits. ParticleScene supplies a quiet,
 * non-looping system, to which a test adds the rate, bursts or lifetime it needs. Frames last 1/60
 * s. A burst particle ends the frame it appears in at age 0, while one emitted by hand between
 * frames ages in the very next frame. Ageing, occasional reads and the uniform draw are held to
 * plain references bit for bit, and Gradient is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include "engine/anim/AnimMath.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleSystem;

struct ParticleScene {
    test::TestWorld world;
    engine::GameObject* object = engine::GameObject::Create("Fx");
    ParticleSystem* ps = nullptr;

    // The settings are made between BeginBuild and EndBuild, so the system is configured,
    // playOnAwake included, when the build ends. With a rate of 0, emission is left to what the
    // test adds, and the 5 s lifetime keeps counts simply adding up in the shorter tests.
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
    // A burst is a time and a count, optionally followed by a number of repeats and their
    // interval. The third one emits 2 particles at 0.25, 0.35 and 0.45 s, which makes 6 by half a
    // second.
    s.ps->bursts = {{0, 5}, {0.5f, 3}, {0.25f, 2, 3, 0.1f}};
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 5);
    s.world.Frames(14);  // 0.25 s: 2 from the rate, the first repeat of the third burst
    EXPECT_EQ(s.ps->particleCount(), 5 + 2 + 2);
    s.world.Frames(15);  // 0.5 s
    EXPECT_EQ(s.ps->particleCount(), 5 + 5 + 3 + 2 * 3);
    s.world.Frames(30);
    EXPECT_EQ(s.ps->particleCount(), 5 + 10 + 3 + 2 * 3);
    // The one-second cycle is over, so emission has ended, but the system counts as playing while
    // particles are left. The next second adds none, and none reaches its 5 s lifetime.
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
    // The particles appear during frame 1 at age 0 and age from frame 2 on, hence 59/60 after
    // frame 60. Frame 61 brings them to their lifetime, and with the last one gone the system
    // stops by itself.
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
    // The delay is up at frame 30. Looking after 29 and 31 frames leaves open which of frames 30
    // and 31 emits.
    s.world.Frames(2);
    EXPECT_EQ(s.ps->particleCount(), 1);
}

TEST(ParticleSystem, LoopingRepeatsBurstsEveryCycle) {
    ParticleScene s;
    s.ps->looping = true;
    s.ps->duration = 0.5f;
    s.ps->bursts = {{0, 2}};
    // A 0.5 s cycle is 30 frames, so the burst comes on frames 1 and 31, giving 4, and again on
    // frame 61.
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
    // Stop ends emission but leaves the ten particles alive. isPlaying turns false even so, unlike
    // when a cycle runs out by itself with particles left.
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
    // The limit cuts a request short instead of refusing it: 8 are asked for and 5 are made.
    s.ps->maxParticles = 5;
    s.ps->Emit(8);
    EXPECT_EQ(s.ps->particleCount(), 5);
}

TEST(ParticleSystem, PlayOnAwakeOffWaitsForPlayWhichReachesChildren) {
    ParticleScene s(false);
    s.ps->bursts = {{0, 1}};
    s.world.runtime().BeginBuild();
    auto* child = engine::GameObject::Create("Glow", s.object)->AddComponent<ParticleSystem>();
    // The child would not start by itself either, so its 2 particles show that the parent's Play
    // reached it.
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
    // Deactivating empties the system at once. On activation playOnAwake starts the cycle from 0,
    // so the burst at 0 is emitted again.
    s.object->SetActive(false);
    EXPECT_EQ(s.ps->particleCount(), 0);
    s.object->SetActive(true);
    s.world.Frames(1);
    EXPECT_EQ(s.ps->particleCount(), 200);
}

TEST(ParticleSystem, GradientStartColoursAndEmitOverrides) {
    ParticleScene s(false);
    // Red at 0 blends into blue at 1, so the two add up to 1 at each point, while both alpha keys
    // hold 0.5. Finding strong red and strong blue shows that the picks spread over the gradient.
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
    // The order decides the bits: age first, drop what is spent, then move the rest. 1e-6 is a
    // double, so the test is done in double although the ages are stored as float.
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
                // Eight lifetimes are dealt out five at a time, so successive batches begin at
                // different places in the table and deaths fall at varying positions in the list.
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
    // The last batch is emitted at frame 57. Even a lifetime of 0.6 s takes only 28 steps of
    // 1.3/60 s, so the list is empty before the 90 frames are over.
    EXPECT_EQ(died, emitted) << "each has died, the last ones too";
}

// Particles move only when read: two systems alike, one read every frame and one read now and
// then, hold the same particles bit for bit whenever the second is read, across gaps in which
// steps no particle needs are forgotten, deaths, a clear and frames of differing length.
TEST(ParticleSystem, ParticlesReadNowAndThenMatchThoseReadEveryFrame) {
    test::TestWorld world;
    world.runtime().BeginBuild();
    ParticleSystem* systems[2];
    for (ParticleSystem*& ps : systems) {
        ps = engine::GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        ps->rateOverTime = 40;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 3;
        ps->duration = 1;
        // The same seed makes both systems draw the same random values, so a difference can only
        // come from how they are read.
        ps->SetRandomSeed(11);
    }
    world.runtime().EndBuild();
    // Reads on neighbouring frames, such as 300 to 302, alternate with gaps such as 71 to 250, in
    // which particles are born and die unread. The Clear on frame 320 falls in the gap from 302 to
    // 450.
    const int reads[] = {2, 3, 7, 40, 70, 71, 250, 300, 301, 302, 450, 600};
    size_t next = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        engine::Time::timeScale = frame % 5 == 0 ? 0.5 : 1;
        if (frame == 320)
            for (ParticleSystem* ps : systems) ps->Clear(false);
        // Long-lived ones that come first once the earlier ones die, steps after the last read.
        if (frame == 150)
            for (ParticleSystem* ps : systems) ps->Emit({{}, {}, 3.f, engine::Vector3{1, 1, 0}}, 2);
        world.Frames(1);
        // Reading brings the particles up to date, so this keeps the first system current on each
        // frame, while the second is left alone until a frame listed in reads.
        const std::vector<engine::Particle> every = systems[0]->particles();
        if (next < std::size(reads) && reads[next] == frame) {
            ++next;
            SCOPED_TRACE(frame);
            const auto& now = systems[1]->particles();
            ASSERT_EQ(now.size(), every.size());
            ASSERT_FALSE(now.empty());
            for (size_t i = 0; i < now.size(); ++i)
                ASSERT_EQ(std::memcmp(&now[i], &every[i], sizeof(engine::Particle)), 0) << "particle " << i;
        }
    }
    EXPECT_EQ(next, std::size(reads));
    // timeScale is shared engine state, so it is put back for the tests that follow.
    engine::Time::timeScale = 1;
}

// A system that has nothing to step leaves the frame's pass; whatever brings it back to work
// brings it back to the pass. Each case ends with the particles it should hold and their age.
TEST(ParticleSystem, ASystemBackToWorkIsSteppedAgain) {
    // The scene below has a burst of 4, a 0.5 s cycle and a 0.75 s lifetime, so after 90 frames it
    // is empty and stopped. Burst particles miss the step of the frame they appear in, giving
    // 29/60 after 30 frames; those emitted by hand between frames get all 30 steps, giving 0.5.
    struct Case {
        const char* name;
        std::function<void(ParticleScene&)> run;
        int count;
        float age;
    };
    const std::vector<Case> cases = {
        {"played again after its cycle ended",
         [](ParticleScene& s) {
             s.world.Frames(90);
             s.ps->Play();
             s.world.Frames(30);
         },
         4, 29 / 60.f},
        {"emitted by hand once stopped",
         [](ParticleScene& s) {
             s.world.Frames(90);
             s.ps->Emit(2);
             s.world.Frames(30);
         },
         2, 0.5f},
        {"paused, then played on",
         [](ParticleScene& s) {
             s.world.Frames(10);
             s.ps->Pause();
             s.world.Frames(30);
             s.ps->Play();
             s.world.Frames(20);
         },
         4, 29 / 60.f},
        {"cleared, then emitted by hand",
         [](ParticleScene& s) {
             s.world.Frames(10);
             s.ps->Stop();
             s.ps->Clear();
             s.world.Frames(10);
             s.ps->Emit(3);
             s.world.Frames(30);
         },
         3, 0.5f},
        {"emitted while its object was inactive",
         [](ParticleScene& s) {
             s.world.Frames(90);
             s.object->SetActive(false);
             // Otherwise activating the object would play the system again and add the burst of 4.
             // The 10 inactive frames must not age the particle, which ends with 30 steps.
             s.ps->playOnAwake = false;
             s.ps->Emit(1);
             s.world.Frames(10);
             s.object->SetActive(true);
             s.world.Frames(30);
         },
         1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleScene s;
        s.ps->startLifetime = 0.75f;
        s.ps->duration = 0.5f;
        s.ps->bursts = {{0, 4}};
        c.run(s);
        ASSERT_EQ(s.ps->particleCount(), c.count);
        EXPECT_NEAR(s.ps->particles()[0].age, c.age, 1e-4);
        // Another half second takes the ages past 0.75, provided the system is still being
        // stepped.
        s.world.Frames(30);
        EXPECT_TRUE(s.ps->isStopped()) << "the particles died on the pass";
    }
}

// The spent test on a precomputed age gives what `age + 1e-6 >= lifetime` gives, for every age:
// the age found passes it and the float below does not.
TEST(ParticleSystem, SpentAgeIsTheLeastAgePassingTheLifetimeTest) {
    constexpr double kSlack = 1e-6;
    const float inf = std::numeric_limits<float>::infinity();
    const float lifetimes[] = {
        1,     0.3f,          0.6f,     1.2f,    5,
        1e-6f, 1.0000001e-6f, 3e-7f,    0,       -0.f,
        -2,    1e7f,          16777216, 3.4e38f, std::numeric_limits<float>::denorm_min(),
        inf};
    for (float lifetime : lifetimes) {
        SCOPED_TRACE(lifetime);
        // For a lifetime of 1 the result lies slightly below 1, because floats there are about
        // 6e-8 apart, far finer than the slack. For 16777216 they are at least 1 apart, so it is
        // the lifetime itself, and for 0 it is negative.
        const float at = engine::anim::Reached(lifetime, kSlack);
        EXPECT_TRUE(static_cast<double>(at) + kSlack >= lifetime);
        const float below = std::nextafter(at, -inf);
        EXPECT_FALSE(static_cast<double>(below) + kSlack >= lifetime) << "not the least";
    }
    // Kept out of the table because no float lies below minus infinity, so the second check could
    // not hold. NaN stays NaN, and comparing an age with it gives false.
    EXPECT_EQ(engine::anim::Reached(-inf, kSlack), -inf);
    EXPECT_TRUE(std::isnan(engine::anim::Reached(std::nanf(""), kSlack)));
}

// The hand-written uniform draw must give the library's floats bit for bit, the edges of the
// rounding to float included, and use the generator the same way.
TEST(ParticleSystem, UniformDrawMatchesTheLibraryBitForBit) {
    // Returns one chosen value, so the same edge can be fed to both draws. min and max claim the
    // full 32-bit range, as std::mt19937 does, so the library scales the value in the same way.
    struct Fixed {
        using result_type = std::mt19937::result_type;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return 0xffffffffu; }
        result_type value;
        result_type operator()() { return value; }
    };
    // A float holds 24 significant bits, so rounding starts above 0x1000000: 0x1000001 goes down
    // to 0x1000000 and 0x1000003 up to 0x1000004. At the top, 0xffffff7f still rounds down, while
    // 0xffffff80 becomes 2^32, which would make the fraction exactly 1.
    const uint32_t edges[] = {0,          1,          2,          0xffffff,   0x1000000,  0x1000001,
                              0x1000002,  0x1000003,  0x7fffffff, 0x80000000, 0x80000080, 0x80000180,
                              0xfffffe7f, 0xffffff7f, 0xffffff80, 0xffffff81, 0xfffffffe, 0xffffffff};
    const std::pair<float, float> ranges[] = {{0, 6.2831853f}, {0, 1}, {-3.5f, 2.25f}};
    for (auto [from, to] : ranges) {
        for (uint32_t value : edges) {
            Fixed a{value}, b{value};
            const float want = std::uniform_real_distribution<float>(from, to)(a);
            const float got = engine::anim::UniformFloat(b, from, to);
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << value;
        }
        std::mt19937 lib(0x5eed), ours(0x5eed);
        // Counted rather than checked one by one, so a mismatch does not print thousands of
        // failures.
        int differing = 0;
        for (int i = 0; i < 200000; ++i) {
            const float want = std::uniform_real_distribution<float>(from, to)(lib);
            differing += std::bit_cast<uint32_t>(engine::anim::UniformFloat(ours, from, to)) !=
                         std::bit_cast<uint32_t>(want);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(lib(), ours()) << "the streams stay in step";
    }
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEnds) {
    // Colour and alpha have separate keys. At 0.2 the colour is still ahead of its first key and
    // holds black, while alpha has gone a fifth of the way from 1 to 0. 0.75 is halfway between
    // the colour keys, hence 0.5.
    engine::Gradient g({{{0, 0, 0, 1}, 0.5f}, {{1, 1, 1, 1}, 1}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(g.Evaluate(0.2f).r, 0);
    EXPECT_NEAR(g.Evaluate(0.2f).a, 0.8f, 1e-6);
    EXPECT_NEAR(g.Evaluate(0.75f).g, 0.5f, 1e-6);
    EXPECT_EQ(g.Evaluate(2), (engine::Color{1, 1, 1, 0}));
    EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::White());
}

}  // namespace
