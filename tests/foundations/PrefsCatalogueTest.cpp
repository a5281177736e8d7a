/*
 * Holds the preference-key catalogue against tables written out by hand: numbers, names, declared
 * types, the pairing of main and event keys, and the formats that build keys from arguments. The
 * loops cast each index of an enum to a key, so an added, moved or renamed member shows up as a
 * mismatch. Most checks are plain lookups without state. RaceKey is the exception, as it reads the
 * race from a GameManager static that has to be set beforehand, and values outside the catalogue
 * also leave a line in the engine log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsKeyExtensions.h"
#include "session/GameManager.h"

namespace {

// The "string" members as the catalogue's documentation lists them; every other member is
// "int" except the four floats and two doubles checked below.
const std::set<std::string> kStringMembers = {"PlayerRankCheckOld",
                                              "PlayerRankCheckNew",
                                              "NakamaAuthToken",
                                              "NakamaRefreshToken",
                                              "uuid",
                                              "uuidnakama",
                                              "lastXpBar",
                                              "coinQuantity",
                                              "totalCoinQuantity",
                                              "totalCoinQuantitynew",
                                              "totalCoinQuantityDaily",
                                              "totalCoinQuantityWeekly",
                                              "totalCoinQuantityMonthly",
                                              "DailyDateLeaderBoard",
                                              "WeeklyDateLeaderBoard",
                                              "MonthlyDateLeaderBoard",
                                              "DiamondQuantity",
                                              "GoldQuantity",
                                              "CarInTheRaceIndexes",
                                              "UndraggableCarsInParkingLotIndex",
                                              "CarsInTheParkingLot",
                                              "CarLatestCosts",
                                              "carBeingBaughtQuantity",
                                              "LatestCoinEstimation",
                                              "userName",
                                              "BonusBoxInQueue",
                                              "RandomBoxInQueue",
                                              "ExchangeRate",
                                              "isFirstTime",
                                              "carCount",
                                              "QuestsStatus",
                                              "DailyQuestStatus",
                                              "CurrentGloryQuest",
                                              "LastChargeChance",
                                              "LeaderboardMyRank",
                                              "LeaderboardMyRankMyRank",
                                              "EventLeaderboardRankMyRank",
                                              "LeaderboardWeeklyRank",
                                              "LeaderboardMonthlyRank",
                                              "MiniGameFreeLevelEntry",
                                              "MiniGameRewards",
                                              "MainBanner",
                                              "SignInChecker",
                                              "LastPlayerVisit",
                                              "Token",
                                              "LastShowFreeUpgrade",
                                              "LastShowRewardTime",
                                              "RewardItemState",
                                              "EventId",
                                              "EventExpiredTime",
                                              "LocalNotificationText",
                                              "LocalNotificationColor",
                                              "LocalNotificationImageUrl",
                                              "OfflineEarningBtnMessage",
                                              "OfferDiamondPrice",
                                              "OfferSku",
                                              "prize",
                                              "Email",
                                              "GoogleTokenId",
                                              "GameCenterEmail",
                                              "GameCenterTokenId",
                                              "SubscriptionRecipt",
                                              "CarSaleTime",
                                              "CarSaleShowedLevel",
                                              "LastLocalUpdateTime",
                                              "LastServerUpdateTime",
                                              "limitedOfferSku",
                                              "specialOfferSku",
                                              "oneTimeOfferSku",
                                              "carExhibitionsku1",
                                              "carExhibitionsku2",
                                              "carExhibitionsku3",
                                              "carExhibitionsku4",
                                              "carExhibitionsku5",
                                              "carExhibitionsku6",
                                              "Warp_30",
                                              "Warp_180",
                                              "Warp_360",
                                              "Warp_1Year",
                                              "SpeedTwo30",
                                              "SpeedTwo180",
                                              "SpeedTwo360",
                                              "SpeedTwoLifeTime",
                                              "ExtraEarning30",
                                              "ExtraEarning180",
                                              "ExtraEarning360",
                                              "ExtraEarningLifeTime",
                                              "ForceReward",
                                              "dailyRewardData",
                                              "IsUserSetFlag",
                                              "LastCheckedDate",
                                              "LastDailyMergeDate",
                                              "LastPlayDate",
                                              "DuriRarLanguage"};

// Members pinned by value: the start and end of every block of the catalogue and the members
// other subsystems rely on.
const std::map<int, std::string> kPinnedValues = {
    {0, "NotificationPermission"},
    {7, "RewardedAdWatchedOverthree"},
    {8, "PlayerRankCheckOld"},
    {13, "uuidnakama"},
    {14, "currentLevelIndex"},
    {28, "DuriRarEvent"},
    {29, "DiamondQuantity"},
    {37, "userName"},
    {38, "ExchangeDeclinePercentage"},
    {50, "LastFreePlaneForEvent"},
    {51, "LeaderBoardToturial"},
    {63, "SignMemberShip"},
    {64, "CurrentTutorialState"},
    {73, "FlagId"},
    {74, "luckySpinTutorialState"},
    {84, "IsUsingNewEncryption"},
    {85, "PlayerHadSuccessfulpurchase"},
    {86, "LeaderboardMyRank"},
    {88, "EventLeaderboardRankMyRank"},
    {98, "FirstCrossEventReward"},
    {99, "MiniGameLastItemLevelCondition"},
    {111, "MiniGameRewards"},
    {112, "MainBanner"},
    {115, "Token"},
    {123, "RestoredData"},
    {124, "RemainingTime"},
    {131, "TokenExpTime"},
    {132, "MembershipPageStatus"},
    {143, "OfflineEarningBtnMessage"},
    {144, "OfferDiamondCount"},
    {154, "SubscriptionRecipt"},
    {155, "CarSaleTime"},
    {167, "oneTimeOfferSku"},
    {168, "BannerMain"},
    {178, "IsBigSaleByGem"},
    {179, "carExhibitionsku1"},
    {196, "ExtraEarningLifeTime"},
    {197, "HasPurchasedUnlimitedSpeedBoost"},
    {204, "ForceReward"},
    {205, "dailyRewardData"},
    {218, "SpeedBoosterSaveTime"},
    {219, "TotalMergesAllTime"},
    {227, "HighestLevelPlane"},
    {228, "CurrentStoryLevel"},
    {240, "MemberShipBuyStatus"},
};

// Walks the main catalogue from 0 upwards. A member has to have a name of its own, parse back from
// that name to the same key, and declare the type that the tables give it; totals and pinned
// numbers then catch what such a walk cannot see.
TEST(PrefsCatalogue, MembersNamesAndDeclaredTypes) {
    // Keyed by number, while the string table is keyed by name. A member found in neither is
    // expected to be "int".
    const std::map<int, std::string> realTypes = {{124, "float"}, {125, "float"},  {171, "float"},
                                                  {206, "float"}, {223, "double"}, {224, "double"}};
    std::map<std::string, int> counts;
    std::set<std::string> names;
    for (int i = 0; i < kPrefsKeysCount; ++i) {
        // The cast relies on the members being numbered without gaps. For a number outside the
        // catalogue ToString returns its digits, as the last test shows, and not a member name.
        const auto key = static_cast<ENUM_prefsKeys>(i);
        const std::string name = ToString(key);
        // insert reports false for a name seen before. That ends the test, because a name shared
        // by two members could not parse back to both.
        ASSERT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(TryParsePrefsKey(name), key) << name;
        // Dereferenced without a check, so a declared type is required of each member.
        const std::string type(GetTypeAttribute(key)->type);
        // The string table is asked first, then the float and double table. Member 8,
        // PlayerRankCheckOld, gives "string", 124 gives "float", and 14, currentLevelIndex, is in
        // neither and gives "int".
        const std::string expected = kStringMembers.count(name) ? "string"
                                     : realTypes.count(i)       ? realTypes.at(i)
                                                                : "int";
        EXPECT_EQ(type, expected) << name;
        ++counts[type];
    }
    // 141 + 94 + 4 + 2 = 241, the numbers 0 to 240. The string table has 94 names as well, so a
    // name in it that no member bears would make the two disagree. Adding a member means changing
    // these totals too.
    EXPECT_EQ(counts,
              (std::map<std::string, int>{{"int", 141}, {"string", 94}, {"float", 4}, {"double", 2}}));
    // The walk above would not notice two "int" members changing places, since names and types
    // would still agree. The pinned numbers do: a member inserted before 37, for example, would
    // move userName to 38.
    for (const auto& [value, name] : kPinnedValues)
        EXPECT_EQ(ToString(static_cast<ENUM_prefsKeys>(value)), name);
    // From here the enumerators are used by name, which ties the identifiers in the code to their
    // numbers; the checks above only cast numbers to keys.
    EXPECT_EQ(ToString(ENUM_prefsKeys::lastRewardBoxTime), "lastRewardBoxTime");
    EXPECT_EQ(static_cast<int>(ENUM_prefsKeys::lastRewardBoxTime), 171);
    EXPECT_EQ(static_cast<int>(ENUM_prefsKeys::dailyRewardDataSetTime), 206);
    EXPECT_EQ(static_cast<int>(ENUM_prefsKeys::TotalTimePlayed), 223);
    EXPECT_FALSE(TryParsePrefsKey("coinquantity")) << "names are case-sensitive";
    EXPECT_FALSE(TryParsePrefsKey("coinQuantity_e")) << "event members are not main members";
}

// Checks the event catalogue row by row, then the links between the two catalogues in both
// directions. Event keys are numbered separately, so the same number means different members in
// the two enums.
TEST(PrefsCatalogue, EventMembersTypesAndTwins) {
    // A row's position in the table is the number of its event key; `twin` is the number of the
    // matching main key.
    struct Row {
        const char* name;
        const char* type;
        int twin;  // -1: event only
    };
    // The twin numbers follow no fixed offset and do not rise steadily: rows 9, 10 and 11 point to
    // 35, 116 and 36. The pairing therefore has to be kept member by member, and a new event
    // member needs its row at the position of its number.
    const Row rows[] = {
        {"currentLevelIndex_e", "int", 14},
        {"lastXpBar_e", "string", 16},
        {"coinQuantity_e", "string", 17},
        {"totalCoinQuantity_e", "string", 18},
        {"totalCoinQuantitynew_e", "string", 19},
        {"DiamondQuantity_e", "string", 29},
        {"GoldQuantity_e", "string", 30},
        {"UndraggableCarsInParkingLotIndex_e", "string", 32},
        {"CarsInTheParkingLot_e", "string", 33},
        {"carBeingBaughtQuantity_e", "string", 35},
        {"TimeInSecondWhenQuitting_e", "int", 116},
        {"LatestCoinEstimation_e", "string", 36},
        {"SpeedBoosterRemainingTime_e", "int", 117},
        {"EarningBoosterRemainingTime_e", "int", 118},
        {"AllCarsOffRate_e", "int", 39},
        {"AllCarsSpeedRate_e", "int", 40},
        {"EarningIncrease_e", "int", 41},
        {"OfflineEarningIncrease_e", "int", 42},
        {"carDiscountLastIndex_e", "int", 43},
        {"BonusBoxInQueue_e", "int", 47},
        {"RandomBoxInQueue_e", "int", 48},
        {"LastFreeCar_e", "int", 49},
        {"carCount_e", "string", 54},
        {"LastShowFreeUpgrade_e", "string", 120},
        {"FreeUpgradeEarnedTime_e", "int", 119},
        {"RewardItemState_e", "string", 122},
        {"LastShowRewardTime_e", "string", 121},
        {"EventLeaderboardRank", "string", -1},
        {"LastChargeChance_e", "string", 68},
        {"CurrentTutorialState_e", "int", 64},
        {"CurrentEventId", "int", -1},
        {"LastEventId", "int", -1},
        {"SpeedBoosterSaveTime_e", "int", 218},
    };
    // Fatal, because the loop reads rows[i] up to the enum's count of 33 and would run past the
    // end of a shorter table.
    ASSERT_EQ(std::size(rows), size_t(kEventPrefsKeysCount));
    for (int i = 0; i < kEventPrefsKeysCount; ++i) {
        const auto key = static_cast<ENUM_eventPrefsKeys>(i);
        const Row& row = rows[i];
        EXPECT_EQ(ToString(key), row.name);
        EXPECT_EQ(TryParseEventPrefsKey(row.name), key);
        EXPECT_EQ(GetTypeAttribute(key)->type, row.type) << row.name;
        // -1 is no key number, so the row ends here, before the cast below. The three event-only
        // members also lack the "_e" suffix, so the name rule at the end of the loop does not
        // apply to them.
        if (row.twin < 0) {
            EXPECT_FALSE(MainTwin(key)) << row.name;
            continue;
        }
        const auto main = static_cast<ENUM_prefsKeys>(row.twin);
        // The link must hold both ways. For row 0, event key 0 leads to main key 14 and 14 leads
        // back to 0, and the names differ only by the suffix: currentLevelIndex and
        // currentLevelIndex_e.
        EXPECT_EQ(MainTwin(key), main) << row.name;
        EXPECT_EQ(EventTwin(main), key) << row.name;
        EXPECT_EQ(ToString(key), ToString(main) + "_e");
    }
    // Twins may differ in declared type.
    EXPECT_EQ(GetTypeAttribute(ENUM_prefsKeys::BonusBoxInQueue)->type, "string");
    // Take the type from the key that is really used: going from main member 47 to its event twin
    // changes "string" to "int".
    EXPECT_EQ(GetTypeAttribute(ENUM_eventPrefsKeys::BonusBoxInQueue_e)->type, "int");
    // The event catalogue has an EventLeaderboardRank, but a similar name makes no pair; a twin
    // has the full main name plus "_e".
    EXPECT_FALSE(EventTwin(ENUM_prefsKeys::EventLeaderboardRankMyRank));
    EXPECT_FALSE(EventTwin(ENUM_prefsKeys::Token));
}

// Under the central race a key keeps its own name. Under thunder or space it becomes its event
// twin if it has one, and otherwise falls back to the main name, as Token does.
TEST(PrefsCatalogue, RaceKeyFollowsTheRaceInForce) {
    // Clears a race that an earlier test may have left in the static; the second reset below does
    // the same for the tests that follow.
    engine::Statics::ResetAll();
    struct Case {
        ENUM_raceType race;
        ENUM_prefsKeys key;
        const char* expected;
    };
    const Case cases[] = {
        {ENUM_raceType::central, ENUM_prefsKeys::coinQuantity, "coinQuantity"},
        {ENUM_raceType::thunder, ENUM_prefsKeys::coinQuantity, "coinQuantity_e"},
        {ENUM_raceType::space, ENUM_prefsKeys::SpeedBoosterSaveTime, "SpeedBoosterSaveTime_e"},
        {ENUM_raceType::thunder, ENUM_prefsKeys::Token, "Token"},
        {ENUM_raceType::thunder, ENUM_prefsKeys::EventLeaderboardRankMyRank, "EventLeaderboardRankMyRank"},
        {ENUM_raceType::central, ENUM_prefsKeys::currentLevelIndex, "currentLevelIndex"},
    };
    for (const Case& c : cases) {
        // RaceKey takes no race argument and reads this static at the time of the call, so the
        // same key can give "coinQuantity" in one row and "coinQuantity_e" in the next.
        GameManager::enumRaceType = c.race;
        EXPECT_EQ(RaceKey(c.key), c.expected) << static_cast<int>(c.race);
    }
    engine::Statics::ResetAll();
    // Shows that the reset really brings the race back to central, which the rest of the program
    // starts with.
    EXPECT_EQ(GameManager::enumRaceType, ENUM_raceType::central);
}

// Covers the members whose key text is built from a format, numbers 228 to 237, and what becomes
// of surplus or missing formats and arguments.
TEST(PrefsCatalogue, KeyFormatsOfTheTenFormattedMembers) {
    // `format` is the pattern before filling and `args` holds its arguments as text, one for each
    // placeholder.
    struct Case {
        ENUM_prefsKeys key;
        int value;
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // The pattern cannot be derived from the member name: Retry starts with a small letter,
    // DemoSeen becomes demo_Seen, and MiniGameLevelReward becomes idleminigame_reward. Changing
    // one yields different keys, so values saved under the old text would no longer be found.
    const Case cases[] = {
        {ENUM_prefsKeys::CurrentStoryLevel, 228, "CurrentStoryLevel_{0}", {"3"}, "CurrentStoryLevel_3"},
        {ENUM_prefsKeys::Retry, 229, "retry_{0}_{1}", {"2", "7"}, "retry_2_7"},
        {ENUM_prefsKeys::Failed, 230, "failed_{0}_{1}", {"0", "12"}, "failed_0_12"},
        {ENUM_prefsKeys::Completed, 231, "completed_{0}_{1}", {"1", "1"}, "completed_1_1"},
        {ENUM_prefsKeys::RetryChoice, 232, "retry_choice_{0}_{1}", {"4", "0"}, "retry_choice_4_0"},
        {ENUM_prefsKeys::SelectedAnswer, 233, "selected_answer_{0}_{1}", {"5", "9"}, "selected_answer_5_9"},
        {ENUM_prefsKeys::DemoSeen, 234, "demo_Seen_{0}", {"3"}, "demo_Seen_3"},
        {ENUM_prefsKeys::TotalRewards, 235, "total_rewards_{0}", {"10"}, "total_rewards_10"},
        {ENUM_prefsKeys::CharacterRewards, 236, "char_rewards_{0}_{1}", {"2", "3"}, "char_rewards_2_3"},
        {ENUM_prefsKeys::MiniGameLevelReward,
         237,
         "idleminigame_reward_{0}_{1}",
         {"1", "40"},
         "idleminigame_reward_1_40"},
    };
    // Adds 1 for each member that has a format, over the whole catalogue. The total equals the
    // rows of the table, so an eleventh formatted member fails here even if nobody adds a row for
    // it.
    int formatted = 0;
    for (int i = 0; i < kPrefsKeysCount; ++i)
        formatted += PrefsKeyExtensions::GetAttr(static_cast<ENUM_prefsKeys>(i)).has_value();
    EXPECT_EQ(formatted, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.key), c.value);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(PrefsKeyExtensions::GetAttr(c.key)) << c.format;
        EXPECT_EQ(PrefsKeyExtensions::GetAttr(c.key)->Format(), c.format);
        // The placeholders shape the key, not the value: what is kept under a formatted key is
        // still declared "int".
        EXPECT_EQ(GetTypeAttribute(c.key)->type, "int");
        EXPECT_EQ(PrefsKeyExtensions::ToKeyString(c.key, c.args), c.expected);
    }
    // Numbers can be passed directly and give the same text as the strings "2" and "7" in the
    // table.
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::Retry, 2, 7), "retry_2_7");
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::DemoSeen, 3), "demo_Seen_3");
    // The pattern has only {0}, which takes the 3; the 99 finds no placeholder.
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::DemoSeen, 3, 99), "demo_Seen_3")
        << "extra ignored";
    // A negative argument keeps its sign, and no range is checked.
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::Failed, -1, 0), "failed_-1_0");
    // Members without a format keep their name whatever the arguments.
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::Token, 1, 2), "Token");
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::HasSeenToturial), "HasSeenToturial");
    EXPECT_FALSE(PrefsKeyExtensions::GetAttr(ENUM_prefsKeys::HasSeenToturial));
}

// Lookups outside the catalogue return a fallback and let the caller go on. ToString gives the
// number as text, while the functions that return an optional give an empty one.
TEST(PrefsCatalogue, ValuesOutsideTheCatalogueAreLoggedNotFatal) {
    // Opened before the lookups, as the messages checked further down are written while they run.
    engine::LogCapture log;
    // 241 is the first number after the last main member, 240.
    EXPECT_EQ(ToString(static_cast<ENUM_prefsKeys>(241)), "241");
    EXPECT_EQ(ToString(static_cast<ENUM_eventPrefsKeys>(-1)), "-1");
    EXPECT_FALSE(GetTypeAttribute(static_cast<ENUM_prefsKeys>(999)));
    EXPECT_FALSE(PrefsKeyExtensions::GetAttr(static_cast<ENUM_prefsKeys>(999)));
    // 33 is the first number after the last event member, 32, though the same number is an
    // ordinary member of the main catalogue.
    EXPECT_FALSE(MainTwin(static_cast<ENUM_eventPrefsKeys>(33)));
    EXPECT_FALSE(TryParsePrefsKey("NotAKey"));
    EXPECT_TRUE(log.Contains("Preference key 241 is outside the catalogue"));
    EXPECT_TRUE(log.Contains("Preference key -1 is outside the event catalogue"));
    // A format whose arguments are missing names the problem and keeps the placeholder.
    EXPECT_EQ(PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys::Retry, 2), "retry_2_{1}");
    EXPECT_TRUE(log.Contains("Retry needs more arguments"));
}

}  // namespace
