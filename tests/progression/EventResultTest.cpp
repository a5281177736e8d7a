/*
 * Plays out what follows an ended event: the place on the board decides a prize, the reward window
 * shows it and a tap pays it in diamonds. SetUp builds the managers on a loaded session; a test
 * then calls Board to sign in and seed records, Ended to put the end into the past, and
 * GetResultOfEvent to start the lookup. That lookup is a routine, so nothing shows until the
 * world's clock is advanced. Whether an event still has to be settled hangs on two stored keys,
 * CurrentEventId and LastEventId, which the payout makes equal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backend/NakamaController.h"
#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/GameServer.h"
#include "progression/EventGameManager.h"
#include "progression/EventRewardedGuiController.h"
#include "progression/UserManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

using NakamaOnline::NakamaController;
using platform::GameServerError;
using platform::GameServerOp;

constexpr const char* kMeta = R"({"n":"Rival","p":"1","f":"1"})";

// A key that was never stored reads the same as one wiped to -1.
int Stored(ENUM_eventPrefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), -1);
}

// The result step after an ended event 12 with the prizes 500, 300 and 100: the event board on a
// local game server, the reward window of the hub and the diamond balance of a loaded session.
class EventResultTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    std::optional<test::SessionScene> session;
    // The fixture keeps its own pointer beside the installed one, to seed records, script failures
    // and count calls while the controller uses the same server.
    std::shared_ptr<platform::LocalGameServer> server;
    NakamaController* controller = nullptr;
    EventGameManager* events = nullptr;
    EventRewardedGuiController* gui = nullptr;
    engine::GameObject* window = nullptr;

    void SetUp() override {
        session.emplace(world, test::SessionSceneOptions{.leaveOut = {"AppLovinAds"}});
        server = std::make_shared<platform::LocalGameServer>(world.dataDir() / "server.sqlite3");
        platform::GameServer::Install(server);
        controller = world.Object("Server")->AddComponent<NakamaController>();
        controller->_serverInfo = {"http", "127.0.0.1", platform::LocalGameServer::kServerKey, 7350, 5};
        world.Object("User")->AddComponent<UserManager>();
        UserManager::userName = "Pilot";
        // The position in the list is the place: first 500, second 300, third 100, and from the
        // fourth place on there is no prize.
        world.Object("Api")->AddComponent<ServerApi>()->PrizeList = {500, 300, 100};
        window = world.Object("EventRewardWindow");
        window->SetActive(false);
        HudEvenetHandler::ins->eventRewardWindow = window;
        gui = window->AddComponent<EventRewardedGuiController>();
        gui->rank = world.Object("Rank", window)->AddComponent<engine::Text>();
        gui->diamond = world.Object("Diamond", window)->AddComponent<engine::Text>();
        events = world.Object("Events")->AddComponent<EventGameManager>();
        events->nakamaServer = controller;
        // LastEventId is not stored, so event 12 counts as not yet settled.
        UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentEventId), 12);
        world.Frames(3);
        // The balance is set after the session has loaded its managers, so that the payouts count
        // from a known 40.
        ASSERT_TRUE(session->game->loadedManagers().count("DiamondManager"));
        DiamondManager::quantity = 40;
    }

    // The player's account on the server, then `above` rivals ahead of and `below` behind the
    // player's own record of 2000 coins.
    void Board(int above, int below) {
        // Signing in comes first because the player's record needs the user id that the account
        // gets there. A failed ASSERT leaves this helper but not the test that called it.
        engine::Routine connect = controller->ConnectDevice();
        controller->StartCoroutine(std::move(connect));
        world.Advance(5);
        ASSERT_TRUE(NakamaController::nakaConnected) << controller->DumpState().dump();
        const std::string me = controller->_connection->Account()->userId;
        server->SeedRecord(NakamaController::kEventBoard, me, 3, 2000, kMeta);
        // The first number ranks the records and the second does not override it: rivals with 9
        // stand ahead of the player's 3 although their 1000 is below the player's 2000, and those
        // with 1 stand behind. Rivals of a group differ in the second number, so no two records
        // tie.
        for (int i = 0; i < above; ++i)
            server->SeedRecord(NakamaController::kEventBoard, "ahead-" + std::to_string(i), 9, 1000 + i,
                               kMeta);
        for (int i = 0; i < below; ++i)
            server->SeedRecord(NakamaController::kEventBoard, "behind-" + std::to_string(i), 1, 10 + i,
                               kMeta);
    }

    // The handled answer of an event that ended a minute ago.
    void Ended() {
        // Both fields are needed: without eventInfoReceived the routine goes on waiting, and with
        // an end still to come it does not read the board.
        events->eventInfoReceived = true;
        events->expiredTime = TimeManager::GetCurrentUnixTimestamp() - 60;
    }

    bool WindowShown() const { return window->activeSelf(); }
};

// Empty texts and a reward of 0 stand for a place without a prize; the window's texts then stay
// unwritten.
struct PlaceCase {
    const char* name;
    int above, below;
    std::string rank, diamond;
    int reward;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is added in a subclass, so the TEST_F tests on EventResultTest run without one.
class EventPlaceTest : public EventResultTest, public ::testing::WithParamInterface<PlaceCase> {};

// With 2 rivals ahead and 4 behind the player is third, which takes the third prize, 100. The
// lookup counts as finished (gotResult) in the cases without a prize too, and there it also marks
// the event as rewarded at once, while a prize waits for the tap.
TEST_P(EventPlaceTest, ThePlaceOnTheTopTenDecidesThePrizeAndTheWindowsTexts) {
    const PlaceCase& c = GetParam();
    Board(c.above, c.below);
    Ended();
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 1);
    EXPECT_TRUE(events->gotResult);
    EXPECT_EQ(gui->rank->text, c.rank);
    EXPECT_EQ(gui->diamond->text, c.diamond);
    EXPECT_EQ(events->reward, c.reward);
    EXPECT_EQ(WindowShown(), c.reward > 0);
    // Without a prize there is nothing to pay or to look up again for this event.
    EXPECT_EQ(EventGameManager::EventRewarded(), c.reward == 0);
}

// The last two cases miss the prize in different ways: with 3 ahead the player is fourth, on the
// top ten but past the three prizes; with 10 ahead the player is eleventh and not on the top ten
// at all. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Places, EventPlaceTest,
    ::testing::Values(PlaceCase{"third", 2, 4, "Your Rank : 3", "Your Reward : 100", 100},
                      PlaceCase{"first", 0, 3, "Your Rank : 1", "Your Reward : 500", 500},
                      PlaceCase{"fourth_of_three_prizes", 3, 0, "", "", 0},
                      PlaceCase{"outside_the_top_ten", 10, 0, "", "", 0}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(EventResultTest, NothingHappensBeforeTheEndOrForAnEventAlreadySettled) {
    Board(2, 0);
    events->eventInfoReceived = true;
    events->expiredTime = TimeManager::GetCurrentUnixTimestamp() + 60;
    events->GetResultOfEvent();
    world.Advance(10);
    EXPECT_FALSE(events->gotResult) << "the board is not read before the end";
    Ended();
    // The clock does not move between Ended and this write, so no routine gets to run while event
    // 12 is both ended and unsettled.
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::LastEventId), 12);
    events->GetResultOfEvent();
    world.Advance(10);
    EXPECT_FALSE(events->gotResult);
    // Both -1, as just after a new event wiped the keys.
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::LastEventId), -1);
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentEventId), -1);
    events->GetResultOfEvent();
    world.Advance(10);
    EXPECT_FALSE(events->gotResult);
    EXPECT_FALSE(WindowShown());
}

// The end is tested on the countdown's clock: network time, once known, ahead of the device.
TEST_F(EventResultTest, AnEventEndedOnNetworkTimeIsReadWhileTheDeviceClockLagsBehind) {
    auto* web = world.Object("Web")->AddComponent<WebRequest>();
    world.Frames(1);
    Board(2, 0);
    // Read after Board, which moves the clock on by 5 seconds.
    const int64_t device = TimeManager::GetCurrentUnixTimestamp();
    web->gotTime = true;
    // Network time is 120 s ahead of the device and the end 60 s ahead, so the event ended a
    // minute ago by network time but has a minute left by the device clock.
    web->Date =
        std::chrono::time_point_cast<std::chrono::microseconds>(engine::FromUnixSeconds(device + 120));
    web->updateTime = WebRequest::GetSystemUptime();
    events->eventInfoReceived = true;
    events->expiredTime = static_cast<double>(device + 60);
    events->eventEndTime = engine::DeviceClock::UtcNow() + std::chrono::seconds(60);
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 1);
    EXPECT_EQ(gui->rank->text, "Your Rank : 3");
}

// GetResultOfEvent is called once, before the description is there. The same routine must pick up
// the change, so the second wait allows for a full poll interval on top of the result wait.
TEST_F(EventResultTest, TheRoutineWaitsForAHandledDescription) {
    Board(2, 0);
    events->GetResultOfEvent();
    world.Advance(30);
    EXPECT_FALSE(events->gotResult);
    Ended();
    world.Advance(EventGameManager::kDescriptionPollSeconds + EventGameManager::kResultWaitSeconds + 1);
    EXPECT_EQ(gui->rank->text, "Your Rank : 3");
}

TEST_F(EventResultTest, AnUnreachableBoardEndsTheLookupAfterSixAttempts) {
    Board(2, 0);
    Ended();
    // The server goes away after Board, whose sign-in still needs it.
    server->script().unreachable = true;
    events->GetResultOfEvent();
    world.Advance(120);
    EXPECT_FALSE(events->gotResult);
    EXPECT_EQ(events->tryShowRanks, 0) << "the counter starts again after the sixth failure";
    EXPECT_EQ(gui->rank->text, "");
    EXPECT_FALSE(EventGameManager::EventRewarded()) << "a later trigger tries again";
    // The next trigger reads the board once it answers.
    server->script().unreachable = false;
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 2);
    EXPECT_EQ(gui->rank->text, "Your Rank : 3");
}

TEST_F(EventResultTest, AFailedListIsTriedAgainWithinTheSameLookup) {
    Board(2, 0);
    Ended();
    // Two failures are queued, so the third list call succeeds. The call count of 3 shows that the
    // failed calls count and that nothing is listed again after the success.
    server->script().failNext[GameServerOp::ListRecords] = {GameServerError::Internal,
                                                            GameServerError::Internal};
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 5);
    EXPECT_TRUE(events->gotResult);
    EXPECT_EQ(gui->diamond->text, "Your Reward : 100");
    EXPECT_EQ(server->Calls(GameServerOp::ListRecords), 3);
}

// Third place adds 100 to the 40, and the new balance is stored at once. Paying also stores 12 as
// LastEventId, which is what keeps the later tap and the later routine from paying again.
TEST_F(EventResultTest, ThePrizeIsPaidOnceWhateverTapsAndTriggersFollow) {
    Board(2, 0);
    Ended();
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 1);
    ASSERT_TRUE(WindowShown());
    events->ConfirmButton();
    EXPECT_FALSE(WindowShown());
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 140);
    EXPECT_EQ(Stored(ENUM_eventPrefsKeys::LastEventId), 12);
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), ""), "140");
    // A second tap, and a second result routine, pay nothing.
    events->ConfirmButton();
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 1);
    events->ConfirmButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 140);
}

// Both routines start before anything is paid, so the stored LastEventId cannot stop the second
// one. First place gives 40 + 500 = 540; a double payment would give 1040.
TEST_F(EventResultTest, TwoRoutinesAtOnceShowOneWindowAndPayOnce) {
    Board(0, 2);
    Ended();
    events->GetResultOfEvent();
    events->GetResultOfEvent();
    world.Advance(EventGameManager::kResultWaitSeconds + 1);
    events->ConfirmButton();
    events->ConfirmButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 540);
}

}  // namespace
