#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

std::string DeviceLog(const scenario::ScenarioRun& run) {
    std::ifstream in(run.dataDir() / "device.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A link given at launch reaches the handler as the launch intent's data: an allowed name runs
// once the API client exists, any other is refused; the lines go to the device log, not to the
// terminal.
TEST(DeepLinkScenarioTest, TheLaunchLinkRunsAnAllowedNameAndRefusesAnyOther) {
    struct Case {
        const char* link;
        std::vector<std::string> executed;
        std::vector<std::string> refused;
        const char* line;
    };
    const Case cases[] = {
        {"hangar://open?a=1&method=StartGame&method=OtherMethod",
         {"StartGame"},
         {},
         "I DeepLinkHandler: StartGame: the game is open"},
        {"hangar://open?method=%4Fther%4Dethod",
         {"OtherMethod"},
         {},
         "I DeepLinkHandler: OtherMethod called"},
        {"hangar://open?method=startgame",
         {},
         {"startgame"},
         "W DeepLinkHandler: Invalid method requested: startgame"},
        {"hangar://open?method=StartGame=1",
         {},
         {},
         "I DeepLinkHandler: Processing deep link: hangar://open?method=StartGame=1"},
        // A name that would forge a line of its own, or turn the line's direction, is escaped.
        {"hangar://open?method=x%0D%0AI%20DeepLinkHandler:%20forged%E2%80%AE",
         {},
         {"x\r\nI DeepLinkHandler: forged\u202e"},
         "W DeepLinkHandler: Invalid method requested: x\\r\\nI DeepLinkHandler: forged\\u202e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        scenario::ScenarioRun run;
        const test::ProcessResult played =
            run.Play(3, "", scenario::ScenarioRun::kStart, {"--deep-link", c.link});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json handler = run.Dump()["state"]["DeepLinkHandler"];
        EXPECT_EQ(handler["executed"].get<std::vector<std::string>>(), c.executed);
        EXPECT_EQ(handler["refused"].get<std::vector<std::string>>(), c.refused);
        EXPECT_EQ(handler["linksReceived"], 1);
        const std::string log = DeviceLog(run);
        EXPECT_NE(log.find(std::string("I DeepLinkHandler: Cold start deep link found: ") + c.link + "\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(std::string(c.line) + "\n"), std::string::npos) << log;
        EXPECT_EQ(played.err.find("DeepLinkHandler: Cold start"), std::string::npos)
            << "info lines stay off the terminal";
        EXPECT_EQ(log.find("\nI DeepLinkHandler: forged"), std::string::npos) << "no forged line";
    }
}

}  // namespace
