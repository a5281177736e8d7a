/*
 * Runs the HTTP client against real servers on the loopback address. Requests are sent from the
 * test, and answers come back as callbacks while frames are being run, so a test has to keep
 * stepping frames until its answer is there. The server handlers run on other threads, which is
 * why what they share with the test is atomic or under a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/DroppingHttpServer.h"
#include "support/FrameLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/SelfSignedCertificate.h"
#include "support/TestWorld.h"

namespace {

using engine::net::HttpClient;
using engine::net::HttpError;
using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// A client driven by the runtime at the end of every frame, as the game drives it.
class HttpClientTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    HttpClient client;

    void SetUp() override { world.runtime().AddSystem(&client); }
    // The runtime holds a pointer to the client, and the client is destroyed before the world, so
    // it must be unregistered here.
    void TearDown() override { world.runtime().RemoveSystem(&client); }

    // Turns the callback into a plain return value by running frames until the answer arrives. If
    // none does, the test is marked as failed and an error response is returned, so callers can go
    // on reading fields.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        client.Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(test::RunFramesUntil(world, [&] { return got.has_value(); }));
        return got.value_or(HttpResponse{HttpError::ConnectionError, "no answer"});
    }
};

TEST_F(HttpClientTest, RawJsonPostHeadAndRedirect) {
    std::mutex mutex;
    std::string body, contentType;
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Post("/json", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            body = request.body;
            contentType = request.get_header_value("Content-Type");
            response.set_content("{\"ok\":true}", "application/json");
        });
        s.Get("/page",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("page", "text/plain"); });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/page"); });
    });
    HttpRequest post{HttpMethod::Post, server.Url("/json")};
    post.body = "{\"name\":\"Ace\",\"level\":3}";
    post.contentType = "application/json";
    // Passes a copy, which leaves post.body intact for the comparison with what the server
    // received.
    HttpResponse posted = Fetch(post);
    EXPECT_TRUE(posted.ok()) << posted.errorText;
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.body, "{\"ok\":true}");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(body, post.body);
        EXPECT_EQ(contentType, "application/json");
    }
    // httplib answers HEAD from the GET route, so the status is that of the page while the body
    // stays empty.
    HttpResponse head = Fetch({HttpMethod::Head, server.Url("/page")});
    EXPECT_TRUE(head.ok());
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // Status 200 together with the body of /page shows that the redirect was followed, not handed
    // back.
    HttpResponse moved = Fetch({HttpMethod::Get, server.Url("/moved")});
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "page");
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    test::TempDir dir;
    auto files = test::SelfSignedCertificate::Make(dir.path());
    httplib::SSLServer server(files.certificateFile.c_str(), files.keyFile.c_str());
    // Must come before the thread is started: a fatal assertion returns from the test, and
    // destroying a thread that is still joinable ends the program.
    ASSERT_TRUE(server.is_valid());
    std::atomic<int> hits{0};
    server.Get("/", [&](const httplib::Request&, httplib::Response& r) {
        ++hits, r.set_content("x", "text/plain");
    });
    // The system picks a free port, which is known before the serving thread starts and can go
    // into the URL.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    HttpRequest request{HttpMethod::Get, "https://127.0.0.1:" + std::to_string(port) + "/"};
    request.timeout = std::chrono::seconds(5);
    HttpResponse response = Fetch(request);
    // Stopping makes the listening call return, so the join can finish; both come before the
    // checks.
    server.stop();
    serving.join();
    EXPECT_EQ(response.error, HttpError::ConnectionError);
    // The text tells a refused certificate from a server that could not be reached, and the zero
    // hits show that the request never got to the handler.
    EXPECT_NE(response.errorText.find("certificate"), std::string::npos) << response.errorText;
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(HttpClientTest, AbortedTransferIsNeverCalledBackAndCallbacksMaySendAgain) {
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Get("/held", [&](const httplib::Request&, httplib::Response& r) {
            // Keeps the answer back until the gate opens, so the transfer is still unfinished when
            // it is aborted.
            server.gate.Wait();
            r.set_content("held", "text/plain");
        });
        s.Get("/quick",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("quick", "text/plain"); });
    });
    int abortedCalls = 0;
    HttpClient::TransferId held =
        client.Send({HttpMethod::Get, server.Url("/held")}, [&](const HttpResponse&) { ++abortedCalls; });
    std::optional<std::string> second;
    // Sends from inside a callback, while the client is in the middle of delivering an answer.
    client.Send({HttpMethod::Get, server.Url("/quick")}, [&](const HttpResponse&) {
        client.Send({HttpMethod::Get, server.Url("/quick")}, [&](const HttpResponse& r) { second = r.body; });
    });
    world.Frames(1);
    client.Abort(held);
    // Opened only after the abort, so the held answer comes into being when nobody may be told of
    // it any more.
    server.gate.Open();
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return second.has_value(); }));
    EXPECT_EQ(*second, "quick");
    // Gives a late answer ample time to show up before the counter is checked.
    world.Frames(100);
    EXPECT_EQ(abortedCalls, 0);
    EXPECT_EQ(client.inFlight(), 0u);
}

// A POST goes out once: a server that drops the connection after taking it gets it once, also
// when the client's connection to it had carried a request before.
TEST_F(HttpClientTest, APostIsSentOnceWhenTheServerDropsTheConnection) {
    test::DroppingHttpServer server;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The GET comes first so that the POST may travel over a connection that has already
        // served a request.
        EXPECT_TRUE(Fetch({HttpMethod::Get, server.Url("/")}).ok()) << "a kept connection to reuse";
        HttpRequest post{HttpMethod::Post, server.Url("/authenticate")};
        post.form = std::vector<engine::net::FormField>{{"uuid", "device-1"}};
        post.timeout = std::chrono::seconds(5);
        const HttpResponse dropped = Fetch(post);
        EXPECT_EQ(dropped.error, HttpError::ConnectionError);
        // The count adds up over the rounds: 1 after the first, 2 after the second. A repeated
        // POST would already show as 2 in round 1.
        EXPECT_EQ(server.Posts()["/authenticate"], round);
    }
}

// Redirects are followed only within the same scheme and host, and never for a POST: its body
// is not sent again anywhere.
TEST_F(HttpClientTest, ARedirectIsFollowedOnlyWithinTheSameOriginAndNeverResendsABody) {
    std::atomic<int> elsewhereHits{0};
    // Declared before the other server because that one's handlers refer to it, and so it is also
    // destroyed later.
    test::LoopbackHttpServer elsewhere([&](httplib::Server& s) {
        auto count = [&](const httplib::Request&, httplib::Response& r) {
            ++elsewhereHits;
            r.set_content("elsewhere", "text/plain");
        };
        s.Get("/x", count);
        s.Post("/x", count);
    });
    std::atomic<int> postsTaken{0};
    test::LoopbackHttpServer server([&](httplib::Server& s) {
        s.Get("/page",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("page", "text/plain"); });
        s.Post("/page", [&](const httplib::Request&, httplib::Response& r) {
            ++postsTaken;
            r.set_content("taken", "text/plain");
        });
        s.Get("/same", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/page"); });
        s.Get("/other",
              [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(elsewhere.Url("/x")); });
        s.Get("/scheme", [&](const httplib::Request& q, httplib::Response& r) {
            // Points back at the server's own host and port, so that only the scheme differs.
            r.set_redirect("https://127.0.0.1:" + std::to_string(q.local_port) + "/page");
        });
        // Status 307 asks the client to repeat the same method and body, which is the case where
        // following would send the form again.
        s.Post("/post-same",
               [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/page", 307); });
        s.Post("/post-other", [&](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(elsewhere.Url("/x"), 307);
        });
    });
    struct Case {
        HttpMethod method;
        const char* path;
        bool followed;
    };
    for (const Case c : {Case{HttpMethod::Get, "/same", true}, Case{HttpMethod::Get, "/other", false},
                         Case{HttpMethod::Get, "/scheme", false}, Case{HttpMethod::Post, "/post-same", false},
                         Case{HttpMethod::Post, "/post-other", false}}) {
        SCOPED_TRACE(c.path);
        HttpRequest request{c.method, server.Url(c.path)};
        if (c.method == HttpMethod::Post)
            request.form = std::vector<engine::net::FormField>{{"uuid", "device-1"}};
        request.timeout = std::chrono::seconds(5);
        const HttpResponse response = Fetch(request);
        // A redirect that is not followed counts as a failure, with an empty body and a text that
        // names the redirect.
        EXPECT_EQ(response.ok(), c.followed) << response.errorText;
        EXPECT_EQ(response.body, c.followed ? "page" : "");
        if (!c.followed) {
            EXPECT_NE(response.errorText.find("redirect"), std::string::npos) << response.errorText;
        }
    }
    // Checks from the servers' side that no request reached the other origin and no form was
    // posted to the redirect's target.
    EXPECT_EQ(elsewhereHits.load(), 0);
    EXPECT_EQ(postsTaken.load(), 0);
}

}  // namespace
