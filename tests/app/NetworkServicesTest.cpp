/*
 * Starts the network services inside the test process against a local time responder and checks
 * that the request client and the network clock both take their time from it. The launch settings
 * are set before AddNetworkServices is called, and frames then run until both report a time.
 */
#include <gtest/gtest.h>

#include "app/scenes/NetworkServices.h"
#include "engine/core/Clock.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/Utility/NTPDate.h"
#include "foundations/WebRequest.h"
#include "platform/LaunchSettings.h"
#include "support/FrameLoop.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

TEST(NetworkServicesTest, BothClocksTakeTheConfiguredTimeServer) {
    test::TestWorld world;
    test::SntpResponder server(3913056000u, 1u << 31);
    platform::LaunchSettings settings;
    settings.ntpHost = "127.0.0.1";
    settings.ntpPort = server.port();
    platform::LaunchSettings::Set(settings);
    world.Object("Dev")->AddComponent<DevelopmentManager>();
    engine::GameObject* kept = world.Object("Kept");
    engine::GameObject::DontDestroyOnLoad(kept);

    AddNetworkServices(*kept);
    ASSERT_NE(WebRequest::ins, nullptr);
    ASSERT_NE(Utility::NTPDate::Instance, nullptr);
    EXPECT_EQ(WebRequest::ins->connectionCheckTimeout, 30);
    ASSERT_TRUE(test::RunFramesUntil(
        world, [] { return WebRequest::ins->gotTime && Utility::NTPDate::Instance->gotTime; }));
    EXPECT_TRUE(Utility::NTPDate::Instance->fromServer);
    // The first 19 characters end with the seconds, so a fraction of a second does not matter.
    EXPECT_EQ(WebRequest::ToIso8601(WebRequest::ins->currentDate()).substr(0, 19), "2024-01-01T00:00:00");
    EXPECT_EQ(server.requestCount(), 2);
}

}  // namespace
