/*
 * Checks how the client obtains, stores, sends and renews its credentials: the device id, the
 * sign-in token with its issue day, and the name that comes with it. Each test seeds the
 * preferences, starts a routine against the scripted server, and compares the request seen with
 * what is stored afterwards. Stored values carry over between the passes of a loop, so each pass
 * resets the ones it judges. Sign-in requests go out without an authorization header, while
 * refresh and configuration requests carry the stored token. The last tests make sure that the
 * token shows up neither in the state dump nor in the log.
 */
#include <gtest/gtest.h>

#include <regex>

#include "backend/ServerApiFixture.h"
#include "engine/core/Debug.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "platform/Reachability.h"
#include "progression/UserManager.h"
#include "services/ForceUpdateController.h"

namespace {

using apitest::Fields;
using apitest::Key;
using apitest::kPlatformId;
using apitest::ServerApiTest;

// Lower-case hex digits only: 32 of them and four hyphens make the 36 characters counted in the id
// tests.
const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

// Overrides the upload call to record its fields and send nothing, so a test can count uploads
// without running frames or a server reply.
class RecordingApi : public ServerApi {
  public:
    std::vector<std::map<std::string, std::string>> uploads;
    void UpdateThis(const std::map<std::string, std::string>& fields) override { uploads.push_back(fields); }
};

// Swaps in the recording client through the hook that the base SetUp calls, so it gets the same
// world and settings as the plain one.
class DeviceIdTest : public ServerApiTest {
  protected:
    ServerApi* AddApi() override { return world->Object("ServerApi")->AddComponent<RecordingApi>(); }
    // The cast holds because AddApi above is what created the object behind api.
    RecordingApi& recorder() { return static_cast<RecordingApi&>(*api); }
};

TEST_F(DeviceIdTest, MadeOnceFromThePlatformIdAndAGuidStoredAndUploaded) {
    // The first call makes, stores and uploads the id. The second returns the stored one, which is
    // why the upload count must still be 1 afterwards.
    const std::string id = ServerApi::DeviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 76u) << "40 characters of the platform, 36 of the GUID";
    EXPECT_EQ(id.substr(0, 40), kPlatformId);
    EXPECT_TRUE(std::regex_match(id.substr(40), kGuid)) << id;
    EXPECT_EQ(UplayerPrefs::GetString("uuid", ""), id);
    EXPECT_EQ(ServerApi::DeviceUniqueIdentifier(), id) << "never made again";
    ASSERT_EQ(recorder().uploads.size(), 1u);
    EXPECT_EQ(recorder().uploads[0], (std::map<std::string, std::string>{{"uuid", id}}));

    // This id has its own preference key and its own upload field. The GUID part makes it differ,
    // since both ids have the same length.
    const std::string nakama = ServerApi::DeviceUniqueIdentifierNakama();
    EXPECT_EQ(nakama.size(), 76u);
    EXPECT_NE(nakama, id) << "a GUID of its own";
    EXPECT_EQ(UplayerPrefs::GetString("uuidnakama", ""), nakama);
    ASSERT_EQ(recorder().uploads.size(), 2u);
    EXPECT_EQ(recorder().uploads[1], (std::map<std::string, std::string>{{"uuidnakama", nakama}}));
}

TEST_F(DeviceIdTest, AnEmptyOrMinusOneStoredIdIsMadeAnew) {
    // An empty string and "-1" both count as no id. In either case a new one is made, stored and
    // uploaded once.
    for (const char* stored : {"", "-1"}) {
        SCOPED_TRACE(std::string("stored \"") + stored + "\"");
        recorder().uploads.clear();
        UplayerPrefs::SetString("uuid", stored);
        const std::string id = ServerApi::DeviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 76u);
        EXPECT_EQ(UplayerPrefs::GetString("uuid", ""), id);
        EXPECT_EQ(recorder().uploads.size(), 1u);
    }
    // Any other stored text is returned as it is: "kept-id" is accepted although it is far shorter
    // than the 76 characters of a generated id.
    UplayerPrefs::SetString("uuid", "kept-id");
    EXPECT_EQ(ServerApi::DeviceUniqueIdentifier(), "kept-id");
}

