/*
 * Checks that keeping the account's copy changes the preferences only after a reply that succeeds
 * as HTTP, in its own status field and in its nested JSON text. The fixture puts known values on
 * the device; a row then scripts one reply, runs the switch to that reply and looks at the
 * request, the stored keys and the message strip. A refused reply must leave the diamonds at 7 and
 * the sign-in marks unset.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApiFixture.h"
#include "engine/ui/Text.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

using apitest::Key;
using Seen = test::ScriptedApiServer::Seen;
using Reply = test::ScriptedApiServer::Reply;

// Keeping the account's copy when it was not read from the cloud database: the game server hands
// the saved copy over.
class KeepAccountTest : public apitest::ServerApiTest {
  protected:
    GameHudController* hud = nullptr;

    void SetUp() override {
        ServerApiTest::SetUp();
        hud = AddMessageStrip();
        world->Object("Hub")->AddComponent<HudEvenetHandler>()->LoadingWindow = world->Object("Loading");
        world->Object("Restore")->AddComponent<RestoreGameDataManager>();
        WebRequest::ins->timerStatus = true;
        world->Frames(1);
        // Cleared after the first frame, so that a request sent while the objects start is not
        // counted with the single one a row expects.
        server.ClearRequests();
        api->isFromFireStore = false;
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "tok-7");
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::DiamondQuantity), "7");
    }
    // Empty while the strip is hidden, whatever text it last held.
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }
};

TEST_F(KeepAccountTest, TheServersCopyIsWrittenOnlyFromASuccessfulReply) {
    struct Case {
        Reply reply;
        bool written;
        const char* message;
    };
    // The HTTP status and the status inside the body are judged apart: HTTP 200 with an inner 500
    // gives a different message from a plain HTTP 500.
    const Case cases[] = {
        {{200,
          R"({"status":200,"result":{"json":"{\"DiamondQuantity\":\"33\",\"totalCoinQuantity\":\"5000\"}"}})"},
         true,
         ""},
        {{200, R"({"status":500,"result":{"json":"{\"DiamondQuantity\":\"33\"}"}})"}, false, "Bad response!"},
        {{200, R"({"status":200,"result":{"json":"not an object"}})"}, false, "Bad response!"},
        {{500, "down"}, false, "please try again later!"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        // The first row leaves 33 diamonds and both marks stored, so the later rows need the
        // starting state built again.
        SetUp();
        server.Answer([&c](const Seen&) { return c.reply; });
        ASSERT_TRUE(RunToReply("SwitchToUserAccount", api->SwitchToUserAccount("game-token-1")));
        world->Frames(2);
        ASSERT_EQ(server.Requests().size(), 1u);
        const Seen sent = server.Requests()[0];
        EXPECT_EQ(sent.path, "/api/switch_to_user_account");
        EXPECT_EQ(sent.authorization, "Bearer tok-7");
        EXPECT_EQ(sent.fields, (apitest::Fields{{"game_token", "game-token-1"}}));
        EXPECT_EQ(Stored(ENUM_prefsKeys::DiamondQuantity), c.written ? "33" : "7");
        // Whatever the copy held, the all-time total it brings is 10.
        EXPECT_EQ(Stored(ENUM_prefsKeys::totalCoinQuantity), c.written ? "10" : "<absent>");
        // The fallback of -1 tells a key that was never stored from one that was written.
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1), c.written ? 2 : -1);
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::RestoredData), -1), c.written ? 1 : -1);
        EXPECT_EQ(api->DumpState()["accountStep"], c.written ? "keptServerCopy" : "");
        EXPECT_EQ(Message(), c.message);
    }
}

}  // namespace
