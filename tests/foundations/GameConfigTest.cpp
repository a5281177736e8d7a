/*
 * Drives GameConfig through its two sources of values: an answer from the server, passed to
 * ConfigVariable, and the copy of it cached in UplayerPrefs, read back by LoadConfigGame.
 * ServerAnswer holds a full set of arguments, so a test changes only the fields it is about. The
 * fixture keeps one store and one config, and Restart swaps the config while the store stays,
 * which is how caching is told from mere assignment. The last tests cover the wait for a token
 * before the server is asked, and the state dump.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/StateDump.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/UplayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Texts = std::vector<std::string>;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

std::string Stored(ENUM_prefsKeys key) {
    // The marker tells a key that was never written from one that holds an empty text.
    return UplayerPrefs::GetString(Key(key), "<absent>");
}

// The server's answer; every field starts at the value the API client reads by default.
struct ServerAnswer {
    int offlineEarningState = 1;
    bool memberShipWindowState = false;
    bool bigOfferWindowStatus = false;
    int bigSaleTime = 300;
    int videoInShopTime = 300;
    int notificationTime = 120;
    int bonusOffer = 0;
    int offlineBtnType = 1;
    std::string offlineBtnMessage = "+ Extra 20% Offline Earnings";
    bool configStatus = true;
    bool localNotification = false;
    Texts localNotificationText;
    Texts localNotificationColor;
    std::string localNotificationImage;
    bool rewardBoxIsActive = true;
    bool rewardBoxIsRnd = false;
    int rewardBoxInterval = 180;
    int rewardBoxStartLevel = 4;
    int isGetCarbuttonByGem = 0;
    int isBigSaleByGem = 0;
    int bannerMain = 0;
    int bannerSub = 0;
    int userHasBanner = 0;
    int interstitialAdState = 0;
    int forceRewardValue = 0;

    void ApplyTo(GameConfig& config) const {
        // The arguments go by position and many neighbours share a type, so two swapped integers
        // would still compile. Keep this order equal to the parameter order of ConfigVariable.
        config.ConfigVariable(
            offlineEarningState, memberShipWindowState, bigOfferWindowStatus, bigSaleTime, videoInShopTime,
            notificationTime, bonusOffer, offlineBtnType, offlineBtnMessage, configStatus, localNotification,
            localNotificationText, localNotificationColor, localNotificationImage, rewardBoxIsActive,
            rewardBoxIsRnd, rewardBoxInterval, rewardBoxStartLevel, isGetCarbuttonByGem, isBigSaleByGem,
            bannerMain, bannerSub, userHasBanner, interstitialAdState, forceRewardValue);
    }
};

class GameConfigTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    GameConfig* config = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        config = world.Object("Config")->AddComponent<GameConfig>();
        world.Frames(1);
    }

    // A configuration as the next start makes it, before its cache is loaded.
    GameConfig& Restart() {
        // Only the config object is destroyed, so whatever it cached is there for the next one. A
        // frame runs before the replacement is added. References to the former config must not be
        // used after this call.
        engine::GameObject::Destroy(&config->gameObject());
        world.Frames(1);
        config = world.Object("Config")->AddComponent<GameConfig>();
        world.Frames(1);
        return *config;
    }
};

TEST_F(GameConfigTest, AFirstStartLoadsTheDefaultsWithTheRewardBoxOff) {
    config->LoadConfigGame();
    EXPECT_EQ(config->bigSaleTime, 300);
    EXPECT_EQ(config->videoInShopTime, 300);
    EXPECT_EQ(config->notificationFireTime, 120);
    EXPECT_EQ(config->bonusOffer, 0);
    EXPECT_EQ(config->offlineEarningBtnType, 1);
    EXPECT_EQ(config->offlineEarningBtnMessage, "+ Extra 20% Offline Earnings");
    EXPECT_FALSE(config->membershipBeforeOfflineEarning);
    // With nothing cached the reward box stays off, and its interval and start level are ten
    // million. These differ from the defaults of ServerAnswer (active, 180 and 4), so this state
    // can't be mistaken for an applied answer.
    EXPECT_FALSE(config->rewardBoxIsActive);
    EXPECT_EQ(config->rewardBoxInterval, 10000000);
    EXPECT_EQ(config->rewardBoxStartLevel, 10000000);
    EXPECT_FALSE(config->isGetCarbuttonByGem);
    EXPECT_FALSE(config->interstitialBanner);
    EXPECT_TRUE(config->localNotificationText.empty());
}

TEST_F(GameConfigTest, AServerAnswerIsAppliedCachedAndRestoredAtTheNextLoad) {
    ServerAnswer answer;
    // Nearly every field is moved off its default, so a value that was not cached shows up after
    // the restart as a default.
    answer.offlineEarningState = 2;
    answer.memberShipWindowState = true;
    answer.bigOfferWindowStatus = true;
    answer.bigSaleTime = 900;
    answer.videoInShopTime = 45;
    answer.notificationTime = 30;
    answer.bonusOffer = 3;
    answer.offlineBtnType = 2;
    answer.offlineBtnMessage = "Double it";
    answer.localNotification = true;
    answer.localNotificationText = {"Come back", "Your planes wait"};
    answer.localNotificationColor = {"#FFFFFF", "#000000"};
    answer.localNotificationImage = "https://img.example/p.png";
    answer.rewardBoxIsActive = true;
    answer.rewardBoxIsRnd = true;
    answer.rewardBoxInterval = 240;
    answer.rewardBoxStartLevel = 6;
    answer.isGetCarbuttonByGem = 1;
    answer.isBigSaleByGem = 2;
    answer.interstitialAdState = 1;
    answer.ApplyTo(*config);

    EXPECT_EQ(config->offlineEarningCoinOrVideo, 2);
    EXPECT_TRUE(config->isGetCarbuttonByGem);
    EXPECT_FALSE(config->isBigSaleByGem) << "only 1 switches it on";
    EXPECT_TRUE(config->interstitialBanner);
    // The flag is static, so it belongs to the class and is not tied to this config object.
    EXPECT_TRUE(GameConfig::GameConfigStartupHandled);
    // A list is cached as the text of a JSON array under a single key.
    EXPECT_EQ(Stored(ENUM_prefsKeys::LocalNotificationText), R"(["Come back","Your planes wait"])");

    // The new config never saw the answer, so what it holds after LoadConfigGame comes from the
    // store or from its own defaults.
    GameConfig& fresh = Restart();
    fresh.LoadConfigGame();
    EXPECT_EQ(fresh.bigSaleTime, 900);
    EXPECT_EQ(fresh.videoInShopTime, 45);
    EXPECT_EQ(fresh.notificationFireTime, 30);
    EXPECT_EQ(fresh.bonusOffer, 3);
    EXPECT_EQ(fresh.offlineEarningBtnType, 2);
    EXPECT_EQ(fresh.offlineEarningBtnMessage, "Double it");
    EXPECT_TRUE(fresh.membershipBeforeOfflineEarning);
    EXPECT_TRUE(fresh.bigOffer);
    EXPECT_TRUE(fresh.localCustomNotification);
    EXPECT_EQ(fresh.localNotificationText, answer.localNotificationText);
    EXPECT_EQ(fresh.localNotificationColor, answer.localNotificationColor);
    EXPECT_EQ(fresh.localNotificationImage, "https://img.example/p.png");
    EXPECT_TRUE(fresh.rewardBoxIsActive);
    EXPECT_TRUE(fresh.rewardBoxIsRnd);
    EXPECT_EQ(fresh.rewardBoxInterval, 240);
    EXPECT_EQ(fresh.rewardBoxStartLevel, 6);
    EXPECT_TRUE(fresh.isGetCarbuttonByGem);
    EXPECT_FALSE(fresh.isBigSaleByGem);
    EXPECT_FALSE(fresh.interstitialBanner) << "only a fresh answer turns interstitials on";
    // The offline-button choice is not cached.
    EXPECT_EQ(fresh.offlineEarningCoinOrVideo, 1);
}

TEST_F(GameConfigTest, AnAnswerWithoutConfigStatusIsAppliedButNotCached) {
    ServerAnswer answer;
    answer.bigSaleTime = 50;
    answer.configStatus = false;
    answer.ApplyTo(*config);
    // The value takes effect for this session, but the store must not learn of it. 50 differs from
    // the default of 300, so the first check can't pass by accident.
    EXPECT_EQ(config->bigSaleTime, 50);
    EXPECT_EQ(Stored(ENUM_prefsKeys::BigSaleTime), "<absent>");
}

TEST_F(GameConfigTest, ForcedRewardsAreAppendedNeverReplaced) {
    // The rows build on each other and must run in this order. The list starts as -1 and 7 adds
    // _sep_7_sep_. Then 0 adds nothing, and 9 adds its own pair of separators, which leaves two
    // side by side between the values.
    const struct {
        int value;
        const char* stored;
    } answers[] = {
        {7, "-1_sep_7_sep_"},
        {0, "-1_sep_7_sep_"},
        {9, "-1_sep_7_sep__sep_9_sep_"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.value);
        ServerAnswer answer;
        answer.forceRewardValue = a.value;
        answer.ApplyTo(*config);
        // The field follows each answer, zero included, while the stored list only grows.
        EXPECT_EQ(config->forceReward, a.value);
        EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), a.stored);
    }
}

TEST_F(GameConfigTest, TheServerCannotBringBackABannerThePlayerRemoved) {
    // A stored 0 means the player removed the banner, and it wins over a 1 from the server. In the
    // other direction the server may still turn a stored 1 into 0, and a missing entry takes the
    // server's value.
    const struct {
        const char* name;
        std::optional<int> before;
        int server;
        int after;
    } cases[] = {
        {"never set", std::nullopt, 1, 1},
        {"banner shown", 1, 0, 0},
        {"banner removed", 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, so the result of the previous row has to go before an optional
        // starting value is set.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::BannerUser));
        if (c.before) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BannerUser), *c.before);
        ServerAnswer answer;
        answer.bannerMain = 1;
        answer.bannerSub = 2;
        answer.userHasBanner = c.server;
        answer.ApplyTo(*config);
        // The fallback of -1 is no expected value, so a missing key can't pass for a stored 0.
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BannerUser), -1), c.after);
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BannerMain), -1), 1);
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::BannerSub), -1), 2);
    }
}

TEST_F(GameConfigTest, AnEmptyNotificationListDoesNotOverwriteTheCachedOne) {
    ServerAnswer first;
    first.localNotificationText = {"Hello"};
    first.localNotificationColor = {"#FF0000"};
    first.ApplyTo(*config);
    // This answer has empty lists but still asks to be cached, since configStatus defaults to
    // true. The lists are therefore kept because they are empty, and not because caching was off.
    ServerAnswer second;
    second.ApplyTo(*config);
    EXPECT_EQ(Stored(ENUM_prefsKeys::LocalNotificationText), R"(["Hello"])");
    EXPECT_EQ(Stored(ENUM_prefsKeys::LocalNotificationColor), R"(["#FF0000"])");
}

TEST_F(GameConfigTest, CachedSwitchesOnlyEverTurnOn) {
    // The second row holds the rule: a cached 0 leaves a flag that is already set alone, so
    // loading can't be used to clear one.
    const struct {
        const char* name;
        int cached;
        bool before;
        bool after;
    } cases[] = {
        {"cached 1 on a cleared flag", 1, false, true},
        {"cached 0 on a set flag", 0, true, true},
        {"cached 0 on a cleared flag", 0, false, false},
    };
    // A readable sale time makes LoadConfigGame use the cache. Without one it falls back to the
    // defaults, as the sale time row of the next test shows.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BigSaleTime), 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (ENUM_prefsKeys key : {ENUM_prefsKeys::MembershipPageStatus, ENUM_prefsKeys::BigOfferStatus,
                                   ENUM_prefsKeys::LocalNotification})
            UplayerPrefs::SetInt(Key(key), c.cached);
        // The flags are set again for each row because the same config is loaded three times.
        config->membershipBeforeOfflineEarning = config->bigOffer = config->localCustomNotification =
            c.before;
        config->LoadConfigGame();
        EXPECT_EQ(config->membershipBeforeOfflineEarning, c.after);
        EXPECT_EQ(config->bigOffer, c.after);
        EXPECT_EQ(config->localCustomNotification, c.after);
    }
}

TEST_F(GameConfigTest, UnreadableCachedValuesAreLoggedAndCountAsNeverCached) {
    const struct {
        const char* name;
        ENUM_prefsKeys key;
        const char* text;
        // States what the config must hold after the load. An unreadable sale time brings back the
        // defaults, so both times are 300. With a good sale time of 200, an unreadable shop video
        // time alone gives -1. The text 12.5 counts as unreadable because a whole number is
        // wanted.
        std::function<bool(const GameConfig&)> defaulted;
    } cases[] = {
        {"sale time", ENUM_prefsKeys::BigSaleTime, "soon",
         [](const GameConfig& c) { return c.bigSaleTime == 300 && c.videoInShopTime == 300; }},
        {"shop video time", ENUM_prefsKeys::VideoInShopTime, "12.5",
         [](const GameConfig& c) { return c.videoInShopTime == -1 && c.bigSaleTime == 200; }},
        {"reward box interval", ENUM_prefsKeys::RewardBoxInterval, "often",
         [](const GameConfig& c) { return c.rewardBoxInterval == GameConfig::kRewardBoxNever; }},
        {"notification texts", ENUM_prefsKeys::LocalNotificationText, "not json",
         [](const GameConfig& c) { return c.localNotificationText == Texts{"kept"}; }},
        {"notification colours", ENUM_prefsKeys::LocalNotificationColor, "[1, 2]",
         [](const GameConfig& c) { return c.localNotificationColor == Texts{"kept"}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the bad text of the previous row, so that each row tests one broken key.
        UplayerPrefs::DeleteAll();
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::BigSaleTime), 200);
        // Written after the good sale time on purpose: in the first row both use the same key, and
        // the bad text has to replace the 200.
        UplayerPrefs::SetString(Key(c.key), c.text);
        GameConfig& loaded = Restart();
        // The lists have no default to fall back on, so a failed read must leave this content in
        // place. That covers text that is not JSON as well as [1, 2], which is valid JSON but
        // holds no strings.
        loaded.localNotificationText = loaded.localNotificationColor = {"kept"};
        // Capturing starts after the restart, so the line looked for below comes from the load
        // itself.
        engine::LogCapture log;
        loaded.LoadConfigGame();
        EXPECT_TRUE(c.defaulted(loaded));
        EXPECT_TRUE(log.Contains(Key(c.key))) << "the bad value is logged";
    }
}

// Stands in for the real API: it counts the requests and ends at once, so no answer arrives and
// the config stays as it was.
class RecordingServerApi : public ServerApi {
  public:
    int configRequests = 0;
    engine::Routine ConfigGame() override {
        ++configRequests;
        co_return;
    }
};

TEST_F(GameConfigTest, TheServerLoaderWaitsUpToAMinuteForAToken) {
    // The delays fall on both sides of the one minute limit. In the last row the token does
    // arrive, but after 66 seconds, when the loader must have given up.
    const struct {
        const char* name;
        double tokenAfterSeconds;
        int requests;
    } cases[] = {
        {"token stored", 0, 1},
        {"token after 12 s", 12, 1},
        {"no token within a minute", 66, 0},
    };
    auto* api = world.Object("Api")->AddComponent<RecordingServerApi>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->configRequests = 0;
        // The token of the previous row would otherwise let the next loader go ahead at once.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::Token));
        if (c.tokenAfterSeconds == 0) UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "t0k3n");
        config->StartCoroutine(config->LoadConfigFromServer());
        // The loader is already running while time advances, so the token is stored in the middle
        // of its wait.
        if (c.tokenAfterSeconds > 0) {
            world.Advance(c.tokenAfterSeconds);
            UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "t0k3n");
        }
        // Gives a loader that is still waiting time to notice the token. It also shows that a
        // loader which gave up makes no late request.
        world.Advance(10);
        EXPECT_EQ(api->configRequests, c.requests);
    }
    // Checked once after all rows: a loader that kept polling after its minute would still be
    // counted here.
    EXPECT_EQ(world.runtime().runningRoutineCount(), 0u) << "every loader has ended";
}

TEST_F(GameConfigTest, TheStateDumpCarriesTheValues) {
    ServerAnswer answer;
    // 901 is not the default, so the dump must read the live field.
    answer.bigSaleTime = 901;
    answer.ApplyTo(*config);
    const nlohmann::json state = engine::StateDump::Collect()["GameConfig"];
    EXPECT_EQ(state["bigSaleTime"], 901);
    EXPECT_EQ(state["offlineEarningBtnMessage"], "+ Extra 20% Offline Earnings");
}

}  // namespace
