/*
 * Runs the sign-in and restore chain of the splash controller against an in-memory cloud store and
 * checks which copy of a player's progress survives. Each test fills the device's preferences,
 * puts a document under the player's id, plays AutoLogin to its end and then looks at the stored
 * values. The outcome also decides whether uploads may go on, which the server component reports
 * through CopiesComparedFor(). Between them the tests cover the rule that picks a copy, failed
 * sign-ins and reads, documents that cannot be parsed, and the check on each field before it is
 * written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "session/SplashManager.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::json;

// The device store and the cloud document use the same key names, so these strings serve for both.
std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The splash controller's restore chain over an in-memory cloud; the controller sits on an
// inactive object so that its loading sequence does not start.
class SplashRestoreTest : public ::testing::Test {
  protected:
    std::optional<test::TestWorld> world;
    std::shared_ptr<platform::CloudDocuments> cloud;
    ServerApi* api = nullptr;
    SplashManager* splash = nullptr;
    // Documents are put under this id and the cloud reports it as the local player, so both sides
    // must use the same one.
    const std::string id = "player-12345";

    void SetUp() override { Fresh(); }
    // Starts over with an empty store, an empty cloud and new components, so that tables of cases
    // do not see each other's data. The cloud is installed before the components that use it are
    // added.
    void Fresh() {
        world.reset();
        world.emplace("2026-03-01T10:00:00Z");
        cloud = std::make_shared<platform::CloudDocuments>();
        cloud->SetLocalPlayerId(id);
        platform::CloudDocuments::Install(cloud);
        platform::Achievements::Install(std::make_shared<platform::LocalAchievements>());
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
        world->Object("Dev")->AddComponent<DevelopmentManager>();
        api = world->Object("ServerApi")->AddComponent<ServerApi>();
        engine::GameObject* holder = world->Object("Splash");
        // Must come before AddComponent: a controller added to an active object could wake and
        // start loading at once.
        holder->SetActive(false);
        splash = holder->AddComponent<SplashManager>();
        world->Frames(1);
    }
    // The installed services outlive the world, so they are taken out after it, once no component
    // is left to use them.
    void TearDown() override {
        world.reset();
        platform::CloudDocuments::Install(nullptr);
        platform::Achievements::Install(nullptr);
    }
    // Diamonds and coins are stored as text, which is what lets a test put a value there that is
    // not a number.
    void Device(int level, const std::string& diamonds, const std::string& coins) {
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastFreeCar), level);
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::DiamondQuantity), diamonds);
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::totalCoinQuantitynew), coins);
    }
    // Lives as long as the fixture: the chain writes it when it ends.
    bool result = false;
    // The routine runs on the server component because the controller's own object is inactive. If
    // the chain is still running after 30 frames the test fails and the result stays false.
    bool Run() {
        result = false;
        engine::RoutineHandle chain = api->StartCoroutine(splash->AutoLogin(result));
        for (int frame = 0; frame < 30 && api->IsRunning(chain); ++frame) world->Frames(1);
        EXPECT_FALSE(api->IsRunning(chain));
        return result;
    }
};

struct RuleCase {
    const char* name;
    int deviceLevel;
    const char* deviceDiamonds;
    const char* deviceCoins;
    Json cloud;
    bool cloudWins;
};

// A higher level wins and a lower one loses, whatever the balances. At equal level, more diamonds
// or more coins is enough: 50 diamonds against 60 still win with 200 coins against 100. A full tie
// keeps the device, but when neither side has a level the cloud copy is taken. The values 49.5 and
// 199 show that plain numbers are compared as well as text.
TEST_F(SplashRestoreTest, TheCloudCopyWinsOnlyWhenAhead) {
    const RuleCase cases[] = {
        {"higher level",
         11,
         "900",
         "900000",
         {{"LastFreeCar", 12}, {"DiamondQuantity", "1"}, {"totalCoinQuantitynew", "1"}},
         true},
        {"lower level",
         12,
         "1",
         "1",
         {{"LastFreeCar", 11}, {"DiamondQuantity", "900"}, {"totalCoinQuantitynew", "900"}},
         false},
        {"equal level, more diamonds",
         12,
         "40",
         "100",
         {{"LastFreeCar", 12}, {"DiamondQuantity", "50"}, {"totalCoinQuantitynew", "1"}},
         true},
        {"equal level, fewer diamonds, more coins",
         12,
         "60",
         "100",
         {{"LastFreeCar", 12}, {"DiamondQuantity", "50"}, {"totalCoinQuantitynew", "200"}},
         true},
        {"all equal",
         12,
         "50",
         "200",
         {{"LastFreeCar", 12}, {"DiamondQuantity", "50"}, {"totalCoinQuantitynew", "200"}},
         false},
        {"equal level, less of both",
         12,
         "50",
         "200",
         {{"LastFreeCar", 12}, {"DiamondQuantity", 49.5}, {"totalCoinQuantitynew", 199}},
         false},
        {"no device level, no cloud level", -1, "0", "0", {{"DiamondQuantity", "0"}}, true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Device(c.deviceLevel, c.deviceDiamonds, c.deviceCoins);
        Json doc = c.cloud;
        // Serves as a marker: the device has no name of its own, so finding this one stored means
        // that the copy was written.
        doc["userName"] = "FromCloud";
        cloud->Merge("users", id, doc, nullptr);
        // True says that the chain ended well, not that the cloud won; autoLoginResult tells the
        // two apart.
        EXPECT_TRUE(Run());
        EXPECT_EQ(splash->autoLoginResult, c.cloudWins ? "restored" : "keptDevice")
            << splash->MainData.dump() << splash->lastPlane;
        EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), "-"),
                  c.cloudWins ? "FromCloud" : "-");
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), -1), 2);
        EXPECT_TRUE(api->CopiesComparedFor(id)) << "either copy kept, the uploads may go on";
    }
}

// Level 12 against 11 would favour the cloud, yet the unreadable diamond value must end the chain
// before any field is written.
TEST_F(SplashRestoreTest, ANonNumericDeviceValueFailsAndWritesNothing) {
    Device(11, "lots", "100");
    cloud->Merge("users", id, {{"LastFreeCar", 12}, {"userName", "FromCloud"}}, nullptr);
    // Stored beforehand to show that a failed chain removes it: the last check reads -1, the
    // default for a missing key.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::SignInChecker), "2");
    EXPECT_FALSE(Run());
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::userName)));
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1), 11);
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::PlayServiceSignIn)));
    EXPECT_FALSE(api->CopiesComparedFor(id));
    // The cloud saves are not left blocked.
    EXPECT_FALSE(api->isRestoring);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1), -1);
}

TEST_F(SplashRestoreTest, EveryFailedSignInLeavesTheDeviceDataAndSavesWorking) {
    for (const char* outcome : {"Canceled", "NoAuthCode", "NoUser"}) {
        SCOPED_TRACE(outcome);
        Fresh();
        Device(3, "5", "10");
        // Level 30 against 3 would win clearly if the copy were read, so an unchanged 3 shows that
        // the chain stopped earlier.
        cloud->Merge("users", id, {{"LastFreeCar", 30}, {"userName", "FromCloud"}}, nullptr);
        cloud->signInOutcome = outcome;
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::SignInChecker), "2");
        EXPECT_FALSE(Run());
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1), 3);
        EXPECT_FALSE(api->isRestoring);
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::SignInChecker), -1), -1);
        EXPECT_FALSE(api->CopiesComparedFor(id)) << "the account's copy was never looked at";
    }
    // No cloud document, or a read that fails: the device's copy stays and the chain still ends
    // well, but only an answered read lets the uploads go on.
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "read fails" : "no document");
        Fresh();
        Device(3, "5", "10");
        // Makes the next cloud operation fail. In the other pass the read is answered but finds
        // nothing, since Fresh() left the cloud empty.
        cloud->failNext = readFails;
        EXPECT_TRUE(Run());
        // The chain returns true both times, so this text is what separates an answer of "nothing
        // there" from no answer.
        EXPECT_EQ(splash->autoLoginResult, readFails ? "notRead" : "noCloudCopy");
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1), 3);
        EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::PlayServiceSignIn)));
        EXPECT_FALSE(api->isRestoring);
        EXPECT_EQ(api->CopiesComparedFor(id), !readFails);
    }
}

TEST_F(SplashRestoreTest, ARestoreWritesFieldsByTypeAndNeverDowngradesPurchases) {
    Device(1, "0", "0");
    const std::string speedTime = ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e);
    // The copy below offers -1 for this purchase and for the booster time. Neither may replace the
    // device's 1 and 300, while the speed boost purchase, absent on the device, is taken over as
    // 1.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
    UplayerPrefs::SetInt(speedTime, 300);
    cloud->Merge("users", id,
                 {{"LastFreeCar", 12},
                  {"HasPurchasedUnlimitedEarnings", -1},
                  {"HasPurchasedUnlimitedSpeedBoost", 1},
                  {speedTime, -1},
                  {"HasSeenToturial", true},
                  {"SignInChecker", 1},
                  {"completed_0_3", 1},
                  {"device_model", "Phone"}},
                 nullptr);
    EXPECT_TRUE(Run());
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1), 12);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), -1), 1);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), -1), 1);
    EXPECT_EQ(UplayerPrefs::GetInt(speedTime, -1), 300);
    // The document holds a JSON true, which is stored as the integer 1.
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasSeenToturial), -1), 1);
    EXPECT_EQ(UplayerPrefs::GetInt("completed_0_3", -1), 1);
    // Sign-in state and the device information belong to the device that wrote them.
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::SignInChecker)));
    EXPECT_FALSE(UplayerPrefs::HasKey("device_model"));
}

// A copy the database holds but that cannot be read is "not read", never "no copy": nothing is
// taken from it, nothing is uploaded over it, and it stays byte for byte as it was.
TEST_F(SplashRestoreTest, ACopyThatCannotBeReadIsKeptAsItIsAndNothingGoesOverIt) {
    struct Case {
        const char* name;
        // A std::string because some bodies are assembled at run time from very long runs of
        // characters.
        std::string body;
    };
    const Case cases[] = {
        {"nested deep",
         R"({"LastFreeCar":30,"xp":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"not UTF-8", "{\"LastFreeCar\":30,\"userName\":\"Pilot\xff\"}"},
        {"not JSON", "{\"LastFreeCar\":30,"},
        {"an array", R"([{"LastFreeCar":30}])"},
        {"a text", R"("LastFreeCar")"},
        {"too large", R"({"LastFreeCar":30,"xp":")" +
                          std::string(platform::CloudDocuments::kMaxDocumentBytes, '1') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Signs in first, so that the lack of uploads further down cannot be put down to a missing
        // sign-in.
        platform::Achievements::Current().SignIn();
        Device(3, "5", "10");
        // Stores raw text as it is; Merge() takes a parsed document and could not put broken text
        // there.
        cloud->PutBody("users", id, c.body);
        EXPECT_TRUE(Run());
        EXPECT_EQ(splash->autoLoginResult, "notRead");
        EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1), 3);
        EXPECT_FALSE(api->CopiesComparedFor(id));
        // Tries both upload paths. Neither may send a write while the account's copy counts as not
        // compared.
        api->UpdateGameInfoImportant();
        api->StartCoroutine(api->UpdateGameInfoMiddle());
        // Starts as true, so the check passes only if the callback really ran and reported a
        // failure.
        bool merged = true;
        cloud->Merge("users", id, {{"LastFreeCar", 3}}, [&](bool ok) { merged = ok; });
        world->Frames(2);
        EXPECT_FALSE(merged) << "a merge would replace what it cannot read";
        EXPECT_EQ(api->CloudWritesSent(), 0);
        // Compares the whole text, so a body rewritten with the same meaning would fail too.
        EXPECT_EQ(cloud->Body("users", id), c.body);
    }
}

// A restore takes only the fields an upload writes, each of its key's value type and within
// what the store's readers accept; ids, tokens and unknown names never come with a copy.
TEST_F(SplashRestoreTest, ARestoreTakesOnlyWhatAnUploadWritesEachChecked) {
    // Level 1 against the copy's 12 makes the cloud win, so the chain reaches the writing of
    // fields.
    Device(1, "0", "0");
    // These four have device values. Where the copy's value is refused, the old one must stay and
    // not be cleared.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::uuid), "this-device");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), "Pilot");
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::currentLevelIndex), 4);
    UplayerPrefs::SetFloat(Key(ENUM_prefsKeys::RemainingTime), 60);
    Json copy = {{"LastFreeCar", 12}, {"coinQuantity", "5000"}, {"Brantel", "7"}};
    // Many unknown names show that the restore goes by its own list of keys and not by what the
    // document holds.
    for (int i = 0; i < 2000; ++i) copy["unknown_" + std::to_string(i)] = i;
    struct Field {
        const char* name;
        Json cloud;
        // What the store holds afterwards, as text; "<absent>" when nothing.
        const char* stored;
    };
    // Identity and token fields are refused by name. The others are refused by value: control
    // characters in a name, numbers far out of range, a text of 70000 characters, a zero byte
    // inside a text, and an object where a plain value belongs. The last three rows are valid and
    // must come through, so a restore that refused everything would fail.
    const Field fields[] = {
        {"Token", "stolen-token", "<absent>"},
        {"uuid", "other-device", "this-device"},
        {"uuidnakama", "other-device", "<absent>"},
        {"NakamaAuthToken", "session", "<absent>"},
        {"NakamaRefreshToken", "session", "<absent>"},
        {"SignInChecker", "2", "<absent>"},
        {"LastLocalUpdateTime", "1", "<absent>"},
        {"userName", "Bad\r\nName\x1b[31m", "Pilot"},
        {"currentLevelIndex", 1e308, "4"},
        {"RemainingTime", 1e300, "60"},
        {"CarsInTheParkingLot", std::string(70000, '1'), "<absent>"},
        {"lastXpBar",
         std::string("12\0"
                     "3",
                     4),
         "<absent>"},
        {"xp", {{"nested", 1}}, "<absent>"},
        {"coinQuantity", "5000", "5000"},
        {"Brantel", "7", "7"},
        {"LastFreeCar", 12, "12"},
    };
    // Fields that are already in the copy are simply overwritten, so the table decides the final
    // document.
    for (const Field& f : fields) copy[f.name] = f.cloud;
    cloud->Merge("users", id, copy, nullptr);
    ASSERT_TRUE(Run());
    ASSERT_EQ(splash->autoLoginResult, "restored");
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // Integers and floats are read back as text too, so one comparison serves every type: the
        // kept 60 reads as "60".
        EXPECT_EQ(UplayerPrefs::HasKey(f.name) ? UplayerPrefs::GetString(f.name, "") : "<absent>", f.stored);
    }
    // The first and the last of the 2000 names stand for the whole run.
    EXPECT_FALSE(UplayerPrefs::HasKey("unknown_0"));
    EXPECT_FALSE(UplayerPrefs::HasKey("unknown_1999"));
}

}  // namespace
