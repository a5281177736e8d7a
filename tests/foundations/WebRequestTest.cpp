/*
 * Drives the request client against loopback servers and checks what its callers get back. A call
 * goes into RequestQueue, is sent in the next frame, and its reply reaches the callback while
 * frames run, so the tests step a test world by hand and wait with RunUntil. The reply map tells
 * the outcome by its key: 1 with the body, -2 with the failure text, -1 when there is no network.
 * Server handlers run on other threads, so what they record for the test is atomic or guarded by a
 * mutex. The connectivity probe, the start-up time-out, the choice of addresses and the state dump
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/RequestQueue.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/LaunchSettings.h"
#include "platform/Reachability.h"
#include "support/FrameLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

// 2024-01-01 00:00:00 UTC in NTP seconds.
constexpr uint32_t kNewYear2024 = 3913056000u;

// The request client in a test world whose time server is a loopback responder, so its own
// start-up fetch never leaves the machine.
class WebRequestTest : public ::testing::Test {
  protected:
    // Declared before world, so it is up when SetUp asks for its port and is destroyed only after
    // the world. The time it gives, less the 2208988800 seconds between 1900 and 1970, is
    // 1704067200 in Unix time.
    test::SntpResponder timeServer{kNewYear2024, 0};
    std::optional<test::TestWorld> world;
    WebRequest* web = nullptr;

    void SetUp() override {
        world.emplace();
        platform::LaunchSettings settings;
        settings.ntpHost = "127.0.0.1";
        settings.ntpPort = timeServer.port();
        // Must come before WebRequest is added, so that its time fetch finds the loopback host and
        // port.
        platform::LaunchSettings::Set(settings);
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
        world->Object("Dev")->AddComponent<DevelopmentManager>();
        web = world->Object("WebRequest")->AddComponent<WebRequest>();
    }

    // Waits by stepping frames instead of sleeping. The result is false when the condition was not
    // met, so tests wrap it in ASSERT_TRUE before they index into the replies.
    bool RunUntil(const std::function<bool()>& done) { return test::RunFramesUntil(*world, done); }
};

// Keeps replies in the order they arrive. The callback holds a pointer to this object, so it must
// stay in place until the requests using it have been answered.
struct Replies {
    std::vector<ReplyMap> got;
    ReplyCallback Collect() {
        return [this](const ReplyMap& reply) { got.push_back(reply); };
    }
};

TEST_F(WebRequestTest, TwoCallsInOneFrameLeaveTogetherNextFrameInCallOrder) {
    // The mutex and the list are declared before the server, so they outlive the handler thread
    // that writes to them.
    std::mutex mutex;
    std::vector<std::string> arrived;
    // One handler thread takes the requests in the order they connected.
    test::LoopbackHttpServer server(
        [&](httplib::Server& s) {
            auto record = [&](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex);
                arrived.push_back(request.method + " " + request.path);
                response.set_content("reply " + request.path, "text/plain");
            };
            s.Get("/first", record);
            s.Post("/second", record);
        },
        1);
    Replies replies;
    web->Get(server.Url("/first"), {}, replies.Collect(), 5);
    web->Post(server.Url("/second"), {{"a", "1"}}, {}, replies.Collect(), 5);
    // Both calls are only queued so far. Nothing is sent until a frame runs, which is why the size
    // can be checked before and after Frames(1).
    EXPECT_EQ(RequestQueue::Instance.QueueSize(), 2);
    world->Frames(1);
    EXPECT_EQ(RequestQueue::Instance.QueueSize(), 0) << "both are sent in the frame after the calls";
    ASSERT_TRUE(RunUntil([&] { return replies.got.size() == 2; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(arrived, (std::vector<std::string>{"GET /first", "POST /second"}));
    // Replies come in the order the transfers end.
    std::vector<ReplyMap> got = replies.got;
    // Sorting takes the finishing order out of the comparison. Both maps have key 1, so the text
    // decides, and "reply /first" comes before "reply /second".
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<ReplyMap>{{{1, "reply /first"}}, {{1, "reply /second"}}}));
}

// Key 1 means the server answered with success, even with an empty body or one that is not JSON.
// An HTTP error gives -2 with the status line, not the page the server sent, and a transfer that
// fails outright gives -2 with the error text.
TEST_F(WebRequestTest, ReplyMapTellsBodyFromFailure) {
    test::LoopbackHttpServer server([](httplib::Server& s) {
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\"status\":200}", "application/json");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
        s.Get("/notjson", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>oops", "text/html");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("<h1>not here</h1>", "text/html");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    });
    struct Case {
        std::string url;
        int key;
        std::string text;
    };
    // A port without a listener makes the connection fail at once, so this case does not have to
    // sit out the time-out.
    std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/x";
    const std::vector<Case> cases{
        {server.Url("/ok"), 1, "{\"status\":200}"},
        {server.Url("/empty"), 1, ""},
        // The queue hands back text; reading it is the caller's business.
        {server.Url("/notjson"), 1, "<html>oops"},
        {server.Url("/missing"), -2, "HTTP/1.1 404 Not Found"},
        {server.Url("/broken"), -2, "HTTP/1.1 500 Internal Server Error"},
        {refused, -2, "Couldn't connect to server"},
        {"ftp://127.0.0.1/file", -2, "Unsupported protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Replies replies;
        web->Get(c.url, {}, replies.Collect(), 5);
        ASSERT_TRUE(RunUntil([&] { return !replies.got.empty(); }));
        ASSERT_EQ(replies.got[0].size(), 1u);
        ASSERT_EQ(replies.got[0].begin()->first, c.key);
        // Looks for the expected text inside the reply, so a message may carry further detail
        // around it.
        EXPECT_NE(replies.got[0].begin()->second.find(c.text), std::string::npos)
            << replies.got[0].begin()->second;
    }
}

// Five fields go in and two arrive: those that are empty or hold only white space are left out. A
// value with other characters is sent unchanged, so " Ace " keeps its outer spaces.
TEST_F(WebRequestTest, FormDropsBlankFieldsAndHeadersAreSent) {
    std::mutex mutex;
    std::vector<std::string> fields;
    std::string authorization;
    std::string contentType;
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            // httplib keeps the parts ordered by name, so the expected list has userName before
            // uuid although the call names uuid first.
            for (const auto& [name, file] : request.files) fields.push_back(name + "=" + file.content);
            authorization = request.get_header_value("Authorization");
            contentType = request.get_header_value("Content-Type");
            response.set_content("ok", "text/plain");
        });
    });
    Replies replies;
    web->Post(
        server.Url("/form"),
        {{"uuid", "device-1"}, {"spaces", "   "}, {"empty", ""}, {"tabs", "\t\n"}, {"userName", " Ace "}},
        {{"Authorization", "Bearer tok-123"}}, replies.Collect(), 5);
    ASSERT_TRUE(RunUntil([&] { return !replies.got.empty(); }));
    EXPECT_EQ(replies.got[0], (ReplyMap{{1, "ok"}}));
    std::lock_guard lock(mutex);
    EXPECT_EQ(fields, (std::vector<std::string>{"userName= Ace ", "uuid=device-1"}));
    EXPECT_EQ(authorization, "Bearer tok-123");
    // rfind with position 0 is a starts-with test; the header goes on with a boundary that differs
    // between requests.
    EXPECT_EQ(contentType.rfind("multipart/form-data", 0), 0u) << contentType;
}

TEST_F(WebRequestTest, OfflineAnswersMinusOneAtOnceAndQueuesNothing) {
    std::atomic<int> hits{0};
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Get("/x", [&](const httplib::Request&, httplib::Response& r) {
            ++hits, r.set_content("x", "text/plain");
        });
        s.Post("/x", [&](const httplib::Request&, httplib::Response& r) {
            ++hits, r.set_content("x", "text/plain");
        });
    });
    // Set before the calls, because reachability is looked at inside Get and Post: the callback
    // runs before they return and the request does not enter the queue.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    Replies replies;
    web->Get(server.Url("/x"), {}, replies.Collect(), 5);
    ASSERT_EQ(replies.got.size(), 1u) << "answered before Get returned";
    web->Post(server.Url("/x"), {{"a", "1"}}, {}, replies.Collect(), 5);
    ASSERT_EQ(replies.got.size(), 2u) << "answered before Post returned";
    const ReplyMap offline{{-1, "You are not connected to internet! check your network and try again!"}};
    EXPECT_EQ(replies.got[0], offline);
    EXPECT_EQ(replies.got[1], offline);
    EXPECT_EQ(RequestQueue::Instance.QueueSize(), 0);
    // Runs further frames to show that nothing is sent late and that no second reply follows.
    world->Frames(30);
    EXPECT_EQ(replies.got.size(), 2u);
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(WebRequestTest, ReplyAfterTheTimeOutIsAFailureAndComesOnce) {
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Get("/slow", [&](const httplib::Request&, httplib::Response& r) {
            // Holds the response back until the test opens the gate, so the one-second time-out is
            // certain to come first. The handler may refer to server because it runs only on a
            // request, after the server has been built.
            server.gate.Wait();
            r.set_content("late", "text/plain");
        });
    });
    Replies replies;
    web->Get(server.Url("/slow"), {}, replies.Collect(), 1);
    ASSERT_TRUE(RunUntil([&] { return !replies.got.empty(); }));
    ASSERT_EQ(replies.got[0].count(-2), 1u);
    EXPECT_NE(replies.got[0][-2].find("Timeout"), std::string::npos) << replies.got[0][-2];
    // Opened only after the failure has been reported. The frames that follow give the late body a
    // chance to arrive, and the count shows that it does not reach the callback.
    server.gate.Open();
    world->Frames(200);
    EXPECT_EQ(replies.got.size(), 1u);
}

TEST_F(WebRequestTest, ReplyLongerThanTheLimitIsAFailure) {
    // The limit is inclusive: a body of exactly 4096 bytes is delivered in full, while one of
    // 1048576 bytes is reported as -2 instead of being cut short.
    web->maxReplyBytes = 4096;
    test::LoopbackHttpServer server([](httplib::Server& s) {
        s.Get("/fits", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(4096, 'a'), "text/plain");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(1 << 20, 'a'), "text/plain");
        });
    });
    Replies replies;
    web->Get(server.Url("/fits"), {}, replies.Collect(), 5);
    web->Get(server.Url("/huge"), {}, replies.Collect(), 5);
    ASSERT_TRUE(RunUntil([&] { return replies.got.size() == 2; }));
    // Either transfer may finish first, so the keys are sorted before they are compared.
    std::vector<int> keys{replies.got[0].begin()->first, replies.got[1].begin()->first};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{-2, 1}));
    for (const ReplyMap& reply : replies.got)
        if (reply.count(1)) {
            EXPECT_EQ(reply.at(1).size(), 4096u);
        }
}

TEST_F(WebRequestTest, HeaderWithALineBreakIsRefused) {
    std::atomic<int> hits{0};
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Get("/x", [&](const httplib::Request&, httplib::Response& r) {
            ++hits, r.set_content("x", "text/plain");
        });
    });
    Replies replies;
    // The CR LF in the value would end this header and begin another. The client answers -2
    // without sending the request, so hits stays 0.
    web->Get(server.Url("/x"), {{"Authorization", "Bearer a\r\nX-Injected: 1"}}, replies.Collect(), 5);
    ASSERT_TRUE(RunUntil([&] { return !replies.got.empty(); }));
    EXPECT_EQ(replies.got[0].count(-2), 1u);
    EXPECT_EQ(hits.load(), 0);
}

// The probe: HEAD with status 200 means online; a success is reused for 2 s of game time; with
// checkAndGetToken and no token it first runs the token step.
class ConnectivityProbeTest : public WebRequestTest {
  protected:
    std::atomic<int> heads{0};
    // Written by the test and read on the server's thread, so one test can change the answer
    // between probes without a new server.
    std::atomic<int> status{200};
    // Declared after heads and status, so it is destroyed before the counters its handler uses.
    std::optional<test::LoopbackHttpServer> server;
    std::vector<std::pair<std::string, bool>> authenticated;

    void SetUp() override {
        WebRequestTest::SetUp();
        server.emplace([this](httplib::Server& s) {
            // httplib passes HEAD requests to the handlers registered with Get, so this one counts
            // the probes.
            s.Get("/", [this](const httplib::Request&, httplib::Response& r) {
                ++heads;
                r.status = status.load();
            });
        });
        web->connectionCheckUrl = server->Url("/");
        // Far longer than any loopback answer takes, so a probe that sits out its time-out shows.
        web->connectionCheckTimeout = 300;
        // Replaces the token step with one that notes its arguments and ends a frame later, so
        // tests can count its runs. The name is taken by value because a coroutine keeps its own
        // copy of such a parameter while suspended; a reference might not last that long.
        web->authenticate = [this](std::string userName, bool checkedBefore) -> engine::Routine {
            authenticated.emplace_back(userName, checkedBefore);
            co_await engine::NextFrame();
        };
    }

    // Runs one probe to its answer; none when it never answers.
    std::optional<bool> Probe(bool checkAndGetToken) {
        std::optional<bool> answer;
        web->StartCoroutine(web->CheckInternet([&](bool online) { answer = online; }, checkAndGetToken));
        // An empty result keeps "did not answer" apart from "answered false", so a probe that
        // hangs also fails a test that expects false.
        if (!RunUntil([&] { return answer.has_value(); })) return std::nullopt;
        return answer;
    }
};

TEST_F(ConnectivityProbeTest, SuccessIsReusedForTwoSecondsAndTheTokenStepRunsOnlyWithoutToken) {
    UplayerPrefs::SetString("userName", "Ace_7");
    double asked = engine::Time::time;
    EXPECT_EQ(Probe(true), true);
    EXPECT_LT(engine::Time::time - asked, web->connectionCheckTimeout) << "the probe ends with its answer";
    EXPECT_EQ(heads.load(), 1);
    EXPECT_EQ(authenticated, (std::vector<std::pair<std::string, bool>>{{"Ace_7", true}}));

    // No frame runs between starting this check and reading the result, so a value here proves
    // that the coroutine answered before its first wait.
    std::optional<bool> reused;
    web->StartCoroutine(web->CheckInternet([&](bool online) { reused = online; }, true));
    EXPECT_EQ(reused, true) << "answered at once from the last success";
    EXPECT_EQ(heads.load(), 1);
    EXPECT_EQ(authenticated.size(), 1u);

    // Just past the two seconds for which a success is reused, so the next probe has to ask the
    // server again and heads goes from 1 to 2.
    world->Advance(2.1);
    UplayerPrefs::SetString("Token", "issued");
    EXPECT_EQ(Probe(true), true);
    EXPECT_EQ(heads.load(), 2);
    EXPECT_EQ(authenticated.size(), 1u) << "a stored token needs no token step";

    world->Advance(2.1);
    UplayerPrefs::SetString("Token", "-1");
    EXPECT_EQ(Probe(false), true);
    EXPECT_EQ(authenticated.size(), 1u) << "checkAndGetToken false skips the token step";
}

TEST_F(ConnectivityProbeTest, FailureIsNotReusedAndOfflineSendsNothing) {
    status = 503;
    // The server is reached, but a status other than 200 counts as offline. The second probe
    // follows directly and still sends its own request, and a failed probe does not start the
    // token step.
    EXPECT_EQ(Probe(true), false);
    EXPECT_EQ(Probe(true), false);
    EXPECT_EQ(heads.load(), 2) << "a failed probe is tried again";
    EXPECT_TRUE(authenticated.empty());

    status = 200;
    EXPECT_EQ(Probe(false), true);
    // The success just before would normally be reused. Without a network the answer is false at
    // once all the same, the stored result is cleared, and heads stays at 3: two failures and one
    // success.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    std::optional<bool> offline;
    web->StartCoroutine(web->CheckInternet([&](bool online) { offline = online; }, false));
    EXPECT_EQ(offline, false);
    EXPECT_FALSE(WebRequest::_lastInternetConnectivityCheckResult);
    EXPECT_EQ(heads.load(), 3);

    // The network is reachable again but nothing listens at this address. A success still being
    // reused would answer true here.
    web->connectionCheckUrl = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
    platform::Reachability::Script(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Probe(false), false) << "no server";
}

// Callers that ask while a probe is under way (the start asks twice in one frame) share its one
// answer, so they never see the network in two states.
TEST_F(ConnectivityProbeTest, CallersAskingMeanwhileShareTheProbeUnderWay) {
    // The failing round has to come first: a success would be reused for two seconds, and the next
    // round would then send no probe of its own.
    for (const int answer : {503, 200}) {
        SCOPED_TRACE(answer);
        status = answer;
        heads = 0;
        std::vector<bool> answers;
        for (int caller = 0; caller < 3; ++caller)
            web->StartCoroutine(web->CheckInternet([&](bool online) { answers.push_back(online); }, false));
        // The three checks start before a frame has run, so the later two find the first one's
        // probe still waiting. One request then has to answer all three callers.
        ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
        EXPECT_EQ(heads.load(), 1);
        EXPECT_EQ(answers, std::vector<bool>(3, answer == 200));
    }
}

TEST_F(WebRequestTest, StartUpTimesOutAfterEighteenSecondsUnlessLoadingFinished) {
    world->Frames(1);
    // Brackets the limit: 17.5 seconds is below 18, and one more makes 18.5.
    world->Advance(17.5);
    EXPECT_FALSE(web->GetTimeOutState());
    world->Advance(1);
    EXPECT_TRUE(web->GetTimeOutState());
    // Marks loading as finished, which hides the elapsed time-out. Setting the flag by hand then
    // reports a time-out regardless and also turns on isInEvent.
    web->timerStatus = true;
    EXPECT_FALSE(web->GetTimeOutState());
    web->SetTimeOutFlag(true);
    EXPECT_TRUE(web->GetTimeOutState());
    EXPECT_TRUE(web->isInEvent);
}

TEST(WebRequestAddressTest, LaunchAddressWinsOverTheDevelopmentSwitch) {
    struct Case {
        bool serverApiTest;
        std::string apiUrl;
        std::string baseUrl;
        std::string bundleUrl;
    };
    const std::vector<Case> cases{
        {false, "", WebRequest::kApiUrl, WebRequest::kAssetBundleUrl},
        {true, "", WebRequest::kDevelopmentApiUrl, WebRequest::kDevelopmentAssetBundleUrl},
        {false, "http://127.0.0.1:9/api/", "http://127.0.0.1:9/api", WebRequest::kAssetBundleUrl},
        {true, "http://127.0.0.1:9/api", "http://127.0.0.1:9/api", WebRequest::kDevelopmentAssetBundleUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apiUrl + (c.serverApiTest ? " (development)" : ""));
        // Each case gets its own world, with the settings and the switch in place before
        // WebRequest is added. The addresses are chosen at that moment, as they are checked
        // without running a frame.
        test::TestWorld world;
        platform::LaunchSettings settings;
        settings.apiUrl = c.apiUrl;
        settings.offline = true;
        platform::LaunchSettings::Set(settings);
        world.Object("Dev")->AddComponent<DevelopmentManager>()->ServerApiTest = c.serverApiTest;
        world.Object("WebRequest")->AddComponent<WebRequest>();
        EXPECT_EQ(WebRequest::baseUrl, c.baseUrl);
        EXPECT_EQ(WebRequest::assetBundleBaseUrl, c.bundleUrl);
    }
}

TEST_F(WebRequestTest, SecondCopyDestroysItselfAndTheFirstIsKept) {
    engine::GameObject* copy = world->Object("Copy");
    copy->AddComponent<WebRequest>();
    // The copy's whole object is gone after this frame, not just its component, and ins still
    // points to the client from SetUp.
    world->Frames(1);
    EXPECT_EQ(WebRequest::ins, web);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
}

TEST_F(WebRequestTest, StateDumpShowsNetworkTimeAndQueueLength) {
    ASSERT_TRUE(RunUntil([&] { return web->gotTime; })) << "fetched on start";
    // No frame runs between this call and Collect, so the request is still waiting and the dump
    // shows a queue of 1. It needs no reply, hence the null callback.
    web->Get("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/", {}, nullptr, 1);
    nlohmann::json state = engine::StateDump::Collect();
    EXPECT_EQ(state["WebRequest"]["gotTime"], true);
    // The first 17 characters end after the minutes. The seconds are left out because the clock
    // moves on after the fetch.
    EXPECT_EQ(state["WebRequest"]["currentDate"].get<std::string>().substr(0, 17), "2024-01-01T00:00:");
    EXPECT_EQ(state["RequestQueue"]["QueueSize"], 1);
}

}  // namespace
