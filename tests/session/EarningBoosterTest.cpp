/*
 * Checks the earning booster, which multiplies coin income by five while its time runs. One
 * fixture races a vehicle on a full board, to see that grants add time without multiplying twice
 * and that the end divides once. The other holds the booster alone and checks loading, where the
 * measured absence is taken off the saved seconds once for each measurement. The unlimited boost
 * is followed through saving, loading and the timer on the main screen's icon.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "support/BoardWorld.h"
#include "ui/EarningBoosterTimerHud.h"
#include "ui/ParticleManager.h"

namespace {

using Items = ENUM_RewardItems;

// The saved seconds are read and written under this one key throughout, both as a number and, in
// the stored-value cases, as raw text.
std::string RemainingKey() {
    return ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e);
}

// A board with one level-1 vehicle racing (60 coins a lap, one lap a minute), past the session's
// late start, so the booster is idle and loaded.
class EarningBoosterTest : public ::testing::Test {
  protected:
    test::BoardWorld board;
    EarningBoosterManager* booster = nullptr;
    ParticleManager* particles = nullptr;
    CarController* car = nullptr;

    void SetUp() override {
        particles = board.world.Object("ParticleManager")->AddComponent<ParticleManager>();
        // The effect is given as a function that fills a new object. It is set before the board is
        // built, so it is ready by the time a grant needs it.
        particles->earningsParticle = [](engine::GameObject& effect) { effect.SetName("EarningsGlow"); };
        board.Build();
        board.StartUp();
        board.world.Advance(0.5);
        booster = EarningBoosterManager::ins;
        board.race().AddToRace(1, 1);
        board.world.Frames(2);
        car = board.race().GetCarInSlot(1);
    }

    // The race's income per second, which has to follow the booster just as the coins of a single
    // lap do.
    double Estimate() const { return board.race().incomePerSec; }
};

TEST_F(EarningBoosterTest, AGrantMultipliesOnceAndTheEndDividesOnce) {
    // Measured before any grant, since the later checks compare against it: times five while the
    // booster is on, and exactly this value again at the end.
    const double plainEstimate = Estimate();
    ASSERT_GT(plainEstimate, 0);
    booster->BoostByLuckySpin(150, Items::bySpine);
    EXPECT_TRUE(booster->isTimerRunning);
    EXPECT_TRUE(booster->getEarningx5);
    // 60 coins a lap times five.
    EXPECT_EQ(car->GetCoinEarning(), 300);
    EXPECT_DOUBLE_EQ(Estimate(), plainEstimate * 5);
    EXPECT_TRUE(particles->earningParticleObject);

    // More grants while on add time only.
    booster->AddToRemainingTimeAndPlayTimer(30);
    booster->BoostByLuckySpin(20, Items::byHelicopter);
    // 150 + 30 + 20 = 200 seconds. The helicopter grant adds its time but does not replace the
    // source recorded by the first one.
    EXPECT_EQ(booster->remainingTime, 200);
    EXPECT_EQ(car->GetCoinEarning(), 300);
    EXPECT_DOUBLE_EQ(Estimate(), plainEstimate * 5);
    EXPECT_EQ(booster->getBy, Items::bySpine);

    // Game seconds count it down; the last one switches it off.
    board.world.Advance(199.5);
    EXPECT_TRUE(booster->isTimerRunning);
    board.world.Advance(1);
    EXPECT_FALSE(booster->isTimerRunning);
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_EQ(car->GetCoinEarning(), 60);
    EXPECT_DOUBLE_EQ(Estimate(), plainEstimate);
    EXPECT_EQ(booster->getBy, Items::nothing);
    EXPECT_FALSE(particles->earningParticleObject);
}

TEST_F(EarningBoosterTest, TheSpinPrizeOnAUfoBoostKeepsItsSource) {
    struct Case {
        Items first;
        Items expected;
    };
    for (const Case& c :
         {Case{Items::byHelicopter, Items::byHelicopter}, Case{Items::nothing, Items::bySpine}}) {
        SCOPED_TRACE(static_cast<int>(c.first));
        // The second case starts the booster with no source recorded, which leaves the place free
        // for the later spin to fill. A source that is already set stays.
        booster->BoostByLuckySpin(120, c.first);
        board.world.Advance(70);
        // 120 - 70 = 50 seconds are left, and the spin's 100 bring them to 150.
        ASSERT_EQ(booster->remainingTime, 50);
        booster->BoostByLuckySpin(100, Items::bySpine);
        EXPECT_EQ(booster->remainingTime, 150);
        EXPECT_EQ(booster->getBy, c.expected);
        EXPECT_EQ(car->GetCoinEarning(), 300) << "no second multiplier";
        // Runs out the whole 150 seconds, so the next case starts from an idle booster and plain
        // income.
        board.world.Advance(151);
        EXPECT_FALSE(booster->isTimerRunning);
        EXPECT_EQ(car->GetCoinEarning(), 60);
    }
}

TEST_F(EarningBoosterTest, TheLifetimePackIsSavedAsTheMarkerAndLoadsPermanent) {
    booster->BoostByLuckySpin(600, Items::bySpine);
    // The pack takes over from a boost with 600 seconds on it. The time is replaced, not added to,
    // and the lap stays at 300 because the multiplier is already on.
    booster->ActivatePermanentBooster();
    EXPECT_EQ(booster->remainingTime, EarningBoosterManager::kPermanentSeconds);
    EXPECT_TRUE(booster->isInfiniteBoost);
    EXPECT_EQ(car->GetCoinEarning(), 300);
    booster->SaveRemainingTime();
    // A marker is saved in place of the seconds. A negative number cannot be mistaken for time
    // left, so the load can tell unlimited from a long boost.
    EXPECT_EQ(UplayerPrefs::GetInt(RemainingKey(), 0), -10);

    // The next start: a fresh, idle booster.
    auto* next = board.world.Object("NextStart")->AddComponent<EarningBoosterManager>();
    EXPECT_EQ(EarningBoosterManager::ins, booster) << "first instance wins";
    // The first booster holds the static ins for as long as it exists, so it is destroyed at once,
    // before the component that plays the next start is created.
    engine::GameObject::DestroyImmediate(&booster->gameObject());
    next = board.world.Object("NextStart2")->AddComponent<EarningBoosterManager>();
    board.world.Frames(1);
    next->LoadRemainingTime();
    EXPECT_TRUE(next->isInfiniteBoost);
    EXPECT_TRUE(next->isTimerRunning);
    EXPECT_EQ(next->remainingTime, EarningBoosterManager::kPermanentSeconds);
    board.world.Advance(5);
    EXPECT_EQ(next->remainingTime, EarningBoosterManager::kPermanentSeconds) << "never counted down";
}

// The booster alone, loading what a previous session saved after the quit-time loader measured
// the absence.
class EarningBoosterLoadTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    EarningBoosterManager* booster = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        booster = world.Object("Booster")->AddComponent<EarningBoosterManager>();
        world.Frames(1);
    }

    // Acts out one measurement of an absence. The counter matters as much as the seconds: the
    // booster takes the absence off only when the counter has moved since its last load.
    static void Measured(int absenceSeconds) {
        TimeManager::absceneSeconds = absenceSeconds;
        ++TimeManager::absenceMeasurements;
    }
};

TEST_F(EarningBoosterLoadTest, TheAbsenceOfThisStartIsTakenOffOnce) {
    UplayerPrefs::SetInt(RemainingKey(), 10000);
    Measured(7200);  // three hours away, capped
    booster->LoadRemainingTime();
    // 10000 - 7200 = 2800 seconds.
    EXPECT_EQ(booster->remainingTime, 2800);
    EXPECT_TRUE(booster->isTimerRunning);
    // Slightly more than ten seconds, so that the tenth tick has surely happened: 2800 - 10 =
    // 2790.
    world.Advance(10.05);
    EXPECT_EQ(booster->remainingTime, 2790);

    // A load with no new measurement (a cloud read, a resume in the rescue game) takes nothing.
    UplayerPrefs::SetInt(RemainingKey(), 2790);
    // The 7200 is still in absceneSeconds, but the counter has not changed. Taking it off again
    // would leave nothing of the 2790.
    booster->LoadRemainingTime();
    EXPECT_EQ(booster->remainingTime, 2790);
    world.Advance(1);
    EXPECT_EQ(booster->remainingTime, 2789) << "one countdown, not two";

    // A resume after 100 s: that absence, once.
    booster->SaveRemainingTime();
    Measured(100);
    booster->LoadRemainingTime();
    // 2789 seconds were saved, and the new absence of 100 leaves 2689.
    EXPECT_EQ(booster->remainingTime, 2689);
}

TEST(EarningBoosterLoad, StoredValuesThatGiveNoTimeLeaveItIdle) {
    struct Case {
        const char* stored;  // nullptr: never saved
        int absence;
    };
    // An absence equal to the saved 300 leaves exactly 0, and a longer one must not leave a
    // negative time. A missing, zero or unreadable value gives 0 as well, and none of these starts
    // the countdown.
    for (const Case& c :
         {Case{nullptr, 0}, Case{"300", 300}, Case{"300", 7200}, Case{"0", 0}, Case{"junk", 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        test::TestWorld world;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        auto* booster = world.Object("Booster")->AddComponent<EarningBoosterManager>();
        world.Frames(1);
        // Written as text so that "junk" can be stored under a key that normally holds a number.
        if (c.stored) UplayerPrefs::SetString(RemainingKey(), c.stored);
        TimeManager::absceneSeconds = c.absence;
        ++TimeManager::absenceMeasurements;
        booster->LoadRemainingTime();
        EXPECT_EQ(booster->remainingTime, 0);
        EXPECT_FALSE(booster->isTimerRunning);
        EXPECT_FALSE(booster->isInfiniteBoost);
    }
}

TEST_F(EarningBoosterLoadTest, TheLifetimeFlagMakesItPermanentInTheMainRace) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
    UplayerPrefs::SetInt(RemainingKey(), 42);
    // The purchase flag outranks the 42 saved seconds. The save then replaces that 42 with the
    // marker, so the stored value agrees with the flag.
    booster->LoadRemainingTime();
    EXPECT_TRUE(booster->isInfiniteBoost);
    EXPECT_EQ(booster->remainingTime, EarningBoosterManager::kPermanentSeconds);
    booster->SaveRemainingTime();
    EXPECT_EQ(UplayerPrefs::GetInt(RemainingKey(), 0), EarningBoosterManager::kPermanentMarker);
}

// The main screen's icon shows the time left while the booster runs and nothing while it is idle.
TEST_F(EarningBoosterTest, TheIconShowsTheTimeLeftWhileTheBoosterRuns) {
    engine::GameObject* icon = board.world.Object("EarningBoostIcon");
    engine::GameObject* text = board.world.Object("Timer", icon);
    auto* hud = icon->AddComponent<EarningBoosterTimerHud>();
    hud->timer = text->AddComponent<engine::Text>();
    // Reads the icon as a player would: the text object is switched off while idle, and whatever
    // the text still holds then does not count.
    const auto shown = [&]() -> std::string { return text->activeSelf() ? hud->timer->text : "<hidden>"; };
    board.world.Frames(1);
    EXPECT_EQ(shown(), "<hidden>");
    booster->BoostByLuckySpin(120, Items::byHelicopter);
    // The icon picks up the booster's state as frames pass, so one frame is run after a change
    // before the text is read.
    board.world.Frames(1);
    EXPECT_EQ(shown(), "02:00");
    board.world.Advance(61);
    // 120 - 61 = 59 seconds left.
    EXPECT_EQ(shown(), "00:59");
    board.world.Advance(60);
    EXPECT_EQ(shown(), "<hidden>");
    booster->ActivatePermanentBooster();
    board.world.Frames(1);
    EXPECT_EQ(shown(), "Unlimited");
}

}  // namespace
