/*
 * Builds small scenes and checks what short-lived visuals do over simulated time: bursts, pooled
 * end-line texts, the turbo trail, confetti, the booster label and flying coins. EffectsWorld
 * wires a ParticleManager to its parents and anchors; PoolWorld adds an end line to it, and
 * LabelWorld adds the label with the windows it waits for. A test calls a component directly,
 * moves the clock by frames or seconds, then looks at what exists, what is active and where it
 * stands. Times are checked in pairs, just before and just after a change is due, so the order of
 * the Advance calls is part of each expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/EndpointController.h"
#include "playfield/ImportantPointsRepository.h"
#include "progression/DailyRewardsManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"
#include "ui/BoosterAnimLableController.h"
#include "ui/CollectCoins.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleController.h"
#include "ui/ParticleLauncher.h"
#include "ui/ParticleManager.h"
#include "ui/ParticlePoolManager.h"
#include "ui/RewardAfterRound.h"

namespace {

// The lambda copies the name and duration, so the template stays usable after the arguments are
// gone. Looping is off, which gives the system a finite duration for code that derives a lifetime
// from it.
engine::Prefab Effect(const std::string& name, float duration = 1) {
    return [name, duration](engine::GameObject& object) {
        object.SetName(name);
        auto* system = object.AddComponent<engine::ParticleSystem>();
        system->duration = duration;
        system->looping = false;
    };
}

// The effect manager with its parents and anchors, every template a named particle system.
struct EffectsWorld {
    test::TestWorld world;
    ParticleManager* fx = nullptr;
    ParentsRepository* parents = nullptr;
    ImportantPointsRepository* points = nullptr;

    EffectsWorld() {
        engine::GameObject* repository = world.Object("Parents");
        parents = repository->AddComponent<ParentsRepository>();
        // Each of the four members gets its own object, so counting the children of one parent
        // cannot pick up a burst placed under another.
        for (auto member : {&ParentsRepository::particles, &ParentsRepository::FX,
                            &ParentsRepository::CenterCoinUI, &ParentsRepository::rewardAmountsAfterRound})
            parents->*member = world.Object("Parent", repository);
        points = world.Object("Points")->AddComponent<ImportantPointsRepository>();
        points->raceStartPoint = world.Object("Start");
        points->raceStartPoint->transform().SetPosition({-2, -3, 0});
        points->topCoin = world.Object("TopCoin");
        points->centerCoin = world.Object("CenterCoin");
        points->diamond = world.Object("Diamond");
        fx = world.Object("Effects")->AddComponent<ParticleManager>();
        fx->startPointParticle = Effect("StartPoint");
        // Most templates keep the default duration of 1. The removal pair and the end point
        // differ, so a lifetime read from the template can be told from one fixed by the play
        // method.
        fx->removingCarParticle = Effect("Removing", 0.8f);
        fx->removingCarParticle2 = Effect("Removing2", 0.5f);
        fx->roundingFX = Effect("Rounding");
        fx->BoxParticle = Effect("Box");
        fx->poofStart = Effect("Poof");
        fx->coinCollectFx = Effect("CoinFx");
        fx->diamondCollectFx = Effect("DiamondFx");
        fx->endPointParticle = Effect("EndPoint", 0.6f);
        fx->trashPosition = world.Object("Trash");
        fx->trashPosition->transform().SetPosition({3, -4, 0});
    }

    // Counts the children not yet marked destroyed, because a destroyed child may still be listed
    // under its parent. Each comparison adds 0 or 1 to the total.
    size_t Under(engine::Ref<engine::GameObject> ParentsRepository::*parent) const {
        size_t alive = 0;
        const engine::GameObject* p = (parents->*parent).get();
        for (size_t i = 0; i < p->childCount(); ++i) alive += !p->GetChild(i)->destroyed();
        return alive;
    }
};

TEST(SceneEffects, EachBurstLivesItsTimeUnderItsParent) {
    struct Case {
        const char* name;
        std::function<void(ParticleManager&)> play;
        engine::Ref<engine::GameObject> ParentsRepository::*parent;
        // Seconds from the play call until the burst is gone. Start point, box, poof and centre
        // coins outlive their template's duration of 1, so their time does not come from the
        // template; the end point's 0.6 equals its template's.
        double lifeSeconds;
    };
    const std::vector<Case> cases = {
        {"start point", [](ParticleManager& p) { p.PlayStartPointParticle(); }, &ParentsRepository::particles,
         1.2},
        {"behind new car",
         [](ParticleManager& p) {
             p.PlayFxBehindNewCar({1, 1, 5});
         },
         &ParentsRepository::FX, 1},
        {"box",
         [](ParticleManager& p) {
             p.PlayBoxParticle({1, 1, 0});
         },
         &ParentsRepository::FX, 2},
        {"poof",
         [](ParticleManager& p) {
             p.PlayPoofStar({1, 1, 0});
         },
         &ParentsRepository::FX, 2},
        {"end point",
         [](ParticleManager& p) {
             p.PlayParticle(p.endPointParticle, {0, 0, 0});
         },
         &ParentsRepository::particles, 0.6},
        {"centre coins", [](ParticleManager& p) { p.PlayCoinCollectFx(0); }, &ParentsRepository::CenterCoinUI,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsWorld w;
        c.play(*w.fx);
        w.world.Frames(1);
        EXPECT_EQ(w.Under(c.parent), 1u);
        // For the start point's 1.2 s the burst must still exist after one frame plus 1.15 s and
        // be gone 0.1 s later. The margin of 0.05 s on each side absorbs the frame steps.
        w.world.Advance(c.lifeSeconds - 0.05);
        EXPECT_EQ(w.Under(c.parent), 1u);
        w.world.Advance(0.1);
        EXPECT_EQ(w.Under(c.parent), 0u);
    }
}

TEST(SceneEffects, PlacesBurstsWhereTheyBelong) {
    EffectsWorld w;
    // The call order fixes the child indexes read below: the car burst is child 0 of FX and the
    // box burst child 1, while the start burst goes under the other parent.
    w.fx->PlayFxBehindNewCar({1, 2, 5});
    w.fx->PlayBoxParticle({1, 2, 0});
    w.fx->PlayStartPointParticle();
    const engine::GameObject* fxParent = w.parents->FX.get();
    // The given depth of 5 is dropped to 0 for the car burst, and the box burst is raised by 0.3,
    // from 2 to 2.3. The start burst takes its place from raceStartPoint.
    EXPECT_EQ(fxParent->GetChild(0)->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(fxParent->GetChild(1)->transform().position(), (engine::Vector3{1, 2.3f, 0}));
    EXPECT_EQ(w.parents->particles->GetChild(0)->transform().position(), (engine::Vector3{-2, -3, 0}));

    // A thrown-away vehicle: a burst at the bin, a second 0.2 s later.
    EffectsWorld bin;
    // The position passed in differs from the bin on all three axes, so the next check shows that
    // the burst takes the bin's place, with 0.1 added to its depth.
    bin.fx->CarDeletingParticle({9, 9, 9});
    EXPECT_TRUE(bin.fx->playEndparticle);
    EXPECT_EQ(bin.parents->particles->GetChild(0)->transform().position(), (engine::Vector3{3, -4, 0.1f}));
    // The checks fall at 0.15 s and 0.25 s, on either side of the 0.2 s delay. The first burst
    // must still be alive at the second check, or the count would not reach 2.
    bin.world.Advance(0.15);
    EXPECT_EQ(bin.Under(&ParentsRepository::particles), 1u);
    bin.world.Advance(0.1);
    EXPECT_EQ(bin.Under(&ParentsRepository::particles), 2u);
    bin.world.Advance(0.2);
    // By 0.45 s in total the flag raised by the call is down again.
    EXPECT_FALSE(bin.fx->playEndparticle);
}

TEST(SceneEffects, TheEarningsEffectExistsOnceBetweenStartAndEnd) {
    EffectsWorld w;
    int made = 0;
    // The template counts its own runs through a reference, so the test sees how many effects were
    // built and not merely whether one exists.
    w.fx->earningsParticle = [&made](engine::GameObject& object) {
        ++made;
        object.SetName("Earnings");
    };
    w.fx->playEarningsParticle();
    w.fx->playEarningsParticle();
    EXPECT_EQ(made, 1);
    w.fx->DestroyEarningsParticle();
    // The frame lets the destruction take effect, after which the reference reads as empty and the
    // next play call can build a new effect.
    w.world.Frames(1);
    EXPECT_FALSE(w.fx->earningParticleObject);
    w.fx->playEarningsParticle();
    EXPECT_EQ(made, 2);
}

// The end line's pools: texts under the parent they were given, 20 to start.
struct PoolWorld : EffectsWorld {
    EndpointController* line = nullptr;
    ParticlePoolManager* pool = nullptr;

    PoolWorld() {
        engine::GameObject* object = world.Object("EndLine");
        // The depth of 0.3 matters to the burst test: a burst is expected one unit lower in z, at
        // -0.7.
        object->transform().SetPosition({0, -3, 0.3f});
        line = object->AddComponent<EndpointController>();
        // The label's own text is the one its marker names, not the first one found.
        line->rewardAmountAfterRoundPrefab = [](engine::GameObject& label) {
            label.SetName("RewardAmountAfterRound");
            label.AddComponent<engine::WorldText>()->text = "caption";
            // The amount sits on a child while the caption sits on the label itself, so code that
            // wrote to the label's own WorldText would overwrite "caption" and fail the first pool
            // test.
            engine::GameObject* amount = engine::GameObject::Create("Amount", &label);
            label.AddComponent<RewardAfterRound>()->rewardText = amount->AddComponent<engine::WorldText>();
        };
        world.Frames(1);
    }
    // The fixture does not add the pool itself; it is looked up on the end line's object. The
    // result is dereferenced directly, so the pool must exist by then, and the tests ask for it
    // after their first show call.
    ParticlePoolManager& Pool() { return *line->gameObject().GetComponent<ParticlePoolManager>(); }
};

TEST(EndLinePools, GrowOnlyWhileTheFirstObjectStillShows) {
    PoolWorld w;
    w.line->ShowCoinIndicator(1500, {0, -3, 0});
    ParticlePoolManager& pool = w.Pool();
    ASSERT_EQ(pool.PoolObjects.size(), 20u);
    EXPECT_EQ(w.parents->rewardAmountsAfterRound->childCount(), 20u);
    EXPECT_EQ(pool.PoolObjects[0]->GetComponent<RewardAfterRound>()->rewardText->text,
              CommonFunctions::GetShowableCoinWithUnit(1500));
    EXPECT_EQ(pool.PoolObjects[0]->GetComponent<engine::WorldText>()->text, "caption");
    // The text stands one unit above the point given: y goes from -3 to -2.
    EXPECT_EQ(pool.PoolObjects[0]->transform().position(), (engine::Vector3{0, -2, 0}));
    // With the first call this makes 20 texts taken. Taking the last slot while slot 0 still shows
    // adds one object, giving 21.
    for (int i = 1; i < 20; ++i) w.line->ShowCoinIndicator(10, {0, -3, 0});
    EXPECT_EQ(pool.PoolObjects.size(), 21u) << "the 20th taken while the first shows";
    // This call takes the object just added, which is again the last slot, and slot 0 is still
    // showing, so the pool grows once more.
    w.line->ShowCoinIndicator(10, {0, -3, 0});
    EXPECT_EQ(pool.PoolObjects.size(), 22u);
    w.world.Advance(1.1);  // every text has gone
    // 21 texts were taken before, so the first call here takes slot 21, the last of 22. Slot 0 is
    // now hidden, so the index wraps to 0; the second call takes slot 0 and leaves the index at 1.
    for (int i = 0; i < 2; ++i) w.line->ShowCoinIndicator(10, {0, -3, 0});
    EXPECT_EQ(pool.PoolObjects.size(), 22u);
    EXPECT_EQ(pool._curIndex, 1) << "wrapped to the start without growing";
    // The reused text still shows 0.5 s after it was taken and is gone at 1.1 s, so reuse gives it
    // a full showing again.
    w.world.Advance(0.5);
    EXPECT_TRUE(pool.PoolObjects[0]->activeSelf());
    w.world.Advance(0.6);
    EXPECT_FALSE(pool.PoolObjects[0]->activeSelf());
}

TEST(EndLinePools, BurstsReuseTheLineParticleAndTheRescueGameShowsNothing) {
    PoolWorld w;
    w.line->ShowCoinParticle();
    ParticlePoolManager& pool = w.Pool();
    ASSERT_EQ(pool.PoolObjectsParticle.size(), 20u);
    // The pool's duration equals that of the endPointParticle template, so changing the template's
    // 0.6 in EffectsWorld changes this expectation too.
    EXPECT_FLOAT_EQ(pool.particleDuration, 0.6f);
    EXPECT_EQ(pool.PoolObjectsParticle[0]->transform().position(), (engine::Vector3{0, -3, -0.7f}));
    EXPECT_TRUE(pool.PoolObjectsParticle[0]->activeSelf());
    // At 0.7 s the 0.6 s burst is over. Its object is switched off and kept in the pool, which is
    // what makes reuse possible.
    w.world.Advance(0.7);
    EXPECT_FALSE(pool.PoolObjectsParticle[0]->activeSelf());

    // The manager and a rescue controller together put the scene into the rescue game. From here
    // both show calls must leave the pooled objects inactive.
    w.world.Object("MiniGame")->AddComponent<MiniGameManager>();
    test::RescueController(*w.world.Object("Board"));
    w.line->ShowCoinParticle();
    w.line->ShowCoinIndicator(10, {0, 0, 0});
    for (const auto& object : pool.PoolObjectsParticle) EXPECT_FALSE(object->activeSelf());
    for (const auto& object : pool.PoolObjects) EXPECT_FALSE(object->activeSelf());
}

TEST(TurboTrail, LivesLongerTheSlowerTheLapAndNeverDividesByZero) {
    struct Case {
        float speed, lifetime;
    };
    // The lifetime is (k * speed + 4) / speed, with k depending on the speed. At 3 it is 4.06 / 3,
    // about 1.3533; at 200 it is 7 / 200 = 0.035. The value at 100 is 0.09.
    for (const Case& c :
         {Case{3, (0.02f * 3 + 4) / 3}, Case{100, 0.09f}, Case{200, (0.015f * 200 + 4) / 200}})
        EXPECT_NEAR(ParticleController::StartLifeTimeFor(c.speed), c.lifetime, 1e-6) << c.speed;
    EXPECT_NEAR(ParticleController::StartLifeTimeFor(3), 1.3533f, 1e-4);

    test::TestWorld world;
    engine::GameObject* trail = world.Object("Turbo");
    auto* controller = trail->AddComponent<ParticleController>();
    controller->turboParticle = trail->AddComponent<engine::ParticleSystem>();
    controller->turboParticle->startLifetime = 0.7f;
    // Zero would divide by zero and a negative speed would give a negative lifetime. NaN compares
    // false with every number, so a plain "speed <= 0" test would let it through. In all three
    // cases the earlier 0.7 must stay.
    for (float bad : {0.f, -2.f, std::numeric_limits<float>::quiet_NaN()}) {
        controller->SetStartLifeTime(bad);
        EXPECT_FLOAT_EQ(controller->turboParticle->startLifetime, 0.7f);
    }
    controller->SetStartLifeTime(3);
    EXPECT_NEAR(controller->turboParticle->startLifetime, 1.3533f, 1e-4);
    // The hex pairs are FF = 255, 80 = 128 and 00 = 0, giving 1, 128/255 and 0. Halfway along the
    // gradient the alpha is one half.
    controller->SetParticleColor("FF8000");
    ASSERT_TRUE(controller->turboParticle->startColorGradient.has_value());
    const engine::Color c = controller->turboParticle->startColorGradient->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 128.f / 255, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST(Confetti, BurstsTwoHundredPerEnableOrStreamsWhenLooping) {
    test::TestWorld world;
    engine::GameObject* object = world.Object("Confetti");
    // Enabling is what launches the confetti, so the object stays inactive until the launcher has
    // its particle system.
    object->SetActive(false);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    // With play on awake off and a rate of 0 the system emits nothing by itself, and a lifetime of
    // 100 s keeps particles from expiring, so the count is what the launcher emitted.
    system->playOnAwake = false;
    system->startLifetime = 100;
    system->rateOverTime = 0;
    auto* launcher = object->AddComponent<ParticleLauncher>();
    launcher->particleLauncher = system;
    object->SetActive(true);
    EXPECT_EQ(system->particleCount(), 200);
    object->SetActive(false);
    // Removes the 200 from the first enable so they don't hide the stream counted next.
    system->Clear();
    launcher->looping = true;
    object->SetActive(true);
    world.Advance(1.05);
    // About ten particles a second: 1.05 s gives 10 or 11, and the tolerance of 1 covers where the
    // frames fall.
    EXPECT_NEAR(system->particleCount(), 11, 1);
}

// The label and the windows it waits for.
struct LabelWorld : EffectsWorld {
    HudEvenetHandler* hub = nullptr;
    DailyRewardsManager* daily = nullptr;
    engine::GameObject* offline = nullptr;
    std::vector<int> shownIcons;

    LabelWorld() {
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        daily = world.Object("Daily")->AddComponent<DailyRewardsManager>();
        engine::GameObject* label = world.Object("Label");
        auto* controller = label->AddComponent<BoosterAnimLableController>();
        controller->iconParent = world.Object("Icons", label);
        // Each icon template records its index when it is instantiated, so shownIcons holds the
        // order in which labels appeared. The lambda captures this, so the fixture must stay where
        // it was built.
        for (int i = 0; i < 3; ++i)
            controller->icon.push_back([this, i](engine::GameObject&) { shownIcons.push_back(i); });
        label->SetActive(false);
        fx->speedx2AnimLabel = label;
        offline = world.Object("OfflinePage");
        offline->SetActive(false);
        fx->offlineEarningGo = offline;
        world.Frames(1);
    }
    bool LabelShows() const { return fx->speedx2AnimLabel->activeSelf(); }
};

TEST(BoosterLabel, WaitsForOpenWindowsThenShowsThreeSeconds) {
    LabelWorld w;
    w.offline->SetActive(true);
    w.fx->PlayBoosterLabel(1);
    // Five seconds is longer than a whole showing, so the time spent waiting must not be taken off
    // the label's three seconds.
    w.world.Advance(5);
    EXPECT_FALSE(w.LabelShows());
    w.offline->SetActive(false);
    w.world.Frames(2);
    EXPECT_TRUE(w.LabelShows());
    EXPECT_EQ(w.shownIcons, std::vector<int>{1});
    w.world.Advance(2.9);
    EXPECT_TRUE(w.LabelShows());
    w.world.Advance(0.2);
    EXPECT_FALSE(w.LabelShows());
}

TEST(BoosterLabel, ADailyRewardSeriesShowsOneAfterAnotherAndEndsTheSeries) {
    LabelWorld w;
    // The flag turns the following labels into a series and the count says how many it has. It
    // matches the three labels requested below; both are expected to be cleared once the last has
    // gone.
    w.hub->playAnimationReward = true;
    w.daily->sevethDayCount = 3;
    for (int icon : {0, 1, 2}) w.fx->PlayBoosterLabel(icon);
    // Labels at 1.5 s, 4 s and 6.5 s, each for 2.5 s, back to back.
    const double start = engine::Time::time;
    std::vector<double> starts;
    double hidden = -1;
    // Polls frame by frame for about ten seconds. A new entry in shownIcons marks a start; the end
    // is the first hidden frame after the third start, with -1 meaning not seen yet.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        w.world.Frames(1);
        if (w.shownIcons.size() > starts.size()) starts.push_back(engine::Time::time - start);
        if (!w.LabelShows() && starts.size() == 3 && hidden < 0) hidden = engine::Time::time - start;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 1.5, 0.05);
    EXPECT_NEAR(starts[1], 4, 0.05);
    EXPECT_NEAR(starts[2], 6.5, 0.05);
    EXPECT_NEAR(hidden, 9, 0.05);
    EXPECT_EQ(w.shownIcons, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(w.hub->playAnimationReward);
    EXPECT_EQ(w.daily->sevethDayCount, 0);
}

// A series whose count starts at one or less used to leave the flag set for good: every later
// label then waited in a series that no count ever ended.
TEST(BoosterLabel, ASeriesCountStartingAtOneOrLessStillEndsTheSeries) {
    for (int count : {1, 0, -2}) {
        SCOPED_TRACE(count);
        LabelWorld w;
        w.hub->playAnimationReward = true;
        w.daily->sevethDayCount = count;
        w.fx->PlayBoosterLabel(0);
        // A series label starts after 1.5 s and shows for 2.5 s, so it is over at 4 s, well within
        // the five.
        w.world.Advance(5);
        EXPECT_FALSE(w.hub->playAnimationReward);
        w.fx->PlayBoosterLabel(1);
        // Two frames are far less than the 1.5 s a series waits, so a visible label here proves
        // that the series has ended.
        w.world.Frames(2);
        EXPECT_TRUE(w.LabelShows()) << "a plain label again";
    }
}

// A label may carry what a grant paid in place of its icon's own caption; the next showing of
// the icon has its own caption again.
TEST(BoosterLabel, ACaptionReplacesTheIconsOwnForThatShowing) {
    test::TestWorld world;
    engine::GameObject* label = world.Object("Label");
    auto* controller = label->AddComponent<BoosterAnimLableController>();
    controller->iconParent = world.Object("Icons", label);
    controller->icon.push_back([](engine::GameObject& icon) {
        engine::GameObject::Create("Caption", &icon)->AddComponent<engine::Text>()->text = "Reward";
    });
    const auto caption = [&] {
        // Reads the last child because a new icon is added at the end and the previous one may
        // still be listed before it.
        engine::GameObject* shown =
            controller->iconParent->GetChild(controller->iconParent->childCount() - 1);
        return shown->FindChild("Caption")->GetComponent<engine::Text>()->text;
    };
    controller->SetIcon(0, "+12.2M");
    EXPECT_EQ(caption(), "+12.2M");
    controller->SetIcon(0);
    EXPECT_EQ(caption(), "Reward");
}

TEST(CoinFlight, ACoinAlwaysLands) {
    // At 0, a negative speed or NaN a coin would make no progress towards its target, so its
    // landing has to come from the flight time limit. The 0.15 checks an ordinary flight under the
    // same bound.
    for (float speed : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), 0.15f}) {
        SCOPED_TRACE(speed);
        EffectsWorld w;
        int sparkles = 0;
        w.fx->coinCollectFx = [&sparkles](engine::GameObject&) { ++sparkles; };
        w.points->topCoin->transform().SetPosition({300, 800, 0});
        engine::GameObject* coin = w.world.Object("Coin");
        auto* flight = coin->AddComponent<CollectCoins>();
        flight->speed = speed;
        // This reference becomes empty once the coin is destroyed, whereas the raw pointer would
        // dangle and must not be read after the wait.
        const engine::Ref<engine::GameObject> alive(coin);
        flight->SetCoinDestination(ENUM_coinParticleMode::topPos);
        // The longest possible life of a coin is the start delay, the full flight limit and the
        // destroy delay added up; 0.1 s is slack for frame steps.
        w.world.Advance(CollectCoins::kStartDelaySeconds + CollectCoins::kMaxFlightSeconds +
                        CollectCoins::kDestroyDelaySeconds + 0.1);
        EXPECT_FALSE(alive) << "landed and went";
        EXPECT_EQ(sparkles, 1) << "the arrival sparkle";
    }
}

}  // namespace
