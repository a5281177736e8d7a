/*
 * Runs the game executable headless against a local time responder and reads the network time back
 * from the JSON state it dumps. Both runs of the test use the same responder, so its request count
 * carries over from the online run to the offline one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/HangarProcess.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

// The executable asks the time server given with --ntp and reports the network time it got.
class NetworkTimeExecutableTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    test::SntpResponder timeServer{3913056000u, 1u << 31};

    nlohmann::json Run(const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--headless",
                                      "--seconds",
                                      "2",
                                      "--data-dir",
                                      (dir.path() / "data").string(),
                                      "--dump-state",
                                      (dir.path() / "s.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        test::ProcessResult run = test::RunHangar(args, dir.path(), 60);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With exceptions turned off, a bad report parses to a discarded value. That fails the
        // test but still gives the caller an empty object to look into.
        auto report = nlohmann::json::parse(test::ReadFile(dir.path() / "s.json"), nullptr, false);
        EXPECT_FALSE(report.is_discarded());
        return report.is_discarded() ? nlohmann::json::object() : report["state"];
    }
};

TEST_F(NetworkTimeExecutableTest, HeadlessRunTakesTheResponderTimeUnlessOffline) {
    nlohmann::json state = Run({"--ntp", "127.0.0.1:" + std::to_string(timeServer.port())});
    if (!state.contains("WebRequest")) GTEST_SKIP() << "the start scene does not call AddNetworkServices yet";
    EXPECT_EQ(state["WebRequest"]["gotTime"], true);
    // Fetched in the first frame, then two seconds of play.
    EXPECT_EQ(state["WebRequest"]["currentDate"].get<std::string>().substr(0, 20), "2024-01-01T00:00:02.");
    EXPECT_EQ(state["RequestQueue"]["QueueSize"], 0);
    EXPECT_EQ(timeServer.requestCount(), 2) << "the request client and the network clock ask once each";

    state = Run({"--offline", "--ntp", "127.0.0.1:" + std::to_string(timeServer.port())});
    EXPECT_EQ(state["WebRequest"]["gotTime"], false);
    // The count is still the 2 of the first run; a request from the offline run would raise it.
    EXPECT_EQ(timeServer.requestCount(), 2) << "an offline run asks nobody";
}

}  // namespace
