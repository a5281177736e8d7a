/*
 * Drives LocalAds with a hand-stepped clock and checks when loads are answered and when banner
 * layouts change. Played owns the service, the clock and the event list; its listeners write each
 * answer down with the time of the update that delivered it. The first test compares whole event
 * lists, the second walks one service through a series of steps and compares layouts by version.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ads.h"
#include "platform/Reachability.h"

namespace {

using platform::Ads;
using platform::LocalAds;

// The stand-in, updated every eighth of a second, with its load answers written down as
// "loaded <unit> @<eighths>" and "failed <unit> @<eighths>".
struct Played {
    LocalAds ads;
    std::vector<std::string> events;
    double now = 0;

    Played() {
        // The scripted network state is static, so the destructor clears it again for the tests
        // that follow.
        platform::Reachability::Script(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (Ads::Format format : {Ads::Format::Rewarded, Ads::Format::Interstitial, Ads::Format::Banner}) {
            Ads::Listener on;
            // The listeners hold this object's address, so a Played must stay where it was
            // constructed and not be copied or moved.
            on.loaded = [this](const std::string& unit, const platform::AdInfo&) { Note("loaded", unit); };
            on.loadFailed = [this](const std::string& unit, const std::string&) { Note("failed", unit); };
            ads.SetListener(format, std::move(on));
        }
    }
    ~Played() { platform::Reachability::Script(std::nullopt); }

    void Note(const std::string& what, const std::string& unit) {
        // Times are noted as a count of eighths: an answer at 2.125 becomes @17.
        events.push_back(what + " " + unit + " @" + std::to_string(std::lround(now * 8)));
    }
    // The argument is a point in time, not a duration, so RunTo(3) after RunTo(2) runs one more
    // second.
    void RunTo(double until) {
        while (now < until) {
            // The clock moves before the update, so a callback notes the time of the update it
            // runs in. An eighth is exact in binary, so the sum does not drift.
            now += 0.125;
            ads.Update(now);
        }
    }
};

// Loads end at the update after they were asked for, however long the stand-in sat idle before;
// a failed banner tries again after its wait.
TEST(LocalAdsTest, EveryLoadEndsAtTheNextUpdateAfterIdleFrames) {
    struct Case {
        std::string name;
        std::function<void(Played&)> play;
        std::vector<std::string> expected;
    };
    // A load asked for at 2 seconds, eighth 16, is answered at 17. A banner that fails at 1 waits
    // 240 eighths, or 30 seconds, tries again at 241 and is answered at 242. The second banner
    // fails at 41 and so loads at 282, which shows that the waits are kept separately.
    const std::vector<Case> cases = {
        {"a load after idle updates",
         [](Played& t) {
             t.RunTo(2);
             t.ads.LoadRewarded("r");
             t.RunTo(3);
         },
         {"loaded r @17"}},
        {"a load after a show used the ad up",
         [](Played& t) {
             t.ads.LoadInterstitial("i");
             t.RunTo(1);
             t.ads.ShowInterstitial("i");
             t.RunTo(5);
             t.ads.LoadInterstitial("i");
             t.RunTo(6);
         },
         {"loaded i @1", "loaded i @41"}},
        {"a load asked for by a failure's handler",
         [](Played& t) {
             Ads::Listener on;
             on.loadFailed = [&t](const std::string& unit, const std::string&) {
                 // This listener replaces the one set by Played, so it has to note the failure
                 // itself. The load it asks for during an update is answered at the next one, at 2
                 // and not at 1.
                 t.Note("failed", unit);
                 t.ads.failLoads = false;
                 t.ads.LoadRewarded("again");
             };
             on.loaded = [&t](const std::string& unit, const platform::AdInfo&) { t.Note("loaded", unit); };
             t.ads.SetListener(Ads::Format::Rewarded, std::move(on));
             t.ads.failLoads = true;
             t.ads.LoadRewarded("r");
             t.RunTo(1);
         },
         {"failed r @1", "loaded again @2"}},
        {"a failed banner tries again after its wait, not before",
         [](Played& t) {
             t.ads.failLoads = true;
             t.ads.CreateBanner("b");
             t.RunTo(1);
             t.ads.failLoads = false;
             t.RunTo(32);
         },
         {"failed b @1", "loaded b @242"}},
        {"two failed banners each try again at their own time",
         [](Played& t) {
             t.ads.failLoads = true;
             t.ads.CreateBanner("b1");
             t.RunTo(5);
             t.ads.CreateBanner("b2");
             t.RunTo(6);
             t.ads.failLoads = false;
             t.RunTo(37);
         },
         {"failed b1 @1", "failed b2 @41", "loaded b1 @242", "loaded b2 @282"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played t;
        c.play(t);
        EXPECT_EQ(t.events, c.expected);
    }
}

// Whoever keeps a banner layout keeps it while the version holds: any change of a layout
// must move the version.
TEST(LocalAdsTest, ABannerLayoutNeverChangesUnderTheSameVersion) {
    Played t;
    LocalAds& ads = t.ads;
    // The steps run in order on one service and build on each other; moving one changes the
    // heights expected from there on.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"created", [&] { ads.CreateBanner("b"); }},
        {"loaded", [&] { t.RunTo(0.125); }},
        {"shown", [&] { ads.ShowBanner("b"); }},
        {"idle frames", [&] { t.RunTo(1); }},
        {"hidden", [&] { ads.HideBanner("b"); }},
        {"hidden again", [&] { ads.HideBanner("b"); }},
        {"shown again", [&] { ads.ShowBanner("b"); }},
        {"another banner shown before it loads",
         [&] {
             ads.CreateBanner("c");
             ads.ShowBanner("c");
         }},
        {"that one loads", [&] { t.RunTo(1.125); }},
        {"a shown banner used up as a break",
         [&] {
             ads.ShowRewarded("b");
             t.RunTo(1.25);
         }},
    };
    // Each pair holds the heights of "b" and "c" after the step at the same position. "c" stays at
    // 0 while shown but not loaded, and "b" drops to 0 once its ad has been used up.
    const std::vector<std::pair<float, float>> shownHeights = {{0, 0}, {0, 0},  {50, 0}, {50, 0},  {0, 0},
                                                               {0, 0}, {50, 0}, {50, 0}, {50, 50}, {0, 50}};
    ASSERT_EQ(steps.size(), shownHeights.size());
    std::map<uint64_t, std::pair<float, float>> seen;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        const std::pair<float, float> heights{ads.GetBannerLayout("b").height,
                                              ads.GetBannerLayout("c").height};
        EXPECT_EQ(heights, shownHeights[i]);
        // emplace keeps an existing entry, so a version seen before yields the layout first stored
        // under it. A version may move without a layout change, but not the other way round.
        const auto [at, fresh] = seen.emplace(ads.bannersVersion(), heights);
        if (!fresh) {
            EXPECT_EQ(at->second, heights) << "the same version showed another layout";
        }
    }
    // Another service never shares a version with this one.
    LocalAds other;
    // Both services are alive here, so a layout kept from one cannot be taken for current by
    // comparing versions with the other.
    EXPECT_FALSE(seen.contains(other.bannersVersion()));
}

}  // namespace
