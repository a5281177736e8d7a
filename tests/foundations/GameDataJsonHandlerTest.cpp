/*
 * Covers both directions of the game data copy: SaveDataToPrefs writes a downloaded JSON object
 * into UplayerPrefs, while OldJsonToString and StringToObj turn stored values into text and text
 * into a GameDataJson. The handler reports outcomes through static hooks, which the fixture
 * replaces with counters. A load with usable data ends in one restart, and a load without an
 * object to read ends in a sign-out and a closed loading page. Bad single entries are skipped and
 * logged without stopping the rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

class GameDataJsonHandlerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    int restarts = 0;
    std::vector<bool> signOuts;
    int loadingPageCloses = 0;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        // Development logging is switched on because many checks below read the log.
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        UplayerPrefs::DeleteAll();
        // The hooks are static and capture this fixture, so they have to be set anew for every
        // test.
        GameDataJsonHandler::restartGame = [this] { ++restarts; };
        GameDataJsonHandler::signOutForLoadFailed = [this](bool silence) { signOuts.push_back(silence); };
        GameDataJsonHandler::closeLoadingPage = [this] { ++loadingPageCloses; };
    }
};

// Only the fields an upload writes are taken, each by its key's value type; any other name (a
// key after the token, a name no key has) is left out, with one line for all of them.
TEST_F(GameDataJsonHandlerTest, EachEntryAnUploadWritesIsStoredByItsKeysType) {
    engine::LogCapture log;
    // A brace list of pairs that each start with a string becomes a JSON object, and ordered_json
    // keeps the pairs in the order written.
    GameDataJsonHandler::SaveDataToPrefs(Json{
        {"coinQuantity", 1500},           // catalogue "string"
        {"currentLevelIndex", "7"},       // catalogue "int", given as text
        {"LastFreeCar", 5.5},             // catalogue "int", a real number: half to even
        {"HasSeenToturial", true},        // a quiz field, whole number from a boolean
        {"completed_2_7", 4},             // a quiz field made by a key format
        {"RemainingTime", "12.25"},       // after the token: no upload writes it
        {"Retry", 3},                     // a formatted member under its bare name
        {"retry_2_7", 4},                 // no member
        {"customFlag", true},             // no member
        {"customName", "Ace"},            // no member
        {"TotalTimePlayed", 12.5},        // catalogue "double", after the token
        {"customList", Json::array({1})}  // no member
    });
    // The fallbacks ? and -9 don't occur in the input, so a match proves that the key was stored
    // and can be read with that type.
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "?"), "1500");
    EXPECT_EQ(UplayerPrefs::GetInt("currentLevelIndex", -9), 7);
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar", -9), 6);
    EXPECT_EQ(UplayerPrefs::GetInt("HasSeenToturial", -9), 1);
    EXPECT_EQ(UplayerPrefs::GetInt("completed_2_7", -9), 4);
    for (const char* left : {"RemainingTime", "Retry", "retry_2_7", "customFlag", "customName", "TotalTimePlayed",
                             "customList"})
        EXPECT_FALSE(UplayerPrefs::HasKey(left)) << left;
    EXPECT_TRUE(log.Contains("#### 2 coinQuantity : 1500"));
    EXPECT_TRUE(log.Contains("#### 1 completed_2_7 : 4"));
    // Twelve entries came in and five were stored, which leaves the seven names listed above.
    EXPECT_TRUE(log.Contains("The restore left out 7 fields of the copy that no upload writes"));
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(signOuts.empty());
}

TEST_F(GameDataJsonHandlerTest, FailingOrIncompleteEntriesAreSkippedAndTheRestStillLands) {
    engine::LogCapture log;
    // Each entry but the last fails in its own way: an empty key, a null value, text that is no
    // number, and 1e12, which is beyond the range of a 32-bit int. The last one is good and shows
    // that the loop goes on.
    GameDataJsonHandler::SaveDataToPrefs(Json{
        {"", 1},
        {"userName", nullptr},
        {"currentLevelIndex", "seven"},
        {"LastFreeCar", 1e12},
        {"DiamondQuantity", "40"},
    });
    EXPECT_TRUE(log.Contains("Skipping item with null/empty key for key="));
    EXPECT_TRUE(log.Contains("Skipping null value for key=userName"));
    EXPECT_TRUE(log.Contains("Failed to save key=currentLevelIndex, value=seven, type=String\n"));
    EXPECT_TRUE(log.Contains("Failed to save key=LastFreeCar"));
    EXPECT_FALSE(UplayerPrefs::HasKey("currentLevelIndex"));
    EXPECT_FALSE(UplayerPrefs::HasKey("LastFreeCar"));
    EXPECT_FALSE(UplayerPrefs::HasKey("userName"));
    EXPECT_EQ(UplayerPrefs::GetString("DiamondQuantity", "?"), "40");
    // Skipped entries don't cancel the load, so the restart still happens.
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameDataJsonHandlerTest, NothingToLoadSignsOutAndDoesNotRestart) {
    // The four inputs are null, an empty object, an array and a plain string; anything but an
    // object with members counts as nothing.
    for (const Json& nothing : {Json(), Json::object(), Json::array({1}), Json("text")}) {
        SCOPED_TRACE(nothing.dump());
        signOuts.clear();
        engine::LogCapture log;
        GameDataJsonHandler::SaveDataToPrefs(nothing);
        EXPECT_EQ(signOuts, std::vector<bool>{false});
        EXPECT_TRUE(log.Contains("Data Object is empty and it throw null things"));
    }
    // Unlike signOuts, this counter is not cleared in the loop, so it adds up to one close for
    // each of the four inputs.
    EXPECT_EQ(loadingPageCloses, 4);
    EXPECT_EQ(restarts, 0);
}

// Tokens, ids and addresses belong to the device that stored them: a copy that carries them
// neither replaces the device's own nor shows them in the log.
TEST_F(GameDataJsonHandlerTest, SecretsAndIdsOfACopyAreNeitherTakenNorLogged) {
    // The device has values of its own for two of the keys, so the test can tell keeping them from
    // merely not storing the copy's.
    UplayerPrefs::SetString("Token", "mine");
    UplayerPrefs::SetString("uuid", "this-device");
    engine::LogCapture log;
    const std::vector<std::string> secrets{"tok-ABC123", "pilot@example.com", "nakama-XYZ", "receipt-999",
                                           "google-ID-77", "other-device"};
    GameDataJsonHandler::SaveDataToPrefs(Json{{"Token", secrets[0]},
                                              {"Email", secrets[1]},
                                              {"NakamaAuthToken", secrets[2]},
                                              {"SubscriptionRecipt", secrets[3]},
                                              {"GoogleTokenId", secrets[4]},
                                              {"uuid", secrets[5]},
                                              {"TokenExpTime", 5000},
                                              {"DiamondQuantity", "40"}});
    EXPECT_EQ(UplayerPrefs::GetString("Token", "?"), "mine");
    EXPECT_EQ(UplayerPrefs::GetString("uuid", "?"), "this-device");
    for (const char* key : {"Email", "NakamaAuthToken", "SubscriptionRecipt", "GoogleTokenId", "TokenExpTime"})
        EXPECT_FALSE(UplayerPrefs::HasKey(key)) << key;
    // An ordinary field in the same copy is still taken, so the secrets are left out one by one
    // and the copy is not refused as a whole.
    EXPECT_EQ(UplayerPrefs::GetString("DiamondQuantity", "?"), "40");
    // Every captured line is searched, whatever its level, so a message about a skipped entry may
    // name the key but not its value.
    for (const auto& line : log.lines())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(GameDataJsonHandlerTest, SnapshotReadsItsShapeAndRefusesAnythingElse) {
    // Numbers and text are converted to the type of the field, so 40 becomes text and "9" becomes
    // a number. A null and an unknown name are tolerated.
    std::optional<GameDataJson> read = GameDataJsonHandler::StringToObj(
        R"({"currentLevelIndex": 12, "coinQuantity": "2500", "DiamondQuantity": 40, "LastFreeCar": "9",
            "Token": null, "unknown": [1, 2]})");
    // Stops the test here, since the lines below would read an empty optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentLevelIndex, 12);
    EXPECT_EQ(read->coinQuantity, "2500");
    EXPECT_EQ(read->DiamondQuantity, "40");
    EXPECT_EQ(read->LastFreeCar, 9);
    // A field missing from the text keeps 0.
    EXPECT_EQ(read->BannerUser, 0);

    // One wrong field refuses the whole text. The cases include 1e20, which no int can hold, a
    // boolean where a number belongs, and an object cut off before its closing brace.
    for (const std::string bad : {"", "not json", "[1, 2]", "42", R"({"currentLevelIndex": "twelve"})",
                                  R"({"currentLevelIndex": 1e20})", R"({"LastFreeCar": true})",
                                  R"({"coinQuantity": {"a": 1}})", "{\"coinQuantity\": \"1\""}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_FALSE(GameDataJsonHandler::StringToObj(bad));
        EXPECT_TRUE(log.Contains("GameDataJson: "));
    }
}

TEST_F(GameDataJsonHandlerTest, OldJsonToStringCarriesStoredValuesUpToTheToken) {
    UplayerPrefs::SetInt("currentLevelIndex", 4);
    UplayerPrefs::SetString("coinQuantity", "900");
    UplayerPrefs::SetString("Token", "secret-token");
    UplayerPrefs::SetInt("DeviceInfoRegistered", 1);
    std::optional<GameDataJson> back =
        GameDataJsonHandler::StringToObj(GameDataJsonHandler::OldJsonToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentLevelIndex, 4);
    EXPECT_EQ(back->coinQuantity, "900");
    // The -1 must have been written into the text, because StringToObj leaves a missing number at
    // 0.
    EXPECT_EQ(back->GoldQuantity, "-1") << "absent text reads as -1";
    EXPECT_EQ(back->LastFreeCar, -1) << "absent number reads as -1";
    // This key comes through, so it must lie before the token in the walk.
    EXPECT_EQ(back->DeviceInfoRegistered, 1);
    EXPECT_EQ(back->Token, "") << "the walk stops before the token";
}

}  // namespace
