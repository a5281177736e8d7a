/*
 * Sends deep links into DeepLinkHandler by its two entrances, the launch intent and delivery to
 * the running app, and checks which method names ran and what was logged. Whether a ServerApi
 * exists decides the path: with one a name runs at once, without one it is queued. Intent data and
 * the stored flag are read when the handler starts, so tests set them before adding it. Outcomes
 * are read from the handler's state dump and from the device log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/DeepLinkHandler.h"
#include "backend/ServerApi.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceLog.h"
#include "support/TestWorld.h"

namespace {

class DeepLinkHandlerTest : public ::testing::Test {
  protected:
    test::TestWorld world;

    // The prefs component comes before the handler, which looks up its processed flag there as it
    // starts.
    void SetUp() override { world.Object("Prefs")->AddComponent<UplayerPrefs>(); }

    // Runs one frame before returning, so the handler has started and its opening log lines are
    // already written when a test goes on.
    DeepLinkHandler* AddHandler() {
        auto* handler = world.Object("DeepLinkHandler")->AddComponent<DeepLinkHandler>();
        world.Frames(1);
        return handler;
    }
    void AddApi() { world.Object("ServerApi")->AddComponent<ServerApi>(); }
    // The list grows over the life of the handler, so a test that sends several links has to
    // compare only the part added since the last one.
    std::vector<std::string> Executed(const DeepLinkHandler* handler) const {
        return handler->DumpState()["executed"].get<std::vector<std::string>>();
    }
    static bool Logged(const std::string& line) {
        for (const auto& written : platform::DeviceLog::lines())
            if (written.text == line) return true;
        return false;
    }
    // Keeps just the lines with the handler's own prefixes, so that what other components log
    // cannot end up as the last line or shift a count.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& line : platform::DeviceLog::lines())
            if (line.text.starts_with("DeepLinkHandler") || line.text.starts_with("Multiple"))
                lines.push_back(line.text);
        return lines;
    }
};

TEST_F(DeepLinkHandlerTest, TheFirstMethodPieceOfTheQueryIsTakenAndOnlyAllowedNamesRun) {
    struct Case {
        const char* link;
        std::vector<std::string> executed;
        const char* lastLine;
    };
    // The query is cut at each ampersand and the first piece that is exactly method=name wins. A
    // second equals sign or a capital M means the piece is not taken, and nothing is logged about
    // it. Escapes are decoded before the name is matched: %53tart%47ame becomes StartGame and
    // runs, while %4 lacks a digit and fails. Decoded control characters are escaped again for the
    // log, so %0D%0A shows as \r\n.
    const Case cases[] = {
        {"hangar://open", {}, "DeepLinkHandler: Processing deep link: hangar://open"},
        {"hangar://open?a=1&method=StartGame&method=OtherMethod",
         {"StartGame"},
         "DeepLinkHandler: StartGame: the game is open"},
        {"hangar://open?method=StartGame=1",
         {},
         "DeepLinkHandler: Processing deep link: hangar://open?method=StartGame=1"},
        {"hangar://open?Method=StartGame",
         {},
         "DeepLinkHandler: Processing deep link: hangar://open?Method=StartGame"},
        {"hangar://open?method=startgame", {}, "DeepLinkHandler: Invalid method requested: startgame"},
        {"hangar://open?method=%53tart%47ame", {"StartGame"}, "DeepLinkHandler: StartGame: the game is open"},
        {"hangar://open?x&method=OtherMethod", {"OtherMethod"}, "DeepLinkHandler: OtherMethod called"},
        {"hangar://open?method=Start%4",
         {},
         "DeepLinkHandler: URL processing failed: a broken percent escape in the method name"},
        // Line, control and direction characters reach the log escaped, as one line.
        {"hangar://open?method=StartGame%0D%0Aforged",
         {},
         "DeepLinkHandler: Invalid method requested: StartGame\\r\\nforged"},
        {"hangar://open?method=StartGame%1B%5B2J",
         {},
         "DeepLinkHandler: Invalid method requested: StartGame\\x1b[2J"},
        {"hangar://open?method=StartGame%E2%80%AEemaGtratS",
         {},
         "DeepLinkHandler: Invalid method requested: StartGame\\u202eemaGtratS"},
        {"hangar://open?method=StartGame%E2%80%A8forged%C2%85too",
         {},
         "DeepLinkHandler: Invalid method requested: StartGame\\u2028forged\\u0085too"},
        {"hangar://open?method=Start%E2%81%A6Game",
         {},
         "DeepLinkHandler: Invalid method requested: Start\\u2066Game"},
    };
    // With the client present before the first link, accepted names run without the five-second
    // delay.
    AddApi();
    DeepLinkHandler* handler = AddHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // One handler serves the whole table, so the count before the link marks where this case's
        // names begin.
        const size_t before = Executed(handler).size();
        platform::AndroidBridge::DeliverDeepLink(c.link);
        world.Frames(2);
        const std::vector<std::string> all = Executed(handler);
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.executed);
        EXPECT_EQ(Lines().back(), c.lastLine);
    }
    // Nothing a link carries reaches the log as a line break.
    for (const auto& line : platform::DeviceLog::lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

TEST_F(DeepLinkHandlerTest, ALinkWithoutAQueryWritesOnlyTheTwoOpeningLines) {
    AddApi();
    AddHandler();
    // The handler has already logged its start, so the comparison below begins after those lines.
    const size_t before = Lines().size();
    platform::AndroidBridge::DeliverDeepLink("hangar://open");
    world.Frames(1);
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{"DeepLinkHandler: Deep link activated with URL: hangar://open",
                                        "DeepLinkHandler: Processing deep link: hangar://open"}));
}

TEST_F(DeepLinkHandlerTest, TheLaunchLinkIsReadFromTheIntentAtStart) {
    // This has to come before AddHandler, because the handler looks at the intent as it starts.
    platform::AndroidBridge::SetIntentData("hangar://open?method=StartGame");
    AddApi();
    DeepLinkHandler* handler = AddHandler();
    world.Frames(1);
    EXPECT_EQ(Executed(handler), std::vector<std::string>{"StartGame"});
    EXPECT_TRUE(Logged("DeepLinkHandler: Cold start deep link found: hangar://open?method=StartGame"));
    EXPECT_TRUE(Logged("DeepLinkHandler: App is ready, executing method immediately"));
}

TEST_F(DeepLinkHandlerTest, BeforeTheApiClientExistsTheNameRunsFiveSecondsAfterItAppears) {
    platform::AndroidBridge::SetIntentData("hangar://open?method=OtherMethod");
    DeepLinkHandler* handler = AddHandler();
    EXPECT_TRUE(Logged("DeepLinkHandler: App not ready, queuing delayed execution"));
    // Ten seconds without a client must not count towards the delay; the five seconds begin when
    // the client appears.
    world.Advance(10);
    EXPECT_TRUE(Executed(handler).empty());
    AddApi();
    world.Frames(1);
    EXPECT_TRUE(Logged("DeepLinkHandler: Executing delayed method: OtherMethod"));
    // At 4.9 s the name is still waiting, and 0.2 s more takes the clock to about 5.1 s, just past
    // the delay.
    world.Advance(4.9);
    EXPECT_TRUE(Executed(handler).empty());
    world.Advance(0.2);
    EXPECT_EQ(Executed(handler), std::vector<std::string>{"OtherMethod"});
}

TEST_F(DeepLinkHandlerTest, AStoredProcessedFlagReadsNoLinkAndReceivesNone) {
    // The flag is stored before the handler exists. Set later, it would come after the launch link
    // had been read.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::hasProccessedDeeplink), 1);
    platform::AndroidBridge::SetIntentData("hangar://open?method=StartGame");
    AddApi();
    DeepLinkHandler* handler = AddHandler();
    platform::AndroidBridge::DeliverDeepLink("hangar://open?method=StartGame");
    world.Frames(2);
    EXPECT_TRUE(Executed(handler).empty());
    // The complete list is compared, so even an activation line for the delivered link would fail
    // the test. That shows the link is not received, rather than received and then ignored.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "DeepLinkHandler: Instance created", "DeepLinkHandler: hasProccessedDeeplink = 1",
                           "DeepLinkHandler: StartGame method already processed, skipping execution"}));
}

TEST_F(DeepLinkHandlerTest, ASecondHandlerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    AddApi();
    DeepLinkHandler* first = AddHandler();
    world.Object("Second")->AddComponent<DeepLinkHandler>();
    world.Frames(1);
    EXPECT_EQ(DeepLinkHandler::instance, first);
    EXPECT_TRUE(Logged("DeepLinkHandler: Duplicate instance found, destroying this one"));
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<DeepLinkHandler>(true).size(), 1u);
    // No scene is loaded here. Survival is checked by the first handler's object having been moved
    // into the runtime's kept scene.
    EXPECT_EQ(first->gameObject().scene(), &world.runtime().scenes().keptScene());
}

TEST_F(DeepLinkHandlerTest, AnOverlongLinkIsRefusedBeforeItIsRead) {
    AddApi();
    DeepLinkHandler* handler = AddHandler();
    // The link is 3035 characters long: 35 up to and including pad=, then 3000 of padding. Its
    // method piece is valid and comes first, so the length alone explains why nothing runs.
    platform::AndroidBridge::DeliverDeepLink("hangar://open?method=StartGame&pad=" + std::string(3000, 'x'));
    world.Frames(2);
    EXPECT_TRUE(Executed(handler).empty());
    EXPECT_TRUE(Logged("DeepLinkHandler: URL processing failed: the link is longer than 2048 characters"));
}

}  // namespace