// The sign-in post: no bearer header, the device id, the name and the notification token; only
// the token of a 200 answer is kept.
TEST_F(ServerApiTest, AuthenticatePostsTheDeviceAndNameAndKeepsOnlyTheToken) {
    struct Case {
        const char* name;
        std::string userName;
        bool sendsName;
    };
    // "-1" is sent like a real name, and only the blank name leaves the field out.
    const Case cases[] = {{"a name", "Ace", true}, {"no name yet", "-1", true}, {"blank name", "  ", false}};
    server.AnswerAll(R"({"status":200,"result":{"token":"tok-1","user_name":"Server name"}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        // Removes the token of the previous pass, so finding "tok-1" later proves that this pass
        // stored it.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::Token));
        ASSERT_TRUE(RunToReply("Authenticate", api->Authenticate(c.userName, false)));
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].path, "/api/authenticate");
        EXPECT_EQ(seen[0].authorization, "<none>");
        // The expected fields are built in reading order and sorted before the comparison, because
        // the server reports them sorted by name.
        Fields expected{{"uuid", ServerApi::DeviceUniqueIdentifier()}};
        if (c.sendsName) expected.emplace_back("userName", c.userName);
        expected.emplace_back("notification_token", "-1");
        EXPECT_EQ(seen[0].fields, apitest::Sorted(expected));
        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "tok-1");
        EXPECT_EQ(Stored(ENUM_prefsKeys::TokenExpTime), "<absent>") << "a plain sign-in sets no issue day";
        // The reply does contain a user name, but this call ignores it, unlike the two sign-ins
        // tested further down.
        EXPECT_EQ(Stored(ENUM_prefsKeys::userName), "<absent>");
    }
}

TEST_F(ServerApiTest, AuthenticateOfflineSendsNothingAndSettlesTheVersionCheck) {
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    // Waits for the routine's end, because offline there is no reply to count.
    ASSERT_TRUE(RunToEnd(api->Authenticate("Ace", false)));
    EXPECT_EQ(ForceUpdateController::versionState, ENUM_versionCode::normal_state);
    EXPECT_TRUE(server.Requests().empty());
    // The traffic count shows that the client did not even queue the request, which the server's
    // empty list alone could not tell.
    EXPECT_EQ(Sent("Authenticate"), 0);
}

// The routine is over one frame after queuing: a caller waiting for it does not wait for the token.
TEST_F(ServerApiTest, AuthenticateEndsBeforeItsReply) {
    // The server's handler blocks on the gate, so the reply cannot arrive before the check for an
    // absent token. The handler holds its own shared pointer, which keeps the gate alive for as
    // long as the handler needs it.
    auto gate = std::make_shared<test::Gate>();
    server.Answer([gate](const test::ScriptedApiServer::Seen&) {
        gate->Wait();
        return test::ScriptedApiServer::Reply{200, R"({"status":200,"result":{"token":"late"}})"};
    });
    // Returning here while the gate is still closed is itself the proof that the routine does not
    // wait for its reply.
    ASSERT_TRUE(RunToEnd(api->Authenticate("Ace", true)));
    EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "<absent>");
    gate->Open();
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return Answered("Authenticate") == 1; }));
    EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "late");
}

