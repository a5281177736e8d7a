/*
 * Checks which replies BigOfferGuiController::DownloadPicture passes on as a body and which it
 * turns into an empty optional. The host serves bodies of chosen sizes, Download turns the
 * asynchronous callback into a return value, and the test compares the results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/ServerApiFixture.h"
#include "platform/Pictures.h"
#include "store/BigOfferGuiController.h"
#include "support/LoopbackHttpServer.h"

namespace {

// The banner download through the game's own web requests, against a picture host on loopback.
class BigOfferDownloadTest : public apitest::ServerApiTest {
  protected:
    test::LoopbackHttpServer host{[](httplib::Server& s) {
        s.Get("/small.png", [](const httplib::Request&, httplib::Response& r) {
            // The bodies are plain letters, not pictures: the download judges status and size, and
            // leaves decoding to a later step.
            r.set_content(std::string(1000, 'p'), "image/png");
        });
        s.Get("/cap.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(platform::Pictures::kMaxDownloadBytes, 'p'), "image/png");
        });
        s.Get("/large.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(platform::Pictures::kMaxDownloadBytes + 1, 'p'), "image/png");
        });
    }};

    std::optional<std::string> Download(const std::string& path) {
        bool answered = false;
        std::optional<std::string> body;
        BigOfferGuiController::DownloadPicture(host.Url(path), [&](std::optional<std::string> got) {
            answered = true;
            body = std::move(got);
        });
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value. The
        // flag tells an empty answer from no answer at all.
        EXPECT_TRUE(RunPacedUntil([&] { return answered; })) << path;
        return body;
    }
};

TEST_F(BigOfferDownloadTest, APictureIsTakenUpToTwoMegabytesAndAFailedGetAnswersNone) {
    const std::optional<std::string> small = Download("/small.png");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), 1000u);
    const std::optional<std::string> cap = Download("/cap.png");
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->size(), platform::Pictures::kMaxDownloadBytes);
    EXPECT_FALSE(Download("/large.png")) << "one byte over the cap";
    // The host has no handler for this path, so the server replies 404.
    EXPECT_FALSE(Download("/missing.png")) << "an error status";
}

}  // namespace
