#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"

// Short absences, at start-up and on resume: under six seconds nothing is paid; on resume up to
// five minutes are paid at once; any longer absence, and any of six seconds or more at start-up,
// opens the offline-earnings page.
namespace {

using scenario::ScenarioRun;

constexpr int64_t kGameEpochUnix = 1262304000;  // 2010-01-01T00:00:00Z
constexpr const char* kPage = "Canvas/FullPages/OfflineEarningPage";
constexpr double kCoinsPerSecond = 5;

TEST(OfflineAbsenceScenarioTest, TheAbsenceDecidesBetweenNothingPaymentAndThePage) {
    struct Case {
        const char* name;
        // Seconds between the saved quit time and the start; none: no quit time saved.
        int awayBeforeStart;
        // A pause and resume in the run, the resume this many seconds later; 0: none.
        int awayOnResume;
        bool paid, page;
    };
    const Case cases[] = {
        {"five seconds before the start", 5, 0, false, false},
        {"six seconds before the start", 6, 0, true, true},
        {"five minutes before the start", 300, 0, true, true},
        {"a resume after five seconds", -1, 5, false, false},
        {"a resume after six seconds", -1, 6, true, false},
        {"a resume after 299 seconds", -1, 299, true, false},
        {"a resume after 300 seconds", -1, 300, true, true},
    };
    const int64_t start =
        static_cast<int64_t>(engine::ToUnixSeconds(*engine::ParseIso8601(ScenarioRun::kStart)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run;
        run.Seed({.coins = "1000", .cars = R"({"1":4})", .racing = R"({"1":true})"});
        if (c.awayBeforeStart >= 0)
            run.SeedValues({{ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting),
                             std::to_string(start - c.awayBeforeStart - kGameEpochUnix)},
                            {ToString(ENUM_prefsKeys::LatestCoinEstimation), "5"}});
        const std::string script =
            c.awayOnResume > 0 ? "6 pause\n6 resume " + std::to_string(c.awayOnResume) + "\n" : "";
        const test::ProcessResult played = run.Play(10, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        const nlohmann::json& clock = dump["state"]["TimeManager"];
        const int away = c.awayOnResume > 0 ? c.awayOnResume : c.awayBeforeStart;
        EXPECT_EQ(clock.value("absceneSeconds", -1), away) << clock;
        const double paid = clock.value("lastOfflineEarnings", -1.0);
        EXPECT_EQ(paid > 0, c.paid) << clock;
        EXPECT_GE(paid, 0) << clock;
        // The page offers the saved rate for the whole absence.
        if (c.awayBeforeStart > 0) {
            EXPECT_EQ(clock.value("prize", 0.0), kCoinsPerSecond * away) << clock;
        }
        EXPECT_EQ(scenario::Shown(dump, kPage), c.page);
    }
}

}  // namespace
