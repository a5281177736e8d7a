#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "support/DroppingHttpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

// The game's requests as a server sees them through the real executable: a request goes out
// once, and a redirect leads nowhere but the same scheme and host.
namespace {

// 2026-03-01 10:00:00 UTC in NTP seconds.
constexpr uint32_t kStartNtp = 3981348000u;
// The operations that post to "/authenticate".
constexpr const char* kAuthenticating[] = {"Authenticate", "SaveUsernameToDatabaseForFirstTimePlay",
                                           "SaveUsernameToDatabaseAfterOflinePlay"};

int Sent(const nlohmann::json& dump, const char* operation) {
    const nlohmann::json& traffic = dump["state"]["ServerApi"]["traffic"];
    return traffic.contains(operation) ? traffic[operation]["sent"].get<int>() : 0;
}

// A first start online against an API that takes each POST and drops the connection without an
// answer: the server gets each of the game's sends once.
TEST(HttpSafetyScenarioTest, AServerThatDropsTheConnectionGetsEachPostOnce) {
    scenario::ScenarioRun run;
    test::DroppingHttpServer api;
    test::SntpResponder timeServer{kStartNtp, 0};
    const test::ProcessResult played =
        run.PlayOnline(15, "", api.Url("/api"), "127.0.0.1:" + std::to_string(timeServer.port()));
    ASSERT_EQ(played.exitCode, 0) << played.err.substr(0, 2000);
    const nlohmann::json dump = run.Dump();
    int sends = 0;
    for (const char* operation : kAuthenticating) sends += Sent(dump, operation);
    EXPECT_GT(sends, 1) << "a first start authenticates more than once";
    EXPECT_EQ(api.Posts()["/api/authenticate"], sends);
}

// Redirects of the API to another host: a POST's 307 and a GET's 302 are not followed, so the
// other host never sees the device id or the token.
TEST(HttpSafetyScenarioTest, ARedirectToAnotherHostIsNotFollowed) {
    std::atomic<int> elsewhereHits{0};
    test::LoopbackHttpServer elsewhere([&](httplib::Server& server) {
        server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& reply) {
            ++elsewhereHits;
            reply.set_content("{}", "application/json");
            return httplib::Server::HandlerResponse::Handled;
        });
    });
    test::LoopbackHttpServer api([&](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        server.Post("/api/authenticate", [&](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect(elsewhere.Url("/api/authenticate"), 307);
        });
        server.Get("/api/config", [&](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect(elsewhere.Url("/api/config"), 302);
        });
    });
    test::SntpResponder timeServer{kStartNtp, 0};
    scenario::ScenarioRun run;
    const test::ProcessResult played =
        run.PlayOnline(12, "", "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                       "127.0.0.1:" + std::to_string(timeServer.port()));
    ASSERT_EQ(played.exitCode, 0) << played.err.substr(0, 2000);
    const nlohmann::json dump = run.Dump();
    EXPECT_GT(Sent(dump, "Authenticate") + Sent(dump, "SaveUsernameToDatabaseForFirstTimePlay"), 0);
    EXPECT_EQ(elsewhereHits.load(), 0);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::Token), "<absent>");
}

// A first start whose sign-in replies carry a name with line breaks and escapes, or a token that
// is empty or carries a line break: the name shown and stored is one the game makes, and no such
// token is stored.
TEST(HttpSafetyScenarioTest, ASignInReplyStoresOnlyANameAndATokenTheGameAccepts) {
    struct Case {
        const char* what;
        std::string token;
        bool tokenStored;
    };
    for (const Case& c : {Case{"a good token", "tok-42", true}, Case{"an empty token", "", false},
                          Case{"a token with a line break", "tok\r\nX-Forged: 1", false}}) {
        SCOPED_TRACE(c.what);
        const std::string reply =
            nlohmann::json{{"status", 200},
                           {"result", {{"token", c.token}, {"user_name", "Ace\r\n\x1b[2JForged"}}}}
                .dump();
        test::LoopbackHttpServer api([&](httplib::Server& server) {
            server.Get("/", [](const httplib::Request&, httplib::Response& r) {
                r.set_content("ok", "text/plain");
            });
            server.Post("/api/authenticate", [&](const httplib::Request&, httplib::Response& r) {
                r.set_content(reply, "application/json");
            });
        });
        test::SntpResponder timeServer{kStartNtp, 0};
        scenario::ScenarioRun run;
        const test::ProcessResult played =
            run.PlayOnline(10, "", "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                           "127.0.0.1:" + std::to_string(timeServer.port()));
        ASSERT_EQ(played.exitCode, 0) << played.err.substr(0, 2000);
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::Token), c.tokenStored ? c.token : "<absent>");
        const std::string name = run.Saved(ENUM_prefsKeys::userName);
        EXPECT_EQ(name.find_first_of("\r\n\x1b"), std::string::npos) << name;
        if (c.tokenStored) {
            EXPECT_EQ(name.rfind("Captain_", 0), 0u) << name;
        }
    }
}

}  // namespace
