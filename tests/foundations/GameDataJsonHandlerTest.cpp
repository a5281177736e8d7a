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
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        UplayerPrefs::DeleteAll();
        GameDataJsonHandler::restartGame = [this] { ++restarts; };
        GameDataJsonHandler::signOutForLoadFailed = [this](bool silence) { signOuts.push_back(silence); };
        GameDataJsonHandler::closeLoadingPage = [this] { ++loadingPageCloses; };
    }
};

TEST_F(GameDataJsonHandlerTest, EachEntryIsStoredByTheCatalogueTypeElseByItsOwnKind) {
    engine::LogCapture log;
    GameDataJsonHandler::SaveDataToPrefs(Json{
        {"coinQuantity", 1500},           // catalogue "string"
        {"currentLevelIndex", "7"},       // catalogue "int", given as text
        {"LastFreeCar", 5.5},             // catalogue "int", a real number: half to even
        {"RemainingTime", "12.25"},       // catalogue "float"
        {"Retry", 3},                     // a formatted member, under its bare name
        {"retry_2_7", 4},                 // no member: by kind
        {"customFlag", true},             // no member, bool: 1
        {"customShare", 0.75},            // no member, real: float
        {"customName", "Ace"},            // no member, text
        {"TotalTimePlayed", 12.5},        // catalogue "double": warned about, not stored
        {"customList", Json::array({1})}  // no member, no storable kind
    });
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "?"), "1500");
    EXPECT_EQ(UplayerPrefs::GetInt("currentLevelIndex", -9), 7);
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar", -9), 6);
    EXPECT_FLOAT_EQ(UplayerPrefs::GetFloat("RemainingTime", -9), 12.25f);
    EXPECT_EQ(UplayerPrefs::GetInt("Retry", -9), 3);
    EXPECT_EQ(UplayerPrefs::GetInt("retry_2_7", -9), 4);
    EXPECT_EQ(UplayerPrefs::GetInt("customFlag", -9), 1);
    EXPECT_FLOAT_EQ(UplayerPrefs::GetFloat("customShare", -9), 0.75f);
    EXPECT_EQ(UplayerPrefs::GetString("customName", "?"), "Ace");
    EXPECT_FALSE(UplayerPrefs::HasKey("TotalTimePlayed"));
    EXPECT_FALSE(UplayerPrefs::HasKey("customList"));
    EXPECT_TRUE(log.Contains("Unknown TypeAttribute for key=TotalTimePlayed"));
    EXPECT_TRUE(log.Contains("#### 2 coinQuantity : 1500"));
    EXPECT_TRUE(log.Contains("#### part 4 retry_2_7 : 4"));
    EXPECT_TRUE(log.Contains("TYPE of customFlag = Boolean"));
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(signOuts.empty());
}

TEST_F(GameDataJsonHandlerTest, FailingOrIncompleteEntriesAreSkippedAndTheRestStillLands) {
    engine::LogCapture log;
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
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameDataJsonHandlerTest, NothingToLoadSignsOutAndDoesNotRestart) {
    for (const Json& nothing : {Json(), Json::object(), Json::array({1}), Json("text")}) {
        SCOPED_TRACE(nothing.dump());
        signOuts.clear();
        engine::LogCapture log;
        GameDataJsonHandler::SaveDataToPrefs(nothing);
        EXPECT_EQ(signOuts, std::vector<bool>{false});
        EXPECT_TRUE(log.Contains("Data Object is empty and it throw null things"));
    }
    EXPECT_EQ(loadingPageCloses, 4);
    EXPECT_EQ(restarts, 0);
}

TEST_F(GameDataJsonHandlerTest, SecretsAreStoredButNeverLogged) {
    engine::LogCapture log;
    const std::vector<std::string> secrets{"tok-ABC123", "pilot@example.com", "nakama-XYZ", "receipt-999",
                                           "google-ID-77"};
    GameDataJsonHandler::SaveDataToPrefs(Json{{"Token", secrets[0]},
                                              {"Email", secrets[1]},
                                              {"NakamaAuthToken", secrets[2]},
                                              {"SubscriptionRecipt", secrets[3]},
                                              {"GoogleTokenId", secrets[4]},
                                              {"TokenExpTime", 5000}});
    EXPECT_EQ(UplayerPrefs::GetString("Token", "?"), secrets[0]);
    EXPECT_EQ(UplayerPrefs::GetString("Email", "?"), secrets[1]);
    for (const auto& line : log.lines())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("#### 2 Token : <redacted>"));
    EXPECT_TRUE(log.Contains("#### 1 TokenExpTime : 5000")) << "a day number is no secret";
}

TEST_F(GameDataJsonHandlerTest, SnapshotReadsItsShapeAndRefusesAnythingElse) {
    std::optional<GameDataJson> read = GameDataJsonHandler::StringToObj(
        R"({"currentLevelIndex": 12, "coinQuantity": "2500", "DiamondQuantity": 40, "LastFreeCar": "9",
            "Token": null, "unknown": [1, 2]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentLevelIndex, 12);
    EXPECT_EQ(read->coinQuantity, "2500");
    EXPECT_EQ(read->DiamondQuantity, "40");
    EXPECT_EQ(read->LastFreeCar, 9);
    EXPECT_EQ(read->BannerUser, 0);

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
    EXPECT_EQ(back->GoldQuantity, "-1") << "absent text reads as -1";
    EXPECT_EQ(back->LastFreeCar, -1) << "absent number reads as -1";
    EXPECT_EQ(back->DeviceInfoRegistered, 1);
    EXPECT_EQ(back->Token, "") << "the walk stops before the token";
}

}  // namespace
