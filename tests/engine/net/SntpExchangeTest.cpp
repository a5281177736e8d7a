/*
 * Checks which replies an SNTP query accepts, using real datagrams over loopback. Each test gives
 * a responder a function that answers a request with a list of datagrams, and most then call Ask()
 * to query that responder's port with a short wait. The table test also hands the same bytes
 * straight to the parser, so the parser and the full exchange must agree on each case. The other
 * tests cover bad datagrams ahead of a good one, a wrong sender and a cancelled wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/SntpExchange.h"
#include "support/SntpResponder.h"

namespace {

using engine::net::SntpExchange;
using test::Bytes;
using test::SntpResponder;
using Datagrams = std::vector<SntpResponder::Datagram>;

constexpr uint32_t kSeconds = 3913056000u;
// Long enough for a loopback reply on a loaded machine; a refused case waits it out.
constexpr auto kShortWait = std::chrono::milliseconds(400);

SntpExchange::Result Ask(const SntpResponder& server) {
    return SntpExchange::Query("127.0.0.1", server.port(), 0x23, kShortWait);
}

TEST(SntpExchangeTest, OnlyAWellFormedServerReplyIsTaken) {
    Bytes good = SntpResponder::Reply(kSeconds, 7);
    Bytes longer = good;
    longer.resize(68);
    Bytes request(48, 0);
    request[0] = 0x23;
    struct Case {
        const char* name;
        Bytes reply;
        bool taken;
    };
    // The limits are tested from both sides: 47 and 68 bytes against 48, stratum 0 and 16 against
    // 15. Seconds 0 with fraction 1 is taken, so a transmit time counts as missing when both
    // halves are zero.
    const std::vector<Case> cases{
        {"server reply", good, true},
        {"stratum 15", SntpResponder::Reply(kSeconds, 0, 4, 15), true},
        {"transmit time with only a fraction", SntpResponder::Reply(0, 1), true},
        {"short", Bytes(good.begin(), good.begin() + 47), false},
        {"empty", Bytes{}, false},
        {"longer than 48 bytes", longer, false},
        {"echoed request (client mode)", request, false},
        {"broadcast mode", SntpResponder::Reply(kSeconds, 0, 5, 2), false},
        {"kiss of death (stratum 0)", SntpResponder::Reply(kSeconds, 0, 4, 0), false},
        {"stratum 16 (unsynchronised)", SntpResponder::Reply(kSeconds, 0, 4, 16), false},
        {"zero transmit time", SntpResponder::Reply(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = SntpExchange::ReadServerReply(c.reply);
        EXPECT_EQ(parsed.has_value(), c.taken);

        SntpResponder server([&](const Bytes&) { return Datagrams{{c.reply}}; });
        SntpExchange::Result result = Ask(server);
        ASSERT_EQ(result.time.has_value(), c.taken) << result.error;
        if (c.taken) {
            EXPECT_EQ(result.time->seconds, parsed->seconds);
            EXPECT_EQ(result.time->fraction, parsed->fraction);
        } else {
            // A refused reply does not fail the query at once. The wait runs on to its end, so the
            // error speaks of time and not of a bad reply.
            EXPECT_NE(result.error.find("in time"), std::string::npos) << result.error;
        }
    }
}

TEST(SntpExchangeTest, RefusedDatagramsDoNotEndTheWaitForTheRealReply) {
    // The third datagram is well formed but comes from another address, and its time is 99 seconds
    // off so that taking it would show in the checks below.
    SntpResponder server([](const Bytes&) {
        return Datagrams{{Bytes(10, 0xff)},
                         {SntpResponder::Reply(1, 0, 4, 0)},
                         {SntpResponder::Reply(kSeconds + 99, 0), true},
                         {SntpResponder::Reply(kSeconds, 5)}};
    });
    SntpExchange::Result result = Ask(server);
    ASSERT_TRUE(result.time) << result.error;
    EXPECT_EQ(result.time->seconds, kSeconds);
    EXPECT_EQ(result.time->fraction, 5u);
}

TEST(SntpExchangeTest, ReplyFromAnotherAddressIsNeverTaken) {
    SntpResponder server([](const Bytes&) { return Datagrams{{SntpResponder::Reply(kSeconds, 0), true}}; });
    EXPECT_FALSE(Ask(server).time);
    // One request did arrive, so the missing time comes from refusing the answer and not from a
    // query that was never sent.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(SntpExchangeTest, CancellingEndsTheWait) {
    std::atomic<bool> cancel{true};
    SntpResponder silent([](const Bytes&) { return Datagrams{}; });
    // The flag is already set when the query starts. Returning within 5 seconds of a 30 second
    // limit shows that the timeout did not end the wait.
    auto began = std::chrono::steady_clock::now();
    auto cancelled = SntpExchange::Query("127.0.0.1", silent.port(), 0x23, std::chrono::seconds(30), &cancel);
    EXPECT_FALSE(cancelled.time);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

}  // namespace