// The two name-carrying sign-ins keep token, issue day and name; an empty server name becomes
// "Captain_" and ten characters of a-z and 0-9, stored and shown.
TEST_F(ServerApiTest, FirstPlayAndAfterOfflineKeepTokenDayAndName) {
    struct Case {
        const char* name;
        bool firstPlay;
        bool authenticatedBefore;
        std::string serverName;
    };
    const Case cases[] = {
        {"first play, server name", true, false, "Skyhawk"},
        {"first play, no server name", true, false, ""},
        {"first play after a sign-in of the run", true, true, "Skyhawk"},
        {"after offline play", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The day and the name are removed in each pass, so a value left by the previous case
        // cannot pass for a new one.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::TokenExpTime));
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::userName));
        UserManager::userName = "-1";
        // Puts the client back to the state before the first sign-in of a run. Left set by the
        // third case, it would add a notification_token field to the fourth.
        api->notificationToken.reset();
        // The empty reply brings no token or name. The earlier sign-in therefore changes only the
        // notification token, which the next request then carries as "-1".
        if (c.authenticatedBefore) {
            server.AnswerAll("{}");
            ASSERT_TRUE(RunToReply("Authenticate", api->Authenticate("-1", true)));
        }
        // Drops the preliminary sign-in, so exactly one request is left to inspect.
        server.ClearRequests();
        const nlohmann::json reply = {{"status", 200},
                                      {"result", {{"token", "tok-2"}, {"user_name", c.serverName}}}};
        server.AnswerAll(reply.dump());
        const std::string operation =
            c.firstPlay ? "SaveUsernameToDatabaseForFirstTimePlay" : "SaveUsernameToDatabaseAfterOflinePlay";
        ASSERT_TRUE(RunToReply(operation, c.firstPlay ? api->SaveUsernameToDatabaseForFirstTimePlay()
                                                      : api->SaveUsernameToDatabaseAfterOflinePlay("Pilot")));
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].path, "/api/authenticate");
        EXPECT_EQ(seen[0].authorization, "<none>");
        Fields expected{{"uuid", ServerApi::DeviceUniqueIdentifier()}};
        // Only the sign-in after offline play sends a name. In that case "Pilot" goes out, the
        // server returns an empty name, and a newly made "Captain_" name is kept instead of
        // "Pilot".
        if (!c.firstPlay) expected.emplace_back("userName", "Pilot");
        if (c.authenticatedBefore) expected.emplace_back("notification_token", "-1");
        EXPECT_EQ(seen[0].fields, apitest::Sorted(expected));

        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "tok-2");
        // The issue day is stored as a whole day number, the unit in which the refresh rule counts
        // a token's age.
        EXPECT_EQ(Stored(ENUM_prefsKeys::TokenExpTime), std::to_string(TimeManager::Today()));
        const std::string name = Stored(ENUM_prefsKeys::userName);
        if (c.serverName.empty()) {
            EXPECT_TRUE(std::regex_match(name, std::regex("Captain_[a-z0-9]{10}"))) << name;
        } else {
            EXPECT_EQ(name, c.serverName);
        }
        // The name in memory must match the stored one, whether it came from the server or was
        // made up.
        EXPECT_EQ(UserManager::userName, name);
    }
}

