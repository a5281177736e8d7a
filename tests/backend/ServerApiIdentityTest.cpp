/*
 * Runs the client's name, picture and flag calls frame by frame against a scripted loopback
 * server, then compares the requests the server saw, the stored preferences and what the interface
 * shows. The fixture adds the interface objects these calls write to, so its SetUp must finish
 * before a test starts a routine. Scripted reachability forces the offline paths. A routine can
 * end before its reply is handled, so some tests wait for the routine's end and others for a reply
 * count. The last test builds worlds of its own to check how fallback names are drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApiFixture.h"
#include "engine/core/Application.h"
#include "platform/Reachability.h"
#include "progression/CareerHudManager.h"
#include "progression/CountryRepository.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"
#include "progression/UsernameHudManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

using apitest::Fields;
using apitest::Key;
using Seen = test::ScriptedApiServer::Seen;
using Reply = test::ScriptedApiServer::Reply;

// The identity calls with the top bar's name and message strip, the window hub's loading page,
// the restored-data flag, the name window and the career page.
class IdentityTest : public apitest::ServerApiTest {
  protected:
    GameHudController* hud = nullptr;
    HudEvenetHandler* hub = nullptr;
    RestoreGameDataManager* restore = nullptr;

    // The base SetUp must run first, because it creates the world and the api object that the
    // lines below build on. Texts and windows are wired before the closing frame runs.
    void SetUp() override {
        ServerApiTest::SetUp();
        hud = AddMessageStrip();
        hud->userNameText = world->Object("Name")->AddComponent<engine::Text>();
        hub = world->Object("Hub")->AddComponent<HudEvenetHandler>();
        hub->LoadingWindow = world->Object("Loading");
        restore = world->Object("Restore")->AddComponent<RestoreGameDataManager>();
        world->Object("Career")->AddComponent<CareerHudManager>();
        world->Object("NameWindow")->AddComponent<UsernameHudManager>()->loading = world->Object("Loading");
        // The flag test turns this to false, together with the time-out flag, to reach the unsent
        // path, so each test needs this known starting value.
        WebRequest::ins->timerStatus = true;
        world->Frames(1);
        // Drops whatever the start-up frames may have sent, so that the request counts and the
        // checks for an empty list cover only the test's own calls.
        server.ClearRequests();
    }

    // Reads as empty while the strip is hidden, so text left over from an earlier message does not
    // count as shown.
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Seen& seen : server.Requests()) paths.push_back(seen.path);
        return paths;
    }
};

// Used with regex_match, so the whole name must fit: the prefix and exactly ten characters, with
// nothing after them.
const std::regex kFallbackName("Captain_[a-z0-9]{10}");

TEST_F(IdentityTest, AFirstStartOfflineShowsAFallbackNameStoresNothingAndAnswersTwice) {
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    std::vector<bool> answers;
    // Waits for the routine's end, since no reply can be awaited when nothing is sent. Both
    // answers must have arrived by then.
    ASSERT_TRUE(RunToEnd(ServerApi::LoadUserName([&](bool v) { answers.push_back(v); })));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(std::regex_match(hud->userNameText->text, kFallbackName)) << hud->userNameText->text;
    EXPECT_EQ(UserManager::userName, hud->userNameText->text);
    EXPECT_EQ(Stored(ENUM_prefsKeys::userName), "<absent>");
    EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "<absent>");
    EXPECT_TRUE(server.Requests().empty());
    // A request queued late would slip past the check above, so 30 more frames give it time to
    // show up.
    world->Frames(30);
    EXPECT_TRUE(server.Requests().empty());
}

// Online and not restored: both sign-ins go out, then the sign-out; the caller hears false at once
// and the sign-out's result later; the restored-data flag is set.
TEST_F(IdentityTest, AFirstStartOnlineSignsInTwiceThenSignsOut) {
    // The sign-out reply carries no result. The other paths get a token and a name, so both
    // sign-ins and the probe's own one succeed alike.
    server.Answer([](const Seen& seen) {
        if (seen.path == "/api/sign_out") return Reply{200, R"({"status":200})"};
        return Reply{200, R"({"status":200,"result":{"token":"tok","user_name":"Skyhawk"}})"};
    });
    std::vector<bool> answers;
    const engine::RoutineHandle handle =
        api->StartCoroutine(ServerApi::LoadUserName([&](bool v) { answers.push_back(v); }));
    // The routine's end alone is not enough here, because the sign-ins and the second answer may
    // still be pending. Waiting until nothing is in flight keeps the counts below from being taken
    // too early.
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] {
        return !api->IsRunning(handle) && answers.size() == 2 &&
               Sent("SaveUsernameToDatabaseForFirstTimePlay") == 1 &&
               Sent("SaveUsernameToDatabaseAfterOflinePlay") == 1 && InFlight() == 0;
    }));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // The first-play sign-in sends no name, the after-offline one the fallback name; the probe's
    // own sign-in sends the stored "-1".
    int firstPlay = 0, afterOffline = 0;
    // The three kinds of sign-in share one path and are told apart by the userName field alone. A
    // request with "-1" has the field but does not match the fallback pattern, so it adds to
    // neither count.
    for (const Seen& seen : server.Requests()) {
        if (seen.path != "/api/authenticate") continue;
        auto name = std::find_if(seen.fields.begin(), seen.fields.end(),
                                 [](const auto& field) { return field.first == "userName"; });
        if (name == seen.fields.end())
            ++firstPlay;
        else if (std::regex_match(name->second, kFallbackName))
            ++afterOffline;
    }
    EXPECT_EQ(firstPlay, 1);
    EXPECT_EQ(afterOffline, 1);
    const std::vector<std::string> paths = Paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/sign_out"), 1);
    EXPECT_TRUE(restore->isNotFirst);
    EXPECT_EQ(Stored(ENUM_prefsKeys::RestoredData), "1");
    // The name from the server replaces the fallback name that was sent, both in storage and on
    // the top bar.
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return Stored(ENUM_prefsKeys::userName) == "Skyhawk"; }));
    EXPECT_EQ(hud->userNameText->text, "Skyhawk");
}

TEST_F(IdentityTest, ARestoredStartOnlineAnswersTrueThenFalseAndDoesNotSignOut) {
    // The restore component already exists from SetUp, so the flag is written first and then
    // loaded by hand. In the other order the component would not see the new value.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::RestoredData), 1);
    restore->LoadRestoredDataFlag();
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "tok");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), "Pilot");
    server.AnswerAll(R"({"status":200})");
    std::vector<bool> answers;
    ASSERT_TRUE(RunToEnd(ServerApi::LoadUserName([&](bool v) { answers.push_back(v); })));
    // The extra frames leave room for a third answer or a late request, either of which would fail
    // the checks that follow.
    world->Frames(30);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(server.Requests().empty()) << "a name and a token: no sign-in, and no sign-out";
    EXPECT_EQ(hud->userNameText->text, "Pilot");
}

TEST_F(IdentityTest, ANameChangeIsStoredAndShownOnlineAndRefusedOffline) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), "Pilot");
    // Opened beforehand so that the check after the refused change proves the call closed it.
    UsernameHudManager::ins->loading->SetActive(true);
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    ASSERT_TRUE(RunToEnd(api->ChangeUsername("Ace")));
    EXPECT_EQ(Stored(ENUM_prefsKeys::userName), "Pilot");
    EXPECT_EQ(Message(), "Check your connection!");
    EXPECT_FALSE(UsernameHudManager::ins->loading->activeSelf());

    // Ends the scripted offline state. The same call with the same name now takes the other
    // branch, so connection is the only difference between the two halves.
    platform::Reachability::Script(std::nullopt);
    ASSERT_TRUE(RunToEnd(api->ChangeUsername("Ace")));
    EXPECT_EQ(Stored(ENUM_prefsKeys::userName), "Ace");
    EXPECT_EQ(UserManager::userName, "Ace");
    EXPECT_EQ(hud->userNameText->text, "Ace");
    EXPECT_EQ(CareerHudManager::ins->shownName, "Ace");
    EXPECT_TRUE(server.Requests().empty()) << "the name travels with the stored preferences";
}

// The picture number is kept even offline; the flag's country is kept, and sent only while the
// start-up time-out does not hold; a number outside the table means its first country.
TEST_F(IdentityTest, PictureAndFlagAreKeptWhetherOrNotTheyAreSent) {
    // Flag numbers count from 1: with two countries, 2 gives Brazil, while 0 lies outside the
    // table and falls back to Albania.
    CountryRepository::countries = {{"Albania", 0}, {"Brazil", 1}};
    server.AnswerAll(R"({"status":200})");
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    ASSERT_TRUE(RunToEnd(api->SetAvatar(7)));
    EXPECT_EQ(Stored(ENUM_prefsKeys::avatarID), "7");
    EXPECT_EQ(Message(), "") << "offline at the probe: no message";
    platform::Reachability::Script(std::nullopt);

    // This one waits for a reply because the request really goes out. The later SetFlag sends
    // nothing and is awaited by its end instead.
    ASSERT_TRUE(RunToReply("SetFlag", api->SetFlag(0)));
    EXPECT_EQ(UplayerPrefs::GetString("flagID", ""), "Albania");
    // Both settings are changed to make the start-up time-out hold. The country must still be
    // stored while the request is held back.
    WebRequest::ins->timerStatus = false;
    WebRequest::ins->SetTimeOutFlag(true);
    ASSERT_TRUE(RunToEnd(api->SetFlag(2)));
    EXPECT_EQ(UplayerPrefs::GetString("flagID", ""), "Brazil");
    // Requests are not cleared between the three calls, so a single entry proves that neither the
    // offline picture nor the timed-out flag was sent.
    const std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].fields, (Fields{{"location", "Albania"}}));
}

// A refusal's error text reaches the message strip only as one short plain line.
TEST_F(IdentityTest, ARefusalShowsTheServersErrorOnlyAsAShortPlainLine) {
    struct Case {
        std::string error;
        std::string shown;
    };
    // One byte over the limit, the shortest text that must be replaced for its length alone.
    const std::string tooLong(ServerApi::kMaxShownErrorBytes + 1, 'a');
    // The non-ASCII letter shows that plain text is not limited to ASCII. The line break and the
    // right-to-left override are short enough, yet are replaced for what they contain.
    for (const Case& c :
         {Case{"Picture not allowed", "Picture not allowed"}, Case{"Zu gro\u00df", "Zu gro\u00df"},
          Case{"line\nForged", "Please try again later!"}, Case{"\u202eevil", "Please try again later!"},
          Case{tooLong, "Please try again later!"}}) {
        SCOPED_TRACE(c.error);
        // Hides the message of the previous pass. Several cases expect the same text, so a stale
        // strip could otherwise satisfy a call that showed nothing.
        hud->warningMsg->SetActive(false);
        // The refusal is the status inside the JSON body, and the text sits under result.error.
        server.AnswerAll(nlohmann::json{{"status", 400}, {"result", {{"error", c.error}}}}.dump());
        ASSERT_TRUE(RunToReply("SetAvatar", api->SetAvatar(3)));
        world->Frames(1);
        EXPECT_EQ(Message(), c.shown);
    }
}

// The first-play sign-in picks one of the first 20 pictures and reports it, 1-based.
TEST_F(IdentityTest, TheFirstPlaySignInReportsARandomPicture) {
    world->Object("Gallery")->AddComponent<ProfileGalleryManager>();
    UserManager* gallery = world->Object("User")->AddComponent<UserManager>();
    server.AnswerAll(R"({"status":200,"result":{"token":"tok","user_name":"Skyhawk"}})");
    ASSERT_TRUE(
        RunToReply("SaveUsernameToDatabaseForFirstTimePlay", api->SaveUsernameToDatabaseForFirstTimePlay()));
    // The picture report is a second request that follows from the sign-in, so the wait above does
    // not cover it. It must be sent and answered before the last request is read.
    ASSERT_TRUE(
        test::RunFramesUntil(*world, [&] { return Sent("SetAvatar") == 1 && Answered("SetAvatar") == 1; }));
    const std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.back().path, "/api/user/avatar");
    // The index is 0-based in the game and 1-based on the server and in storage: profileId 4 is
    // sent and stored as 5, so the range 0 to 19 becomes 1 to 20.
    EXPECT_EQ(seen.back().fields, (Fields{{"avatar", std::to_string(gallery->profileId + 1)}}));
    EXPECT_GE(gallery->profileId, 0);
    EXPECT_LT(gallery->profileId, 20);
    EXPECT_EQ(Stored(ENUM_prefsKeys::avatarID), std::to_string(gallery->profileId + 1));
}

// The watch over a cloud upload closes the loading page after 15 s unless the upload has finished.
TEST_F(IdentityTest, TheSignOutWatchClosesTheLoadingPageOnlyWhenTheUploadHasNotFinished) {
    // The page is reopened in each pass, so the second pass does not depend on how the first one
    // left it.
    for (const bool saveDone : {true, false}) {
        SCOPED_TRACE(saveDone ? "upload finished" : "upload still out");
        api->saveDone = saveDone;
        hub->LoadingWindow->SetActive(true);
        const engine::RoutineHandle handle = api->StartCoroutine(api->SignOutForTimeOut());
        // The two steps bracket the limit: at 14.9 s the page must still be open in both cases,
        // and at 15.1 s the watch must have ended.
        world->Advance(14.9);
        EXPECT_TRUE(hub->LoadingWindow->activeSelf());
        world->Advance(0.2);
        EXPECT_FALSE(api->IsRunning(handle));
        // The expected state equals the flag: a finished upload leaves the page as it is, an
        // unfinished one gets it closed.
        EXPECT_EQ(hub->LoadingWindow->activeSelf(), saveDone);
    }
}

}  // namespace

namespace {

// The fallback name goes to the server after offline play, so two installations (two devices,
// or two data folders on one) must not share it; one installation draws the same names run after
// run.
TEST(FallbackNameTest, DiffersBetweenInstallationsAndRepeatsOnOne) {
    // Each call builds a fresh world and sets device and folder before drawing, so a call stands
    // for one new run of one installation.
    auto firstNames = [](const std::string& device, const std::string& folder) {
        test::TestWorld world;
        platform::DeviceInfo::ScriptUniqueIdentifier(device);
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "installs" /
                                                   folder);
        return std::vector<std::string>{UserManager::GenerateNewUserName(),
                                        UserManager::GenerateNewUserName()};
    };
    // Compared with a, b changes only the device and c only the folder, so each inequality below
    // tests one source of difference.
    const std::vector<std::string> a = firstNames("device-a", "one"), b = firstNames("device-b", "one"),
                                   c = firstNames("device-a", "two");
    // The generator returns just the ten characters. The "Captain_" prefix seen in the tests above
    // is not part of its result.
    for (const std::string& name : {a[0], a[1], b[0], b[1], c[0]})
        EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9]{10}"))) << name;
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(a[0], b[0]) << "two devices";
    EXPECT_NE(a[0], c[0]) << "two data folders on one device";
    // Drawing again in a new world must give both names in the same order, not merely names of the
    // same form.
    EXPECT_EQ(firstNames("device-a", "one"), a);
}

}  // namespace
