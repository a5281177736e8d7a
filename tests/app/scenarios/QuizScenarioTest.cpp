/*
 * Checks what the quiz loads at start: which question a player's top plane unlocks, which language
 * its texts use, and how saved progress survives restarts and reaches the cloud copy. No taps are
 * needed, as each run simply starts the executable, lets it play for some seconds and reads its
 * dump. The fixture pins the process locale to English, and a test that needs another language
 * nests a second scope inside it. Repeated runs in one test share a folder, so later ones read
 * what earlier ones stored.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "platform/CloudDocuments.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

// The story quiz's rules and texts as the game starts them, played by the real executable.
namespace {

// Sets the process locale's variables for the scope (the game started from here inherits them)
// and puts the old values back.
class LocaleScope {
  public:
    explicit LocaleScope(const char* locale) {
        for (int i = 0; i < 3; ++i) {
            // The old value is copied before setenv runs, because the pointer from getenv may not
            // survive a change to the environment.
            if (const char* old = std::getenv(kNames[i])) old_[i] = old;
            // LC_ALL carries the locale and the other two are emptied, so the machine's own
            // settings cannot decide the language.
            setenv(kNames[i], i == 0 ? locale : "", 1);
        }
    }
    ~LocaleScope() {
        // A variable that was unset is removed again rather than set to an empty text, which a
        // program could tell apart. Nested scopes end in reverse order, so the inner one gives
        // back the outer one's values.
        for (int i = 0; i < 3; ++i) old_[i] ? setenv(kNames[i], old_[i]->c_str(), 1) : unsetenv(kNames[i]);
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> old_[3];
};

// A player part of the way through the quiz, as its saved keys hold it.
const std::vector<std::pair<std::string, std::string>> kQuizSave = {
    {"CurrentStoryLevel_0", "3"}, {"completed_0_0", "1"},
    {"completed_0_1", "1"},       {"completed_0_2", "1"},
    {"completed_0_3", "1"},       {"failed_0_4", "1"},
    {"retry_choice_0_4", "1"},    {"retry_0_4", "5250398882427387904"},
    {"CurrentStoryLevel_1", "0"}, {"completed_1_0", "1"},
    {"char_rewards_1_0", "4"},    {"char_rewards_1_2", "-2"},
    {"total_rewards_2", "6000"},  {"total_rewards_3", "500"},
    {"demo_Seen_0", "1"},         {"HasSeenToturial", "1"},
};

class QuizScenarioTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;
    // As a member it lives as long as the test, so it is in force for each run and is restored
    // after any scope opened in the test body.
    LocaleScope english{"en_US.UTF-8"};

    nlohmann::json Quiz(double seconds = 8) {
        const test::ProcessResult played = run.Play(seconds);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        // The game can end with code 0 and still have turned down its content, so the error output
        // is searched as well.
        EXPECT_EQ(played.err.find("content is refused"), std::string::npos) << played.err;
        return run.Dump()["state"];
    }
};

TEST_F(QuizScenarioTest, TheFirstQuestionOpensWithTheSeventhPlane) {
    // Plane 6 is one short and leaves nothing unlocked (-1); plane 7 opens question 0 and raises
    // the tag for something new. Progress stays -1 in both, as no question has been answered.
    const struct {
        int lastFreeCar;
        int next;
        bool tag;
    } cases[] = {{6, -1, false}, {7, 0, true}};
    for (const auto& c : cases) {
        run.Seed({.levelIndex = 6, .lastFreeCar = c.lastFreeCar});
        const nlohmann::json state = Quiz();
        const nlohmann::json& rules = state["QuestManager"];
        ASSERT_EQ(rules["stories"].size(), 4u) << rules.dump();
        EXPECT_EQ(rules["lastFreeCar"], c.lastFreeCar);
        EXPECT_EQ(rules["stories"][0]["nextUnlocked"], c.next) << c.lastFreeCar;
        EXPECT_EQ(rules["stories"][0]["progress"], -1);
        EXPECT_EQ(rules["newUnlocked"], c.tag) << c.lastFreeCar;
        EXPECT_TRUE(rules["firstTimePlaying"].get<bool>());
        EXPECT_EQ(state["LocalizationManager"]["language"], "English");
    }
}

TEST_F(QuizScenarioTest, TheDeviceLanguageChoosesTheTextsAndATamperedChoiceGivesEnglish) {
    run.Seed({.levelIndex = 6, .lastFreeCar = 7});
    {
        LocaleScope german("de_DE.UTF-8");
        const nlohmann::json texts = Quiz()["LocalizationManager"];
        EXPECT_EQ(texts["language"], "German");
        EXPECT_EQ(texts["file"], "Localization/German");
        EXPECT_GT(texts["keys"].get<int>(), 400);
        EXPECT_EQ(texts["stored"], "") << "the device's language is not stored";
    }
    // The stored choice is a path that leads out of the text folder. It must not be used to pick a
    // file, and the German device locale does not step in for it either.
    run.SeedValues({{"DuriRarLanguage", "../Jsons/REPO_cars"}});
    LocaleScope german("de_DE.UTF-8");
    const nlohmann::json texts = Quiz()["LocalizationManager"];
    EXPECT_EQ(texts["language"], "English");
    EXPECT_EQ(texts["file"], "Localization/English");
    EXPECT_EQ(texts["stored"], "../Jsons/REPO_cars") << "a stored value is read, never rewritten";
}

TEST_F(QuizScenarioTest, ASavedQuizComesBackAfterStartAndQuit) {
    run.Seed({.levelIndex = 8, .lastFreeCar = 9});
    run.SeedValues(kQuizSave);
    // The second start reads what the first one left behind on quitting, so a value changed while
    // loading or saving would show here.
    for (int start = 0; start < 2; ++start) {
        const nlohmann::json rules = Quiz()["QuestManager"];
        const nlohmann::json& first = rules["stories"][0];
        EXPECT_EQ(first["progress"], 3);
        // The extra parentheses keep the macro from splitting the list at its commas. Braces make
        // a JSON array, even around the single 4 below.
        EXPECT_EQ(first["completed"], (nlohmann::json{0, 1, 2, 3}));
        EXPECT_EQ(first["failed"], (nlohmann::json{4}));
        EXPECT_EQ(first["nextUnlocked"], 4) << "plane 9 opens question 4";
        EXPECT_EQ(rules["stories"][1]["progress"], 0);
        EXPECT_EQ(rules["stories"][2]["totalRewards"], 6000);
        EXPECT_FALSE(rules["firstTimePlaying"].get<bool>());
    }
    for (const auto& [key, value] : kQuizSave) EXPECT_EQ(run.Saved(key), value) << key;
}

// 2026-03-01 10:00:00 UTC in NTP seconds.
constexpr uint32_t kStartNtp = 3981348000u;
constexpr const char* kPlayer = "g40417730012345678901";

TEST_F(QuizScenarioTest, TheCloudCopyCarriesTheQuizUnderItsOwnKeys) {
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        server.Get("/api/game/get_info",
                   [](const httplib::Request&, httplib::Response& reply) { reply.status = 404; });
    }};
    test::SntpResponder timeServer{kStartNtp, 0};
    const std::filesystem::path cloudFile = run.folder() / "cloud.sqlite3";
    // The temporary object closes the file at the end of the statement, before the game opens it.
    // The id set here is the one under which the copy is looked up afterwards.
    platform::CloudDocuments(cloudFile).SetLocalPlayerId(kPlayer);
    run.Seed({.levelIndex = 4, .lastFreeCar = 9});
    run.SeedValues(kQuizSave);
    std::string now = scenario::ScenarioRun::kStart;
    for (int start = 0; start < 2; ++start) {
        const test::ProcessResult played = run.PlayOnline(
            8, "", "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
            "127.0.0.1:" + std::to_string(timeServer.port()), now, {"--cloud", cloudFile.string()});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        // The next start continues from the time the last run ended at, so the clock does not jump
        // back between them.
        now = run.Dump().value("now", now);
    }
    const auto copy = platform::CloudDocuments(cloudFile).Peek("users", kPlayer);
    ASSERT_TRUE(copy);
    // The cloud holds typed values where the save holds texts: "3" becomes 3 and the seen flags
    // become true. Keys missing from the save get defaults, such as 0 for char_rewards_1_1 and -1
    // for a question not completed or a story not begun.
    const struct {
        const char* key;
        nlohmann::json value;
    } fields[] = {
        {"CurrentStoryLevel_0", 3}, {"CurrentStoryLevel_1", 0}, {"CurrentStoryLevel_3", -1},
        {"completed_0_3", 1},       {"completed_0_4", -1},      {"completed_1_0", 1},
        {"char_rewards_1_0", 4},    {"char_rewards_1_1", 0},    {"char_rewards_1_2", -2},
        {"total_rewards_2", 6000},  {"total_rewards_3", 500},   {"demo_Seen_0", true},
        {"HasSeenToturial", true},
    };
    for (const auto& f : fields) EXPECT_EQ((*copy)[f.key], f.value) << f.key << " in " << copy->dump();
}

}  // namespace
