/*
 * Checks the session id and uptime, and the consent page with its stored answer. Each test builds
 * a TestWorld and moves it on by frames or seconds. The session object exists as soon as Instance
 * is called, but its id comes with the first frame and then holds for that world. Consent goes
 * from the button to a stored preference and hides the page handed over at creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Preferences.h"
#include "services/ConsentMenu.h"
#include "services/ServicesSettings.h"
#include "services/SessionController.h"
#include "support/TestWorld.h"

namespace {

TEST(SessionControllerTest, NoIdAndNoUptimeBeforeItStartsThenOneIdForTheRun) {
    test::TestWorld world;
    SessionController* session = SessionController::Instance();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->gameObject().name(), "SessionController (Singleton)");
    EXPECT_EQ(session->SessionId(), "");
    EXPECT_EQ(session->SessionUptime(), 0);
    world.Frames(1);
    const std::string id = session->SessionId();
    EXPECT_TRUE(ServicesSettings::IsGuid(id)) << id;
    // Uptime counts in milliseconds, so 2.5 seconds read as about 2500; the margin of 20 leaves
    // room for the frame already run and for frame steps.
    world.Advance(2.5);
    EXPECT_EQ(SessionController::Instance()->SessionId(), id);
    EXPECT_NEAR(static_cast<double>(session->SessionUptime()), 2500, 20);
}

TEST(SessionControllerTest, ANewRunMakesANewId) {
    std::string first;
    {
        // The inner block ends the first world before the second is built, and the id is copied
        // out to outlive it.
        test::TestWorld world;
        SessionController::Instance();
        world.Frames(1);
        first = SessionController::Instance()->SessionId();
    }
    test::TestWorld world;
    SessionController::Instance();
    world.Frames(1);
    EXPECT_NE(SessionController::Instance()->SessionId(), first);
}

TEST(ConsentMenuTest, ConsentStoresItAndHidesThePageEvenTwice) {
    test::TestWorld world;
    engine::GameObject* page = world.Object("ConsentPage");
    auto* consent = world.Object("Consent")->AddComponent<ConsentMenu>(page);
    EXPECT_EQ(ConsentMenu::staticMenu.get(), page) << "published when created";
    EXPECT_FALSE(ConsentMenu::Consented());
    consent->ConsentBtn();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(engine::Preferences::GetString("PrivacyPolicy"), "1");
    consent->ConsentBtn();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(ConsentMenu::Consented());
}

TEST(ConsentMenuTest, ThePolicyButtonAsksWhoeverOpensThePolicy) {
    test::TestWorld world;
    auto* consent = world.Object("Consent")->AddComponent<ConsentMenu>(world.Object("ConsentPage"));
    consent->PrivacyPolicyBtn();  // nothing opens it: no failure
    int opened = 0;
    ConsentMenu::openPrivacyPolicy = [&] { ++opened; };
    consent->PrivacyPolicyBtn();
    EXPECT_EQ(opened, 1);
}

}  // namespace
