/*
 * Plays the splash screen's loading sequence frame by frame and checks its order and timing. The
 * start-scene tests build the splash with false: the bar fills to half, then the main scene is
 * asked for. The main-scene tests build it with true: the bar fills from half, the page hides, and
 * a chain of steps waits for open windows, pays diamonds and requests a banner. A step observer
 * stamps each step with engine time, and recording versions of the ad and server classes count
 * what the chain asks of them. The last tests cover the built object tree and the layout shifts
 * for different screen shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/SplashBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/AndroidBridge.h"
#include "services/AppLovinAds.h"
#include "services/CustomNotificationManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseCloudMessaging.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SplashManager.h"
#include "session/SplashResizer.h"
#include "store/MemberShipManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "support/ZoneScope.h"
#include "ui/CongratulatonManeger.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

namespace {

// One reported loading step with the engine time at which it was reported, so that tests can check
// order and gaps alike.
struct Step {
    std::string name;
    double at;
};

// Counts requests in place of the real ad class and ends the routine at once, so that the loading
// never waits for an ad.
class BannerRecorder : public AppLovinAds {
  public:
    int bannerRequests = 0;
    engine::Routine RequestMainPageBanner() override {
        ++bannerRequests;
        co_return;
    }
};

// Answers the first pushed-reward claim with its diamonds and later ones with 0, as the server
// does for a reward already claimed.
class PushApi : public ServerApi {
  public:
    int diamonds = 0;
    std::vector<std::string> claims;
    // The id is recorded before the count is looked at, so claims.size() is 1 during the first
    // claim. An id of "-1" means nothing is pending and is answered with 0 even when it comes
    // first.
    engine::Routine NotificationRewards(std::string rewardId, std::function<void(int)> callBack) override {
        claims.push_back(rewardId);
        // The answer comes a frame later, so the caller has to cope with a reply that is not there
        // when the call returns.
        co_await engine::NextFrame();
        if (callBack) callBack(claims.size() == 1 && rewardId != "-1" ? diamonds : 0);
    }
};

// Gives -1 for a key that was never written, which keeps "missing" apart from a stored 0.
int StoredInt(ENUM_prefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), -1);
}

// ---- start scene ----

class StartSplashTest : public ::testing::Test {
  protected:
    // The preferences component must exist before Build(), since the splash reads and writes its
    // flags through it.
    void SetUp() override {
        world.emplace(start);
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
    }
    // The false flag builds the start-scene form, the one whose manager reports isExternal. The
    // pointer returned is the shared SplashManager::ins, which becomes null once the manager is
    // destroyed.
    SplashManager* Build() {
        canvas = uikit::Canvas("Canvas", 0);
        BuildSplash(canvas->gameObject(), false);
        return SplashManager::ins;
    }

    const char* start = "2026-01-15T12:00:00Z";
    // Optional, so that a test can drop the world and make another that starts at a different
    // time.
    std::optional<test::TestWorld> world;
    engine::RectTransform* canvas = nullptr;
};

TEST_F(StartSplashTest, DayFromSevenToSevenLocalTime) {
    // In POSIX zone notation the sign counts westward, so "XYZ-3" is three hours ahead of UTC:
    // 15:59Z reads as 18:59 local time. The cases sit one minute before and exactly on each
    // border, which puts 07:00 in the day and 19:00 in the night.
    test::ZoneScope zone("XYZ-3");
    const struct {
        const char* utc;
        bool day;
    } cases[] = {
        {"2026-01-15T15:59:00Z", true},   // 18:59
        {"2026-01-15T16:00:00Z", false},  // 19:00
        {"2026-01-15T03:59:00Z", false},  // 06:59
        {"2026-01-15T04:00:00Z", true},   // 07:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        world.reset();
        world.emplace(c.utc);
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
        SplashManager* splash = Build();
        // After one frame the clip is chosen but the still picture covers the screen, at the
        // starting frame rate.
        world->Frames(1);
        const std::string expected = c.day ? "splash_day" : "splash_night";
        ASSERT_TRUE(splash->SplashVideo->clip);
        EXPECT_EQ(splash->SplashVideo->clip->name, expected);
        ASSERT_TRUE(splash->LoadingPic->sprite);
        EXPECT_EQ(splash->LoadingPic->sprite->name, expected);
        EXPECT_TRUE(splash->LoadingPic->gameObject().activeSelf());
        EXPECT_EQ(engine::Application::targetFrameRate, SplashManager::kStartFrameRate);

        // Ten more frames let the clip begin. The picture may go only once the clip has a frame to
        // show, and the frame rate changes along with it.
        world->Frames(10);
        EXPECT_GT(splash->SplashVideo->frame(), 0);
        EXPECT_FALSE(splash->LoadingPic->gameObject().activeSelf()) << "hidden once the clip shows";
        EXPECT_EQ(engine::Application::targetFrameRate, SplashManager::kPlayingFrameRate);
    }
}

TEST_F(StartSplashTest, TheNotificationPermissionIsAskedOncePerInstallation) {
    SplashManager* first = Build();
    EXPECT_EQ(platform::AndroidBridge::permissionRequests(),
              std::vector<std::string>{SplashManager::kNotificationPermission});
    // This flag is what a later start looks at to avoid asking again; 1 means that the question
    // has been put.
    EXPECT_EQ(StoredInt(ENUM_prefsKeys::NotificationPermission), 1);
    EXPECT_EQ(StoredInt(ENUM_prefsKeys::BannerMain), 0);
    EXPECT_EQ(StoredInt(ENUM_prefsKeys::BannerSub), 1);
    EXPECT_EQ(StoredInt(ENUM_prefsKeys::BannerUser), 1);

    // The first start stored 0, so a stored 1 would be visibly lost if the second start wrote its
    // defaults again.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerMain), 1);
    engine::GameObject::Destroy(&first->gameObject());
    // The destroyed manager is gone only after a frame has run; until then ins would still point
    // at it and Build() would make a second one beside it.
    world->Frames(1);
    ASSERT_EQ(SplashManager::ins, nullptr);
    Build();
    EXPECT_EQ(platform::AndroidBridge::permissionRequests().size(), 1u);
    EXPECT_EQ(StoredInt(ENUM_prefsKeys::BannerMain), 1) << "a stored banner flag is kept";
}

TEST_F(StartSplashTest, OfflineTheBarRisesByAHundredthAFrameToHalfAndTheMainSceneLoads) {
    int mainLoads = 0;
    // A counter takes the place of the main scene, so the load can be seen without building the
    // game.
    engine::SceneManager::Get().Register(1, SplashManager::kMainSceneName,
                                         [&](engine::Scene&) { ++mainLoads; });
    SplashManager* splash = Build();
    engine::Slider* bar = splash->loadSlider.get();
    EXPECT_FALSE(bar->gameObject().activeSelf());

    std::vector<float> values;
    // The cap of 200 frames ends the loop if the scene never loads; the check on mainLoads below
    // then fails in place of a hang.
    for (int frame = 0; frame < 200 && mainLoads == 0; ++frame) {
        world->Frames(1);
        // The bar is a raw pointer into the start scene. Once ins is null that scene may have
        // taken the bar with it, so the value is read only while the manager stands.
        if (SplashManager::ins) values.push_back(bar->value());
    }
    EXPECT_EQ(mainLoads, 1);
    ASSERT_GE(values.size(), 50u);
    // Compares neighbouring frames and stops at the first value that has reached half, since the
    // bar need not move after that. The tolerance absorbs the rounding of repeated float
    // additions.
    for (size_t i = 1; i + 1 < values.size() && values[i] < SplashManager::kBarHalf; ++i)
        EXPECT_NEAR(values[i] - values[i - 1], SplashManager::kBarStep, 1e-4) << "frame " << i;
    EXPECT_GE(values.back(), SplashManager::kBarHalf);
    // With a step of 0.01 and half at 0.5 the last value must stay below 0.52: rounding may cost
    // one extra step, but the bar must not run on.
    EXPECT_LT(values.back(), SplashManager::kBarHalf + 2 * SplashManager::kBarStep)
        << "the bar stops at half";

    const auto& events = FirebaseAnalytics::loggedEvents;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const FirebaseAnalytics::LoggedEvent& e) {
        return e.name == "Start_SpalshScreen";
    }));
    const std::vector<platform::AndroidBridge::StaticCall> plugin = {
        {SplashManager::kStartupPluginClass, SplashManager::kStartupPluginMethod, true}};
    // The whole list is compared, so a second call to the plugin would fail as well as a missing
    // one.
    EXPECT_EQ(platform::AndroidBridge::staticCalls(), plugin);
}

// Fifty steps of a hundredth take the bar to half in fifty frames; the main scene is built at
// the end of the frame that asks for it.
TEST_F(StartSplashTest, TheFillToHalfTakesFiftyFramesAndTheLoadNoMore) {
    int builtOnFrame = 0;
    engine::SceneManager::Get().Register(1, SplashManager::kMainSceneName, [&](engine::Scene&) {
        builtOnFrame = static_cast<int>(engine::Time::frameCount);
    });
    SplashManager* splash = Build();
    engine::Slider* bar = splash->loadSlider.get();
    // Zero means "not seen yet" for both, so each variable keeps the first frame on which its
    // condition held.
    int firstStep = 0, halfReached = 0;
    for (int frame = 0; frame < 200 && builtOnFrame == 0; ++frame) {
        world->Frames(1);
        if (!SplashManager::ins) continue;
        const int now = static_cast<int>(engine::Time::frameCount);
        if (!firstStep && bar->value() > 0) firstStep = now;
        if (!halfReached && bar->value() >= SplashManager::kBarHalf) halfReached = now;
    }
    ASSERT_GT(firstStep, 0);
    // The first step already counts as one: if it falls on frame f, the fiftieth falls on frame f
    // + 49.
    EXPECT_EQ(halfReached - firstStep, 49) << "the fiftieth step lands on half";
    EXPECT_EQ(builtOnFrame - halfReached, 1) << "the next frame asks for the scene and gets it";
}

// ---- main scene ----

class MainSplashTest : public ::testing::Test {
  protected:
    void SetUp() override { world.emplace(); }
    // A fresh world for the next case of a table.
    void Renew() {
        // The scene was built on *world, so it has to go before the world does. The steps are
        // cleared too, or At() would find those of the previous case.
        steps.clear();
        scene.reset();
        world.reset();
        world.emplace();
    }
    // The observer is attached after the splash is built but before a test advances any time, so
    // steps reported once frames run are recorded.
    void Build(test::SessionSceneOptions options = {}) {
        // The scene's own ad component is left out, so that the recorder added below is the one
        // the splash finds.
        options.leaveOut.insert("AppLovinAds");
        scene.emplace(*world, options);
        ads = world->Object("Ads")->AddComponent<BannerRecorder>();
        api = world->Object("Api")->AddComponent<PushApi>();
        canvas = uikit::Canvas("Canvas", 0);
        BuildSplash(canvas->gameObject(), true);
        splash = SplashManager::ins;
        splash->stepObserver = [this](const std::string& step) {
            steps.push_back({step, engine::Time::time});
        };
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Step& s : steps) names.push_back(s.name);
        return names;
    }
    // Returns the first time a step was reported. A missing step fails the test but does not stop
    // it, and the -1 then goes into the caller's arithmetic.
    double At(const std::string& name) const {
        for (const Step& s : steps)
            if (s.name == name) return s.at;
        ADD_FAILURE() << name << " did not happen";
        return -1;
    }
    // Plays until the loading has finished (or a minute has passed).
    void PlayThrough() {
        // 600 turns of 0.1 s make 60 s. Tests that depend on the end check splashLoadingFinished
        // or the list of steps afterwards, as the loop itself reports nothing on giving up.
        for (int i = 0; i < 600 && !splash->splashLoadingFinished; ++i) world->Advance(0.1);
    }

    std::optional<test::TestWorld> world;
    std::optional<test::SessionScene> scene;
    BannerRecorder* ads = nullptr;
    PushApi* api = nullptr;
    engine::RectTransform* canvas = nullptr;
    SplashManager* splash = nullptr;
    std::vector<Step> steps;
};

TEST_F(MainSplashTest, TheFillFromHalfEndsOnTheFiftiethFrame) {
    Build();
    world->Advance(2);
    // The time is absolute, so it equals fifty fixed steps counted from the start of the world.
    EXPECT_NEAR(At("HideSplash"), 50 * engine::kFixedStepSeconds, 1e-9);
    EXPECT_EQ(splash->loadSlider->value(), 1.f);
}

TEST_F(MainSplashTest, TheLoadingWaitsForTheOfflinePageAndTheEventRewardWindowInOrder) {
    Build();
    engine::GameObject* offline = world->Object("OfflinePage");
    // New objects are active, so both windows count as open from the start and each holds the
    // chain until the test closes it.
    GameHudManager::ins->offlineEarningManager = offline->AddComponent<OfflineEarningManager>();
    engine::GameObject* eventReward = world->Object("EventRewardWindow");
    HudEvenetHandler::ins->eventRewardWindow = eventReward;
    // A member with time left is what makes the daily diamond step pay out; the balance check near
    // the end depends on it.
    MemberShipManager::ins->isMember = true;
    MemberShipManager::ins->remainingTime = 3600;
    EXPECT_FALSE(splash->isExternal);

    // Three seconds are more than the bar needs, so the chain must now be standing at the offline
    // page. The exact list shows that no later step has slipped past it.
    world->Advance(3);
    EXPECT_FALSE(splash->splashScreenPage->activeSelf()) << "the full bar hides the page";
    EXPECT_EQ(Names(), (std::vector<std::string>{"HideSplash", "Authenticate", "WaitOfflinePage"}));
    EXPECT_NEAR(At("HideSplash"), 50 * engine::kFixedStepSeconds, 3 * engine::kFixedStepSeconds);
    offline->SetActive(false);
    const double offlineClosed = engine::Time::time;

    // Long enough to leave the offline wait behind and reach the event window, which is still
    // open.
    world->Advance(5);
    eventReward->SetActive(false);
    const double eventClosed = engine::Time::time;
    // Read while the chain is still held at the event window, so the difference later covers the
    // diamond step and whatever follows it.
    const double diamondsBefore = DiamondManager::quantity;
    PlayThrough();

    EXPECT_EQ(Names(),
              (std::vector<std::string>{"HideSplash", "Authenticate", "WaitOfflinePage", "GetResultOfEvent",
                                        "WaitEventRewardWindow", "AddDailyDiamond", "NotificationRewards",
                                        "LoadingFinished", "RequestMainPageBanner"}));
    // The closing is noticed only at the next poll, after which a fixed delay runs. The gap is
    // therefore at least the delay and at most the delay plus one poll interval, with 0.05 s of
    // slack for the frame length.
    const double afterOffline = At("GetResultOfEvent") - offlineClosed;
    EXPECT_GE(afterOffline, SplashManager::kAfterOfflinePageSeconds);
    EXPECT_LE(afterOffline,
              SplashManager::kAfterOfflinePageSeconds + SplashManager::kOfflinePagePollSeconds + 0.05);
    const double afterEvent = At("AddDailyDiamond") - eventClosed;
    EXPECT_GE(afterEvent, 0);
    EXPECT_LE(afterEvent, SplashManager::kEventRewardPollSeconds + 0.05);
    EXPECT_NEAR(At("NotificationRewards") - At("AddDailyDiamond"), SplashManager::kAfterMemberDiamondsSeconds,
                0.05);
    // api->diamonds stays 0 in this test, so the push reward step adds nothing and the whole
    // difference is the membership's.
    EXPECT_EQ(DiamondManager::quantity - diamondsBefore, DiamondManager::kMemberDailyDiamonds);
    EXPECT_EQ(ads->bannerRequests, 1);
}

TEST_F(MainSplashTest, AnEventRaceDoesNotWaitForTheEventRewardWindow) {
    // Set before Build(), so that the loading sees an event race from its first frame.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    Build();
    // This window stays open for the whole test. A chain that waited for it would never finish
    // within the minute PlayThrough() allows.
    HudEvenetHandler::ins->eventRewardWindow = world->Object("EventRewardWindow");
    PlayThrough();
    ASSERT_TRUE(splash->splashLoadingFinished);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "WaitEventRewardWindow"), 0);
    // The result step still runs, but the diamonds follow it at the same engine time, with no poll
    // in between.
    EXPECT_NEAR(At("AddDailyDiamond") - At("GetResultOfEvent"), 0, 1e-9);
    EXPECT_LT(At("LoadingFinished"), 5);
}

// The border lies between two neighbouring steps: at 12 the banner is held back, at 13 it is
// requested. Without any TutorialManager there is nothing to wait for and the banner is requested.
TEST_F(MainSplashTest, TheBannerWaitsForTheTutorialAndSkipsALoadingThatOpenedTheDailyRewards) {
    const struct {
        const char* name;
        // An empty value leaves the key unwritten, which is a different case from a stored "0".
        std::optional<const char*> dailyOpen;
        // An empty value leaves the TutorialManager out of the scene altogether.
        std::optional<int> tutorialStep;
        bool banner;
    } cases[] = {
        {"past the tutorial steps", std::nullopt, 13, true},
        {"at step 12", std::nullopt, 12, false},
        {"daily rewards opened", "1", 99, false},
        {"daily rewards closed before", "0", 99, true},
        {"no tutorial to ask", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        test::SessionSceneOptions options;
        if (!c.tutorialStep) options.leaveOut.insert("TutorialManager");
        Build(options);
        // The tutorial step and the stored flag are set after the first frame, so that start-up
        // work done in that frame comes before them and cannot replace them.
        world->Frames(1);
        if (c.tutorialStep) TutorialManager::ins->currentTutorialId = *c.tutorialStep;
        if (c.dailyOpen) engine::Preferences::SetString(SplashManager::kDailyRewardIsOpen, *c.dailyOpen);
        PlayThrough();
        ASSERT_TRUE(splash->splashLoadingFinished);
        EXPECT_EQ(ads->bannerRequests, c.banner ? 1 : 0);
        if (c.dailyOpen) {
            // The flag is back at "0" after the loading, so an opened daily reward holds back the
            // banner of one loading and not of those after it.
            EXPECT_EQ(engine::Preferences::GetString(SplashManager::kDailyRewardIsOpen), "0");
        }
    }
}

TEST_F(MainSplashTest, APushRewardShowsASecondAfterTheLastWindowCloses) {
    // Two ids wait at once, one from each messaging class. Only "42" may be claimed, and both must
    // be cleared.
    FirebaseCloudMessaging::rewardId = "42";
    CustomNotificationManager::rewardId = "7";
    Build();
    api->diamonds = 15;
    engine::GameObject* page = world->Object("CongratulationPage");
    page->SetActive(false);
    auto* congrats = world->Object("Congratulation")->AddComponent<CongratulatonManeger>();
    congrats->congratulatonPage = page;
    engine::GameObject* windows = world->Object("FullWindows");
    // The splash looks at the children of this parent to tell whether a window is open, so the
    // active child "Shop" is enough to hold the reward back.
    HudEvenetHandler::ins->comlateParent = windows;
    world->Object("Shop", windows);

    world->Advance(2);
    EXPECT_FALSE(page->activeSelf()) << "a window is open";
    windows->GetChild(0)->SetActive(false);
    const double closed = engine::Time::time;
    double shown = -1;
    // Goes frame by frame to catch the moment the page opens; -1 stays in shown if that never
    // happens, which the assertion below catches.
    for (int i = 0; i < 200 && shown < 0; ++i) {
        world->Frames(1);
        if (page->activeSelf()) shown = engine::Time::time;
    }
    ASSERT_GE(shown, 0);
    EXPECT_LE(shown - closed, SplashManager::kNotificationRewardPollSeconds + 0.05);
    EXPECT_EQ(congrats->_enumCongratulatonState, ENUM_congratulatonState::diamondShop);
    EXPECT_EQ(congrats->shopCount, 15);
    EXPECT_EQ(FirebaseCloudMessaging::rewardId, "-1");
    EXPECT_EQ(CustomNotificationManager::rewardId, "-1");
    // Lets the rest of the chain run, where a second claim for "7" would show up in the list.
    PlayThrough();
    EXPECT_EQ(api->claims, std::vector<std::string>{"42"})
        << "both pending ids are cleared once one is shown";
}

// ---- builder and layout ----

TEST(SplashBuilderTest, ThePageCarriesTheTitleBarAndClipAndTheManagerStandsBesideIt) {
    test::TestWorld world;
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    engine::RectTransform* canvas = uikit::Canvas("Canvas", 0);
    BuildSplash(canvas->gameObject(), false);
    const SplashManager* splash = SplashManager::ins;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isExternal);
    engine::GameObject* page = splash->splashScreenPage.get();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> texts;
    // The argument true takes in inactive children as well, so a hidden text would also break the
    // one-entry list below.
    for (const engine::Text* text : page->GetComponentsInChildren<engine::Text>(true))
        texts.push_back(text->text);
    EXPECT_EQ(texts, std::vector<std::string>{"Hangar"});
    // These three must go away when the page is hidden, so each has to be a descendant of it.
    for (const engine::Component* part : std::initializer_list<const engine::Component*>{
             splash->loadSlider.get(), splash->SplashVideo.get(), splash->LoadingPic.get()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->gameObject().IsChildOf(page));
    }
    EXPECT_FALSE(splash->gameObject().IsChildOf(page)) << "hiding the page must not stop the loading";
}

// The two adjustments depend on height divided by width: 1920/1200 = 1.6 counts as a tablet,
// 1920/1080 = 1.78 as neither, 2120/1000 = 2.12 as tall. No row is both at once.
TEST(SplashResizerTest, TabletAndTallScreensMoveTheirParts) {
    const struct {
        int width, height;
        bool tablet, tall;
    } cases[] = {
        {1080, 1920, false, false}, {1536, 2048, true, false}, {1200, 1920, true, false},
        {1080, 2400, false, true},  {1000, 2120, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::TestWorld world;
        engine::Screen::SetResolution(c.width, c.height);
        engine::RectTransform* root = uikit::Canvas("Canvas", 0);
        // Every part starts at the same position and size, so each expected value below is that
        // start plus the shift for the screen shape.
        auto rect = [&](const char* name) {
            return uikit::Rect(&root->gameObject(), name, uikit::kCenter, {10, 20}, {300, 100});
        };
        engine::RectTransform *bar = rect("Bar"), *slider = rect("Slider"), *logo = rect("Logo"),
                              *image = rect("Image");
        engine::GameObject* gradient = world.Object("Gradient");
        // The resizer must not wake until its fields are filled; it applies its shifts when the
        // build ends.
        world.runtime().BeginBuild();
        auto* resizer = world.Object("Resizer")->AddComponent<SplashResizer>();
        resizer->loadingBar = bar;
        resizer->slider = slider;
        resizer->logo = logo;
        resizer->splashImage = image;
        resizer->backGradient = gradient;
        world.runtime().EndBuild();

        EXPECT_EQ(bar->anchoredPosition(), (engine::Vector2{10, c.tablet ? 20 - 80.f : 20}));
        EXPECT_EQ(slider->sizeDelta(), (engine::Vector2{300, c.tablet ? 100 - 23.f : 100}));
        EXPECT_EQ(logo->anchoredPosition(),
                  (c.tablet ? engine::Vector2{10 - 153.f, 20 + 57.f} : engine::Vector2{10, 20}));
        EXPECT_EQ(logo->transform().localScale().x, c.tablet ? 0.8f : 1);
        EXPECT_EQ(logo->transform().localScale().y, c.tablet ? 0.8f : 1);
        // From 20, a tablet takes the image to -65 and a tall screen takes it to -40.
        const float imageY = 20 - (c.tablet ? 85.f : 0) - (c.tall ? 60.f : 0);
        EXPECT_EQ(image->anchoredPosition(), (engine::Vector2{10, imageY}));
        EXPECT_EQ(gradient->transform().localPosition().y, c.tall ? 0.8f : 0);
    }
    // The resolution is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    engine::Screen::Reset();
}

}  // namespace
