/*
 * Checks how CheckEventState turns the remote value event_details into an EventModel, a prize list
 * and stored prefs. A test places the description in a fixed remote config, runs the check as a
 * coroutine and looks at the answers. State "1" means the event is accepted and "0" means it is
 * refused or the device is offline, while a malformed description gives no answer at all. The
 * HUD's message strip is watched as well, because a refusal for an old app version shows itself
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/ServerApiFixture.h"
#include "engine/core/Application.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfig.h"
#include "ui/GameHudController.h"

namespace {

// Remote values set by the test; nothing is fetched.
class FixedRemoteConfig final : public platform::RemoteConfig {
  public:
    Values values;
    // Defaults are dropped, so they cannot fill in for a value that a test has left out.
    void SetDefaults(const Values&) override {}
    // Reports success at once and changes nothing, so the check goes on with exactly what the test
    // put into the values.
    bool Fetch(double) override { return true; }
    void Activate() override {}
    // A missing key reads as an empty text, the same thing the "unset value" case below supplies.
    std::string GetString(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
};

// The required version 140 is exactly what app version 1.4.0 counts as, and 1.3.9 falls one short
// of it. The fraction in end_time is there to show that it survives into the model.
const char* const kDescription =
    R"({"event_id":12,"name":"Storm Cup","type":"race","level":7,"start_time":1700000000,
        "end_time":1700090000.5,"prize":[500,300,100],"version_from_android":140})";

class EventStateTest : public apitest::ServerApiTest {
  protected:
    std::shared_ptr<FixedRemoteConfig> remote = std::make_shared<FixedRemoteConfig>();
    GameHudController* hud = nullptr;

    void SetUp() override {
        // The base fixture has to be set up first, because the world and the server used below
        // come from it.
        ServerApiTest::SetUp();
        platform::RemoteConfig::Install(remote);
        hud = world->Object("Hud")->AddComponent<GameHudController>();
        engine::GameObject* strip = world->Object("Message");
        // The strip starts hidden, so its being active later means that a message was shown.
        strip->SetActive(false);
        hud->warningMsg = strip;
        hud->messageText = strip->AddComponent<engine::Text>();
        // Every request to the scripted server gets a 404 with no body, so the event data in an
        // answer can only come from the remote config.
        server.Answer([](const test::ScriptedApiServer::Seen&) {
            return test::ScriptedApiServer::Reply{404, ""};
        });
    }
    // The config is installed globally, so it is taken out again to keep this test's values from
    // reaching a later one.
    void TearDown() override { platform::RemoteConfig::Install(nullptr); }

    void Describe(const std::string& description) { remote->values["event_details"] = description; }
    // The HUD's routines are stopped first, so that one still running cannot change the strip
    // after it has been cleared.
    void ClearMessage() {
        hud->StopAllCoroutines();
        hud->warningMsg->SetActive(false);
        hud->messageText->text.clear();
    }
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }

    // Runs one check to its end; the answers it gave.
    std::vector<EventModel> Check() {
        // The callback shares ownership of the list, so the list stays valid for as long as the
        // routine holds the callback.
        auto answers = std::make_shared<std::vector<EventModel>>();
        const engine::RoutineHandle handle =
            api->StartCoroutine(api->CheckEventState([answers](EventModel m) { answers->push_back(m); }));
        // The routine is awaited rather than the first answer, so an extra answer or none shows up
        // in the returned list.
        EXPECT_TRUE(RunPacedUntil([&] { return !api->IsRunning(handle); }));
        return *answers;
    }
    // The marker tells a key that was never stored from one that holds 0.
    static std::string CurrentEventId() {
        return UplayerPrefs::HasKey(ToString(ENUM_eventPrefsKeys::CurrentEventId))
                   ? std::to_string(UplayerPrefs::GetInt(ToString(ENUM_eventPrefsKeys::CurrentEventId), 0))
                   : "<absent>";
    }
};

TEST_F(EventStateTest, VersionRuleComparesWholeNumbersAndRefusesOnceWithItsMessage) {
    struct Case {
        const char* name;
        const char* version;
        const char* required;  // nullptr: the member is absent
        const char* state;
    };
    // Version 1.4.0 meets 140 and 1.3.9 misses it. Version 1.10.0 has to pass 200, which a
    // comparison of texts would refuse because "1" sorts before "2". The requirement may also be
    // given as text, and without one even 0.0.1 is accepted.
    const Case cases[] = {
        {"equal", "1.4.0", "140", "1"},
        {"older", "1.3.9", "140", "0"},
        {"more digits, larger number", "1.10.0", "200", "1"},
        {"required as text", "1.4.0", "\"141\"", "0"},
        {"no requirement", "0.0.1", nullptr, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::version = c.version;
        // The message appears once per run, so the flag is reset here; otherwise the second
        // refused row would find an empty strip.
        api->oneTimeEventVersionMsg = false;
        ClearMessage();
        std::string description = R"({"event_id":12,"prize":[500,300,100])";
        // The value goes in as raw JSON, so the row with inner quotes yields a string and the
        // others a number.
        if (c.required) description += std::string(R"(,"version_from_android":)") + c.required;
        Describe(description + "}");
        const std::vector<EventModel> answers = Check();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].state, c.state);
        const bool accepted = std::string(c.state) == "1";
        EXPECT_EQ(answers[0].id, accepted ? "12" : "");
        EXPECT_EQ(answers[0].prize, accepted ? " 500 300 100" : "");
        EXPECT_EQ(Message(), accepted ? "" : "Download new version");
        EXPECT_EQ(api->oneTimeEventVersionMsg, !accepted);
    }
}

TEST_F(EventStateTest, AcceptedDescriptionFillsModelPrizesAndStoredIds) {
    engine::Application::version = "1.4.0";
    // Four old prizes stand against three new ones, so a list that was appended to or partly
    // overwritten would be noticed.
    api->PrizeList = {9, 9, 9, 9};
    Describe(kDescription);
    const std::vector<EventModel> answers = Check();
    ASSERT_EQ(answers.size(), 1u);
    const EventModel& m = answers[0];
    EXPECT_EQ(m.state, "1");
    EXPECT_EQ(m.id, "12");
    EXPECT_EQ(m.name, "Storm Cup");
    EXPECT_EQ(m.type, "race");
    EXPECT_EQ(m.level, "7");
    EXPECT_EQ(m.start_time, "1700000000");
    EXPECT_EQ(m.end_time, "1700090000.5");
    EXPECT_EQ(m.prize, " 500 300 100");
    // Each prize is written with a blank in front: three times four characters make 12, with no
    // blank at the end.
    EXPECT_EQ(m.prize.size(), 12u);
    EXPECT_EQ(api->PrizeList, (std::vector<int>{500, 300, 100}));
    EXPECT_EQ(CurrentEventId(), "12");
    EXPECT_EQ(Stored(ENUM_prefsKeys::prize), " 500 300 100");
    EXPECT_EQ(api->DumpState()["lastEventAnswer"]["id"], "12");
}

TEST_F(EventStateTest, TooOldVersionShowsItsMessageOnlyOnceInARun) {
    engine::Application::version = "1.3.9";
    Describe(kDescription);
    ASSERT_EQ(Check().size(), 1u);
    EXPECT_EQ(Message(), "Download new version");
    ClearMessage();
    // The second check still answers with a refusal; it is just the message that is not repeated.
    const std::vector<EventModel> second = Check();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].state, "0");
    EXPECT_EQ(second[0].id, "");
    EXPECT_EQ(Message(), "");
    // A refused event leaves no id and no prize text behind.
    EXPECT_EQ(CurrentEventId(), "<absent>");
    EXPECT_EQ(Stored(ENUM_prefsKeys::prize), "<absent>");
}

TEST_F(EventStateTest, UnusableDescriptionsGiveNoAnswerAndKeepWhatIsStored) {
    engine::Application::version = "1.4.0";
    struct Case {
        const char* name;
        const char* version;
        const char* description;
        bool prizesTaken;  // steps before the id was read took effect
    };
    // The app version is read even when nothing is required, so 1.4.0-beta fails by itself. Times,
    // level and prizes are checked before the prizes are taken, while the id is read afterwards.
    // Only the row with the id "twelve" therefore changes them: [7,"x"] becomes the list 7, 0 and
    // the stored text " 7 x".
    const Case cases[] = {
        {"unset value", "1.4.0", "", false},
        {"not json", "1.4.0", "{event", false},
        {"no prize member", "1.4.0", R"({"event_id":12,"version_from_android":1})", false},
        {"unreadable requirement", "1.4.0", R"({"event_id":12,"prize":[1],"version_from_android":"new"})",
         false},
        {"unreadable app version", "1.4.0-beta", R"({"event_id":12,"prize":[1]})", false},
        {"id not a whole number", "1.4.0", R"({"event_id":"twelve","prize":[7,"x"]})", true},
        // Numbers that are not finite or do not fit their target are malformed too.
        {"end_time inf", "1.4.0", R"({"event_id":12,"prize":[7],"end_time":"inf"})", false},
        {"end_time 1e308", "1.4.0", R"({"event_id":12,"prize":[7],"end_time":1e308})", false},
        {"end_time past the clock", "1.4.0", R"({"event_id":12,"prize":[7],"end_time":9000000000})", false},
        {"start_time negative", "1.4.0", R"({"event_id":12,"prize":[7],"start_time":-5})", false},
        {"level nan", "1.4.0", R"({"event_id":12,"prize":[7],"level":"nan"})", false},
        {"level 1e308", "1.4.0", R"({"event_id":12,"prize":[7],"level":1e308})", false},
        {"level with a fraction", "1.4.0", R"({"event_id":12,"prize":[7],"level":7.5})", false},
        {"negative prize", "1.4.0", R"({"event_id":12,"prize":[500,-300]})", false},
        {"prize beyond the int range", "1.4.0", R"({"event_id":12,"prize":[1e308]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::version = c.version;
        // The list, the prize text and the id get known starting values for each row, so any write
        // by the check can be told from leftovers of the row before.
        api->PrizeList = {9};
        UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::prize));
        UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentEventId), 3);
        Describe(c.description);
        // Malformed data is not a refusal: the callback is not called at all, not even with state
        // "0".
        EXPECT_TRUE(Check().empty());
        EXPECT_EQ(CurrentEventId(), "3");
        EXPECT_EQ(api->PrizeList, c.prizesTaken ? std::vector<int>({7, 0}) : std::vector<int>({9}));
        EXPECT_EQ(Stored(ENUM_prefsKeys::prize), c.prizesTaken ? " 7 x" : "<absent>");
    }
}

TEST_F(EventStateTest, OfflineAnswersZeroAtOnceWithoutReadingTheValue) {
    engine::Application::version = "1.4.0";
    Describe(kDescription);
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    auto answers = std::make_shared<std::vector<EventModel>>();
    // The routine is started directly, since Check would wait for its end and could not show how
    // soon the answer came.
    api->StartCoroutine(api->CheckEventState([answers](EventModel m) { answers->push_back(m); }));
    // Well within the 3 s wait an online check makes.
    world->Frames(5);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ((*answers)[0].state, "0");
    EXPECT_EQ(CurrentEventId(), "<absent>");
    // The description is valid and would fill this list, so its being empty shows that the value
    // was not used.
    EXPECT_TRUE(api->PrizeList.empty());
}

}  // namespace