// What a sign-in reply sets is checked first: a name the rename window would refuse is made anew
// as an empty one is, and a token that is empty, too long or no header text is not taken at all,
// by any of the calls that store one.
TEST_F(ServerApiTest, ASignInReplyTakesOnlyANameAndATokenTheGameAccepts) {
    struct Case {
        const char* what;
        std::string token;
        std::string name;
        bool tokenTaken;
        bool nameTaken;
    };
    // The token decides first: if it is refused, the name in the same reply is ignored too. The
    // explicit length 8 keeps the NUL inside the string, which would otherwise end before it. 3u
    // << 20 is 3145728 bytes.
    const Case cases[] = {
        {"a plain reply", "tok-9", "Skyhawk", true, true},
        {"line break in the name", "tok-9", "Sky\r\nhawk", true, false},
        {"escape and NUL in the name", "tok-9", std::string("Sky\x1b[2J\0", 8), true, false},
        {"a 3 MB name", "tok-9", std::string(3u << 20, 'a'), true, false},
        {"an empty token", "", "Skyhawk", false, false},
        {"a 3 MB token", std::string(3u << 20, 't'), "Skyhawk", false, false},
        {"a line break in the token", "tok\r\nX-Admin: 1", "Skyhawk", false, false},
        {"the no-token mark", "-1", "Skyhawk", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Known old values tell the outcomes apart: "old" and "Before" remain only if the reply
        // was not taken.
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), "Before");
        const nlohmann::json reply = {{"status", 200},
                                      {"result", {{"token", c.token}, {"user_name", c.name}}}};
        server.AnswerAll(reply.dump());
        ASSERT_TRUE(RunToReply("SaveUsernameToDatabaseForFirstTimePlay",
                               api->SaveUsernameToDatabaseForFirstTimePlay()));
        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), c.tokenTaken ? c.token : "old");
        // Three outcomes: a refused token leaves the old name, a good name is stored unchanged,
        // and a bad name with a good token is replaced by a made-up one. A failure prints 40
        // characters at most, so the 3 MB name does not flood the output.
        const std::string name = Stored(ENUM_prefsKeys::userName);
        if (!c.tokenTaken)
            EXPECT_EQ(name, "Before");
        else if (c.nameTaken)
            EXPECT_EQ(name, c.name);
        else
            EXPECT_TRUE(std::regex_match(name, std::regex("Captain_[a-z0-9]{10}"))) << name.substr(0, 40);
        // The other two calls that store a token take the same ones.
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
        // The scripted reply is still in force, so the same token passes through this call and the
        // refresh below. The stored token is set back to "old" before each call, or a value stored
        // by the previous one would hide a refusal.
        ASSERT_TRUE(RunToReply("Authenticate", api->Authenticate("-1", true)));
        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), c.tokenTaken ? c.token : "old");
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
        ASSERT_TRUE(RunToReply("RefreshToken", api->RefreshToken()));
        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), c.tokenTaken ? c.token : "old");
    }
}

// A refresh keeps a new token and its day only from a 200 answer.
TEST_F(ServerApiTest, RefreshTokenKeepsTheNewTokenOnlyOnSuccess) {
    struct Case {
        const char* name;
        int httpStatus;
        std::string body;
        bool kept;
    };
    // HTTP status and body status must both be 200: the second case fails on the body alone, the
    // third on HTTP alone. Both still offer "fresh", so a client that skipped either check would
    // store it.
    const Case cases[] = {
        {"200", 200, R"({"status":200,"result":{"token":"fresh"}})", true},
        {"refused status", 200, R"({"status":401,"result":{"token":"fresh"}})", false},
        {"HTTP 500 (-2)", 500, R"({"status":200,"result":{"token":"fresh"}})", false},
        {"not JSON", 200, "<html>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
        // The day starts at 100, so a refused refresh must leave both the old token and the old
        // day, not just one of them.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), 100);
        server.ClearRequests();
        // The handler refers to the loop's case by reference. That works because the pass waits
        // for its reply before moving on.
        server.Answer([&](const test::ScriptedApiServer::Seen&) {
            return test::ScriptedApiServer::Reply{c.httpStatus, c.body};
        });
        ASSERT_TRUE(RunToReply("RefreshToken", api->RefreshToken()));
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].path, "/api/refresh_token");
        // The refresh is authorized with the token it is about to replace.
        EXPECT_EQ(seen[0].authorization, "Bearer old");
        EXPECT_EQ(Stored(ENUM_prefsKeys::Token), c.kept ? "fresh" : "old");
        EXPECT_EQ(Stored(ENUM_prefsKeys::TokenExpTime),
                  c.kept ? std::to_string(TimeManager::Today()) : "100");
    }
}

