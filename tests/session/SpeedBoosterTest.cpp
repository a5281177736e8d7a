/*
 * Checks the double-speed boost: how ads, diamonds, packs and the lucky spin add seconds, how a
 * countdown takes them away, and how the rest survives a save and a load. The fixture joins the
 * manager to a button, a window, a congratulation page, music and one racing car, so a grant can
 * be followed from remainingTime to the texts, the car's animation and the clip that plays. Time
 * moves in two ways: Advance runs the countdown, while MoveClock shifts the device clock to stand
 * for an absence between SaveRemainingTime and LoadRemainingTime.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterGuiManager.h"
#include "session/SpeedBoosterManager.h"
#include "support/HubWorld.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"

namespace {

// Holds the seconds left at the last save. The value is read together with SaveTimeKey, since a
// load subtracts the time that has passed since then.
std::string RemainingKey() {
    return ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e);
}

// Holds the moment of the save in Unix seconds, on the same device clock that UnixNow reads.
std::string SaveTimeKey() {
    return ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e);
}

class SpeedBoosterTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    SpeedBoosterManager* booster = nullptr;
    SpeedBoosterButtonGui* button = nullptr;
    SpeedBoosterGuiManager* window = nullptr;
    CarController* car = nullptr;
    engine::GameObject* nitro = nullptr;
    engine::GameObject* diamondShop = nullptr;
    CongratulatonManeger* page = nullptr;

    // The booster must exist before BuildWindow, which stores the window in it. The car joins the
    // race only after the first frame, once its speed is set.
    void SetUp() override {
        engine::GameObject* managers = w.world.Object("Managers");
        managers->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        managers->AddComponent<DiamondManager>();
        auto* race = managers->AddComponent<RacePathManager>();
        booster = managers->AddComponent<SpeedBoosterManager>();
        BuildMusic(managers);
        BuildButton();
        BuildWindow();
        BuildPage();
        diamondShop = w.Window("diamonds", w.full);
        w.hub->DiamondShopWindow = diamondShop;
        engine::GameObject* racer = w.world.Object("Racer");
        racer->AddComponent<engine::Animator>();
        car = racer->AddComponent<CarController>();
        w.world.Frames(1);
        // A racer at speed 1 past its launch lap.
        car->movementSpeed = 1;
        car->MakeCarsSpeedNormal();
        race->carsInRace.Add(1, car);
        // Logged events are static and outlive a test. They and the trace are emptied last, so
        // that building the scene leaves nothing for a test to find.
        FirebaseAnalytics::loggedEvents.clear();
        w.trace.Clear();
    }

    void BuildMusic(engine::GameObject* managers) {
        auto* sound = managers->AddComponent<SoundManager>();
        engine::GameObject* music = w.world.Object("Music");
        auto* source = music->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        sound->backgroundMusicSource = source;
        // The clip names are what the trace reports: music1 belongs to the boost's celebration and
        // music0 returns when the boost ends.
        sound->backgroundMusicArray = {engine::AudioClip::Create("music0", 30, 220),
                                       engine::AudioClip::Create("music1", 30, 330)};
    }

    // Starts in the idle look, with the nitro image shown and the timer hidden. A running boost
    // hides the image, and the end of the countdown brings it back.
    void BuildButton() {
        engine::GameObject* object = w.world.Object("BoosterButton");
        button = object->AddComponent<SpeedBoosterButtonGui>();
        nitro = w.world.Object("Nitro", object);
        button->nitroImage = nitro;
        button->timer = test::TextUnder(object, "Timer");
        button->timer->gameObject().SetActive(false);
    }

    void BuildWindow() {
        engine::GameObject* object = w.world.Object("SpeedWindow");
        window = object->AddComponent<SpeedBoosterGuiManager>();
        window->timerText = test::TextUnder(object, "Time");
        window->slider = w.world.Object("Bar", object)->AddComponent<engine::Slider>();
        booster->speedBoosterGuiManager = window;
    }

    void BuildPage() {
        engine::GameObject* object = w.world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = w.world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        auto* gui = view->AddComponent<CongratulatonGuiManager>();
        gui->bonusText = test::TextUnder(view, "BonusText");
        page->congratulatonGuiManager = gui;
    }

    // Joins an event and its parameter with a space, such as "Speed_booster_by_Ads True", so one
    // list comparison checks names, values and order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : FirebaseAnalytics::loggedEvents)
            names.push_back(e.parameterName.empty() ? e.name : e.name + " " + e.parameterValue);
        return names;
    }

    static int64_t UnixNow() {
        return static_cast<int64_t>(engine::ToUnixSeconds(engine::DeviceClock::UtcNow()));
    }

    // Shifts only the device clock and runs no frames, so no countdown tick happens until a test
    // calls Advance.
    void MoveClock(int seconds) {
        w.world.clock().Set(engine::DeviceClock::UtcNow() + std::chrono::seconds(seconds));
    }

    // The default of -99 is no possible remaining time, so a key that was never written can be
    // told from a stored 0.
    int Stored() const { return UplayerPrefs::GetInt(RemainingKey(), -99); }
};

TEST_F(SpeedBoosterTest, AdGrantsTopUpToThirtyMinutesAndAreStoredAtOnce) {
    struct Case {
        int before;
        int after;
    };
    // An ad adds 150 seconds up to a ceiling of 1800: 1700 would reach 1850 and is held at 1800,
    // and 1800 gains nothing. The case from 0 stays last, because the checks after the loop read
    // its 150 seconds as "02:30".
    for (const Case c : {Case{1700, 1800}, Case{100, 250}, Case{1800, 1800}, Case{0, 150}}) {
        SCOPED_TRACE(c.before);
        booster->remainingTime = c.before;
        FirebaseAnalytics::loggedEvents.clear();
        booster->BoostByWatchingAd();
        EXPECT_EQ(booster->remainingTime, c.after);
        EXPECT_EQ(Stored(), c.after);
        EXPECT_TRUE(booster->isTimerRunning);
        EXPECT_TRUE(booster->getSpeedx2);
        EXPECT_EQ(Events(),
                  (std::vector<std::string>{"req_ad_speed2", "req_ad_total", "Speed_booster_by_Ads True",
                                            "Speed_booster_by_lucky_spine"}));
    }
    EXPECT_EQ(window->timerText->text, "02:30");
    EXPECT_FLOAT_EQ(window->slider->value(), 150.0f / 1800);
}

TEST_F(SpeedBoosterTest, DeclinedAdGrantsNothing) {
    // The ad service reports that no reward was earned. The attempt is still logged, with False.
    w.ads->answer = false;
    booster->BoostByWatchingAd();
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_FALSE(booster->isTimerRunning);
    EXPECT_EQ(Events().back(), "Speed_booster_by_Ads False");
}

TEST_F(SpeedBoosterTest, LifetimePackWithTenMinutesLeftRunsUnlimitedAndRefusesDiamondGrants) {
    booster->BoostSpeed2XByTime(600);
    booster->BoostByPackage("speedtwo_lifetime");
    // The pack adds to the ten minutes already there: 158112000 + 600.
    EXPECT_EQ(booster->remainingTime, 158112600);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), 0), 1);
    EXPECT_EQ(Stored(), 158112600);
    EXPECT_TRUE(page->PageUp());
    EXPECT_EQ(page->congratulatonGuiManager->bonusText->text, "speed boost activated for lifetime");
    // Slightly more than a second, so that exactly one countdown tick falls inside and refreshes
    // both texts.
    w.world.Advance(1.01);
    EXPECT_EQ(button->timer->text, "Unlimited");
    EXPECT_EQ(window->timerText->text, "Unlimited");

    DiamondManager::quantity = 10;
    engine::LogCapture log;
    // Read after the tick, and no time passes before the comparison, so any difference would come
    // from one of the two refused grants.
    const int before = booster->remainingTime;
    booster->BoostByUsingDiamond();
    booster->BoostByWatchingAd();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 10);
    EXPECT_EQ(booster->remainingTime, before);
    EXPECT_TRUE(log.Contains("Cannot boost using diamonds while a package booster is active."));
    EXPECT_TRUE(log.Contains("Cannot boost by watching ads while a package booster is active."));
}

TEST_F(SpeedBoosterTest, DiamondGrantTakesThreeOrOpensTheShop) {
    // A grant costs 3 diamonds. With 2 nothing is taken and the diamond shop opens; with 5 the
    // player gets 150 seconds and keeps 2.
    DiamondManager::quantity = 2;
    booster->BoostByUsingDiamond();
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2);
    EXPECT_TRUE(diamondShop->activeSelf());

    DiamondManager::quantity = 5;
    booster->BoostByUsingDiamond();
    EXPECT_EQ(booster->remainingTime, 150);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2);
}

TEST_F(SpeedBoosterTest, PacksAndTheirRefusals) {
    struct Case {
        const char* sku;
        int added;
        const char* shown;
    };
    // A month is 30 days of 86400 seconds, so 2592000. The packs pile up on each other, which is
    // why the loop compares differences. An unknown pack adds nothing and is logged.
    const Case cases[] = {
        {"speedtwo_30", 2592000, "1 month"},
        {"speedtwo_90", 7776000, "3 months"},
        {"speedtwo_180", 15552000, "6 months"},
        {"speedtwo_weekly", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        engine::LogCapture log;
        const int before = booster->remainingTime;
        booster->BoostByPackage(c.sku);
        EXPECT_EQ(booster->remainingTime - before, c.added);
        if (c.shown) {
            EXPECT_EQ(page->congratulatonGuiManager->bonusText->text,
                      std::string("speed boost activated for ") + c.shown);
            page->ConfrimButton();
        } else {
            EXPECT_TRUE(log.Contains("Invalid package type"));
        }
    }
    engine::LogCapture log;
    const int before = booster->remainingTime;
    booster->BoostByLuckySpin();  // the spin's prize is not refused: it adds on top
    EXPECT_EQ(booster->remainingTime, before + 150);
    EXPECT_TRUE(log.Contains("Cannot boost by watching ads while a package booster is active."));
}

TEST_F(SpeedBoosterTest, CountdownCountsRealSecondsAndEndsTheBoost) {
    booster->BoostSpeed2XByTime(5);
    EXPECT_TRUE(CarController::isCarsFaster);
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 2);
    // The game runs at a quarter speed while the countdown ignores the scale: 3.01 seconds take 3
    // off the 5. Scaled time would have passed only 0.75 seconds and taken nothing.
    engine::Time::timeScale = 0.25;
    w.world.Advance(3.01);
    EXPECT_EQ(booster->remainingTime, 2);
    EXPECT_EQ(button->timer->text, "00:02");
    EXPECT_FALSE(nitro->activeSelf());
    w.world.Advance(2.01);
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_FALSE(booster->isTimerRunning);
    EXPECT_FALSE(CarController::isCarsFaster);
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 1);
    EXPECT_TRUE(nitro->activeSelf());
    EXPECT_EQ(w.trace.Take(), (std::vector<std::string>{"music0"}));
}

TEST_F(SpeedBoosterTest, ResumeAfterTenMinutesAwayEndsTheBoostAtTheNextTick) {
    booster->BoostSpeed2XByTime(300);
    booster->SaveRemainingTime();
    MoveClock(600);
    // 300 seconds less an absence of 600 stops at 0 and does not turn negative. The load clears
    // the running flag but leaves the cars fast; slowing them and changing the music is left to
    // the next tick.
    booster->LoadRemainingTime(true);
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_FALSE(booster->isTimerRunning);
    EXPECT_TRUE(CarController::isCarsFaster);  // until the running tick ends it
    w.world.Advance(1.01);
    EXPECT_FALSE(CarController::isCarsFaster);
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 1);
    EXPECT_EQ(w.trace.Take(), (std::vector<std::string>{"music0"}));
}

TEST_F(SpeedBoosterTest, GrantAfterALoadThatEndedTheBoostCountsEachSecondOnce) {
    booster->BoostSpeed2XByTime(100);
    booster->SaveRemainingTime();
    MoveClock(200);
    booster->LoadRemainingTime(true);
    // The earlier countdown has not had a tick since the load when this grant starts the timer
    // again. Two countdowns side by side would take 20 seconds off in ten and leave 130 instead of
    // 140.
    booster->BoostByLuckySpin();
    EXPECT_EQ(booster->remainingTime, 150);
    w.world.Advance(10.01);
    EXPECT_EQ(booster->remainingTime, 140);
    EXPECT_TRUE(CarController::isCarsFaster);
}

TEST_F(SpeedBoosterTest, LoadAtStartSubtractsTheAbsenceAndSpeedsTheRaceUp) {
    UplayerPrefs::SetInt(RemainingKey(), 1000);
    UplayerPrefs::SetInt(SaveTimeKey(), static_cast<int>(UnixNow() - 100));
    booster->LoadRemainingTime(false);
    EXPECT_EQ(booster->remainingTime, 900);
    EXPECT_TRUE(booster->isTimerRunning);
    EXPECT_TRUE(CarController::isCarsFaster);

    engine::LogCapture log;
    // The elapsed time would be -50, which would add to the boost. It counts as 0, so the stored
    // 1000 comes back whole; the first load did not overwrite it with 900.
    UplayerPrefs::SetInt(SaveTimeKey(), static_cast<int>(UnixNow() + 50));  // the clock went back
    booster->LoadRemainingTime(true);
    EXPECT_EQ(booster->remainingTime, 1000);
    EXPECT_TRUE(log.Contains("load speed Elapsed seconds is negative, resetting to 0"));
}

TEST_F(SpeedBoosterTest, StoredTimeThatDoesNotParseCountsAsNoneAndIsLogged) {
    engine::LogCapture log;
    // Text under a key that is read as a number. The leading 12 is not used: the whole value
    // counts as 0, and no boost starts.
    UplayerPrefs::SetString(RemainingKey(), "12x4");
    UplayerPrefs::SetInt(SaveTimeKey(), static_cast<int>(UnixNow()));
    booster->LoadRemainingTime(false);
    EXPECT_EQ(booster->remainingTime, 0);
    EXPECT_FALSE(booster->isTimerRunning);
    EXPECT_FALSE(CarController::isCarsFaster);
    EXPECT_TRUE(log.Contains("does not parse"));
}

TEST_F(SpeedBoosterTest, LifetimePurchaseIsRestoredByEveryMainGameLoad) {
    // Only the purchase flag and a save time are stored, no remaining seconds. The load starts
    // from the full lifetime span and still subtracts the 60 seconds away.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), 1);
    UplayerPrefs::SetInt(SaveTimeKey(), static_cast<int>(UnixNow() - 60));
    booster->LoadRemainingTime(false);
    EXPECT_EQ(booster->remainingTime, SpeedBoosterManager::kLifetimeSeconds - 60);
}

TEST_F(SpeedBoosterTest, DailyRewardSpeedsUpAtOnceAndTheCelebrationWaitsForAMarkedGrant) {
    // This call is not held to the 1800 seconds that limit ad grants, and it neither stores the
    // time nor marks a celebration. BoostByLuckySpin does mark one; the celebration plays music1
    // and clears the mark, so it plays once per marked grant.
    booster->BoostSpeed2XByTime(60 * 60);
    EXPECT_EQ(booster->remainingTime, 3600);
    EXPECT_TRUE(CarController::isCarsFaster);
    EXPECT_EQ(Stored(), -99);  // stored with the next save only
    booster->PlayAnimaitionAndSoundAfterSpeedx2();
    EXPECT_TRUE(w.trace.Take().empty());
    booster->BoostByLuckySpin();
    booster->PlayAnimaitionAndSoundAfterSpeedx2();
    EXPECT_EQ(w.trace.Take(), (std::vector<std::string>{"music1"}));
    EXPECT_FALSE(booster->firstTimeSpeedx2);
}

TEST_F(SpeedBoosterTest, TurboSortingRunsFromOneTo200ThenZero) {
    // GetTurboSorting steps first and then returns: from 199 it gives 200, then wraps to 0 and
    // goes on with 1.
    booster->SetTurboSorting(199);
    EXPECT_EQ(booster->GetTurboSorting(), 200);
    EXPECT_EQ(booster->GetTurboSorting(), 0);
    EXPECT_EQ(booster->GetTurboSorting(), 1);
}

TEST(SpeedBoosterTexts, ButtonAndWindowTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Below an hour the text is minutes and seconds, below a day hours and minutes, then whole
    // days and months of 30 days, with smaller units dropped. 94607999 seconds are 1094 full days,
    // so 36 months and 14 days; one second more makes 1095 days, and from there the text is
    // "Unlimited".
    const Case cases[] = {
        {0, "00:00"},
        {3599, "59:59"},
        {3600, "1h 0m"},
        {86399, "23h 59m"},
        {86400, "1 day"},
        {172800, "2 days"},
        {2591999, "29 days"},
        {2592000, "1 month"},
        {2678400, "1 month 1 day"},
        {2764800, "1 month 2 days"},
        {5184000, "2 months"},
        {94607999, "36 months 14 days"},
        {94608000, "Unlimited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SpeedBoosterButtonGui::TimeText(c.seconds), c.text);
    }
}

TEST_F(SpeedBoosterTest, NegativeTimeReadsZeroOnTheButtonAndKeepsItsLook) {
    // A negative value is shown as zero and does not switch the button to its running look, so the
    // nitro image stays.
    button->SetTimerText(-1);
    EXPECT_EQ(button->timer->text, "00:00");
    EXPECT_TRUE(nitro->activeSelf());
    window->SetTimerTextAndSlider(-20);
    EXPECT_EQ(window->timerText->text, "00:00");
    EXPECT_FLOAT_EQ(window->slider->value(), 0);
    // The bar is full at 1800 seconds; 3600 would give 2 and is held at 1, just as -20 is held at
    // 0.
    window->SetTimerTextAndSlider(3600);
    EXPECT_FLOAT_EQ(window->slider->value(), 1);
}

}  // namespace