// A token issued on day 100 is refreshed from day 108 on, not on day 107; the clock's rule
// starts the real request.
TEST_F(ServerApiTest, ATokenOfDay100IsRefreshedOnDay108NotOn107) {
    server.AnswerAll(R"({"status":200,"result":{"token":"fresh"}})");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "old");
    // The age is today's day minus the issue day: 107 - 100 = 7 is too young, 108 - 100 = 8 is old
    // enough.
    TimeManager::RefreshTokenWhenOld(100, 107);
    // Nothing signals that a request was not made, so 30 frames give a wrongly started refresh
    // time to be counted.
    world->Frames(30);
    EXPECT_EQ(Sent("RefreshToken"), 0);
    TimeManager::RefreshTokenWhenOld(100, 108);
    ASSERT_TRUE(test::RunFramesUntil(*world, [&] { return Answered("RefreshToken") == 1; }));
    // One request in total confirms that the day 107 call sent nothing, even late.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "fresh");
}

TEST_F(ServerApiTest, WithoutATokenRequestsCarryBearerMinusOne) {
    server.AnswerAll("{}");
    // A missing key and a stored "-1" must behave alike: no token is held, yet the header is still
    // sent with "-1" in its place.
    for (const char* stored : {"<absent>", "-1"}) {
        SCOPED_TRACE(stored);
        server.ClearRequests();
        if (std::string(stored) == "<absent>") {
            UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::Token));
        } else {
            UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), stored);
        }
        EXPECT_FALSE(ServerApi::HasToken());
        // A configuration request stands in for calls that carry the token, since sign-ins send no
        // header.
        ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].authorization, "Bearer -1");
    }
}

// The dump tells whether a token is held and when it was issued, never the token itself.
TEST_F(ServerApiTest, TheDumpTellsOfTheTokenWithoutShowingIt) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "secret-token-value");
    // The dump turns the day number into a calendar date. The refresh date is eight days later,
    // day 5911 here, which agrees with the rule that a token of day 100 is refreshed on day 108.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), 5903);
    const nlohmann::json state = api->DumpState();
    EXPECT_EQ(state["token"]["held"], true);
    EXPECT_EQ(state["token"]["issuedOn"], "2026-03-01");
    EXPECT_EQ(state["token"]["refreshFrom"], "2026-03-09");
    // The whole dump is searched as text, so the token would be found under whichever key it
    // appeared.
    EXPECT_EQ(state.dump().find("secret-token-value"), std::string::npos);
}

}  // namespace

namespace {

// With development logging on, a sign-in, a refresh and calls that carry the token leave no trace
// of it in the log.
using apitest::ServerApiTest;

TEST_F(ServerApiTest, TheTokenIsNeverLogged) {
    auto* log = world->Object("Log")->AddComponent<LogManager>();
    // Switched on before the first call, because the check is worth something only while the log
    // is being written.
    log->IsDevelopmentLoggingEnabled = true;
    engine::LogCapture capture;
    // The last reply is an error that repeats the token in its body, so the test also covers what
    // the client logs about a failed request.
    server.Answer([](const test::ScriptedApiServer::Seen& seen) {
        if (seen.path == "/api/authenticate")
            return test::ScriptedApiServer::Reply{200, R"({"status":200,"result":{"token":"secret-one"}})"};
        if (seen.path == "/api/refresh_token")
            return test::ScriptedApiServer::Reply{200, R"({"status":200,"result":{"token":"secret-two"}})"};
        return test::ScriptedApiServer::Reply{401, "token secret-two refused"};
    });
    ASSERT_TRUE(RunToReply("Authenticate", api->Authenticate("Ace", false)));
    ASSERT_TRUE(RunToReply("RefreshToken", api->RefreshToken()));
    ASSERT_TRUE(RunToReply("ConfigGame", api->ConfigGame()));
    // Proves that both replies were really processed. Had the token not been stored, a log without
    // it would show nothing.
    EXPECT_EQ(Stored(ENUM_prefsKeys::Token), "secret-two");
    EXPECT_FALSE(capture.lines().empty()) << "the log was open";
    // Both tokens contain "secret", so one search per line covers the first, the second and the
    // echoed one.
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
}

}  // namespace
