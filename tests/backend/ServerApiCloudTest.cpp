/*
 * Runs the API client against a cloud held in memory and checks when preferences are uploaded,
 * what the document then holds and how booster fields are read back. The fixture opens every gate:
 * the account is signed in, its id is long enough and its copies are marked as compared. A test
 * then shuts one gate, slows the cloud or makes a write fail, lets world time pass, and reads the
 * cloud's write list, the document and the loading page's flag. Time moves only through the world,
 * so a slow write has to be waited for with an advance longer than its latency.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "session/GameManager.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The API client over a fresh in-memory cloud and a signed-in platform account.
class CloudUploadTest : public ::testing::Test {
  protected:
    std::optional<test::TestWorld> world;
    std::shared_ptr<platform::CloudDocuments> cloud;
    std::shared_ptr<platform::LocalAchievements> account;
    ServerApi* api = nullptr;
    GooglePlayServiceManager* play = nullptr;
    HudEvenetHandler* hub = nullptr;

    // Also called by hand for each row of the gate table, so it must replace whatever an earlier
    // call built. The cloud and the account are installed before any component is added, so that
    // the components start with the new ones in place.
    void SetUp() override {
        world.reset();
        world.emplace("2026-03-01T10:00:00Z");
        cloud = std::make_shared<platform::CloudDocuments>();
        account = std::make_shared<platform::LocalAchievements>();
        platform::CloudDocuments::Install(cloud);
        platform::Achievements::Install(account);
        account->SignIn();
        cloud->SetLocalPlayerId("player-12345");
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
        world->Object("Dev")->AddComponent<DevelopmentManager>();
        api = world->Object("ServerApi")->AddComponent<ServerApi>();
        play = world->Object("Play")->AddComponent<GooglePlayServiceManager>();
        hub = world->Object("Hub")->AddComponent<HudEvenetHandler>();
        world->Frames(1);
        // Cleared after the first frame, so that a true value seen later comes from the call under
        // test and not from the start.
        hub->checkerForLoadingStarted = false;
        // This run has set the account's cloud copy beside the device's.
        api->CopiesCompared("player-12345");
    }
    // The world goes first, so that its components are destroyed while the cloud and the account
    // are still installed. The gate table calls this itself and the framework calls it once more
    // at the end; resetting an empty optional does nothing.
    void TearDown() override {
        world.reset();
        platform::CloudDocuments::Install(nullptr);
        platform::Achievements::Install(nullptr);
    }
    // Holds no value when the document does not exist, so callers assert on the result before they
    // look inside. The id is the one SetUp gives the player.
    std::optional<platform::CloudDocuments::Fields> Document() {
        return cloud->Peek("users", "player-12345");
    }
};

// The upload entry points under test. Middle and DeviceInfo are coroutines that have to be started
// on the client; the others are plain calls, and the two Important forms are overloads told apart
// by their arguments.
enum class Writer { This, Middle, ImportantCallback, Important, DeviceInfo };
// NotCompared: the copies compared in this run were another account's.
enum class Gate { Open, Restoring, NotSignedIn, ShortId, NotReady, SignInPending, NotCompared };
// What a row may observe. kStop leaves no trace: no write, no loading flag, no sign-out. kClose
// sets the loading flag, and kSignOut sets that flag and also records one sign-out.
enum Outcome { kWrite, kStop, kClose, kSignOut };

struct GateCase {
    Writer writer;
    Gate gate;
    Outcome outcome;
    // The callback form's answer; nullopt: never called.
    std::optional<bool> answer = std::nullopt;
};

TEST_F(CloudUploadTest, EachWriterStopsClosesOrSignsOutAtItsGates) {
    // The rows run through the writers in enum order and, within a writer, through the seven gates
    // in enum order, so a failing row number can be decoded: row 23 is 3 * 7 + 2, the Important
    // writer at NotSignedIn. An open gate writes, a pending sign-in closes and a foreign
    // comparison stops for all five writers; the other gates differ. The callback hears false only
    // where the upload stops quietly, and nothing where the loading page is closed.
    const GateCase cases[] = {
        {Writer::This, Gate::Open, kWrite},
        {Writer::This, Gate::Restoring, kStop},
        {Writer::This, Gate::NotSignedIn, kStop},
        {Writer::This, Gate::ShortId, kStop},
        {Writer::This, Gate::NotReady, kStop},
        {Writer::This, Gate::SignInPending, kClose},
        {Writer::This, Gate::NotCompared, kStop},
        {Writer::Middle, Gate::Open, kWrite},
        {Writer::Middle, Gate::Restoring, kStop},
        {Writer::Middle, Gate::NotSignedIn, kSignOut},
        {Writer::Middle, Gate::ShortId, kSignOut},
        {Writer::Middle, Gate::NotReady, kClose},
        {Writer::Middle, Gate::SignInPending, kClose},
        {Writer::Middle, Gate::NotCompared, kStop},
        {Writer::ImportantCallback, Gate::Open, kWrite, true},
        {Writer::ImportantCallback, Gate::Restoring, kStop, false},
        {Writer::ImportantCallback, Gate::NotSignedIn, kClose},
        {Writer::ImportantCallback, Gate::ShortId, kClose},
        {Writer::ImportantCallback, Gate::NotReady, kClose},
        {Writer::ImportantCallback, Gate::SignInPending, kClose},
        {Writer::ImportantCallback, Gate::NotCompared, kStop, false},
        {Writer::Important, Gate::Open, kWrite},
        // The booster upload is the one writer a restore does not hold back.
        {Writer::Important, Gate::Restoring, kWrite},
        {Writer::Important, Gate::NotSignedIn, kClose},
        {Writer::Important, Gate::ShortId, kClose},
        {Writer::Important, Gate::NotReady, kClose},
        {Writer::Important, Gate::SignInPending, kClose},
        {Writer::Important, Gate::NotCompared, kStop},
        {Writer::DeviceInfo, Gate::Open, kWrite},
        {Writer::DeviceInfo, Gate::Restoring, kStop},
        {Writer::DeviceInfo, Gate::NotSignedIn, kSignOut},
        {Writer::DeviceInfo, Gate::ShortId, kSignOut},
        {Writer::DeviceInfo, Gate::NotReady, kStop},
        {Writer::DeviceInfo, Gate::SignInPending, kClose},
        {Writer::DeviceInfo, Gate::NotCompared, kStop},
    };
    int row = 0;
    for (const GateCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        SetUp();
        // Stored as text, which is how the snapshot must carry it: the document is later compared
        // with "40", not with the number.
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::DiamondQuantity), "40");
        api->isRestoring = c.gate == Gate::Restoring;
        if (c.gate == Gate::NotSignedIn) account->SignOut();
        // The id now also differs from the one SetUp marked as compared. Middle is still expected
        // to sign out here instead of stopping as it does for NotCompared, so the length check has
        // to win.
        if (c.gate == Gate::ShortId) cloud->SetLocalPlayerId("ab12");
        if (c.gate == Gate::NotReady) cloud->available = false;
        if (c.gate == Gate::SignInPending) UplayerPrefs::SetString(Key(ENUM_prefsKeys::SignInChecker), "2");
        // Replaces the id that SetUp marked as compared; the signed-in player stays player-12345.
        if (c.gate == Gate::NotCompared) api->CopiesCompared("other-67890");
        // Optional, so that an answer of false and a callback that was never called stay different
        // results.
        std::optional<bool> answer;
        switch (c.writer) {
            case Writer::This:
                api->UpdateThis({{"uuid", "device-1"}});
                break;
            case Writer::Middle:
                api->StartCoroutine(api->UpdateGameInfoMiddle());
                break;
            case Writer::ImportantCallback:
                api->UpdateGameInfoImportant([&answer](bool ok) { answer = ok; }, false);
                break;
            case Writer::Important:
                api->UpdateGameInfoImportant();
                break;
            case Writer::DeviceInfo:
                api->StartCoroutine(api->UpadteUserDeviceInfoAsync());
                break;
        }
        // Gives the coroutine writers time to run and the write time to land, as no latency is set
        // here.
        world->Frames(2);
        EXPECT_EQ(cloud->writes.size(), c.outcome == kWrite ? 1u : 0u);
        // The sign-out after a failed sign-in closes the loading page too.
        EXPECT_EQ(hub->checkerForLoadingStarted, c.outcome == kClose || c.outcome == kSignOut);
        EXPECT_EQ(play->signOutsForLoadFailed.size(), c.outcome == kSignOut ? 1u : 0u);
        if (c.writer == Writer::ImportantCallback) {
            EXPECT_EQ(answer, c.answer);
        }
        // The writers send different content, so the field that proves the write depends on the
        // writer: UpdateThis sends the fields it was given, the device upload sends its flag as
        // the text "False", and the remaining three send the snapshot of the preferences.
        if (c.outcome == kWrite) {
            const auto doc = Document();
            ASSERT_TRUE(doc);
            if (c.writer == Writer::This)
                EXPECT_EQ((*doc)["uuid"], "device-1");
            else if (c.writer == Writer::DeviceInfo)
                EXPECT_EQ((*doc)["support_gyroscope"], "False");
            else
                EXPECT_EQ((*doc)["DiamondQuantity"], "40");
        }
        // Ends the row completely, so that cloud writes, sign-outs and preferences do not reach
        // the next one.
        TearDown();
    }
}

TEST_F(CloudUploadTest, SnapshotStopsBeforeTheTokenAndKeepsSessionSecretsOut) {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::NotificationPermission), 1);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastFreeCar), 12);
    // The session values are really stored here; without that, their absence from the document
    // would prove nothing.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaAuthToken), "session-secret");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaRefreshToken), "refresh-secret");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), "api-token");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::LastLocalUpdateTime), "5");
    api->UpdateGameInfoImportant();
    world->Frames(2);
    const auto doc = Document();
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["NotificationPermission"], 1);
    EXPECT_EQ((*doc)["LastFreeCar"], 12);
    for (const char* absent :
         {"NakamaAuthToken", "NakamaRefreshToken", "Token", "LastLocalUpdateTime", "userName"})
        EXPECT_FALSE(doc->contains(absent)) << absent;
    // Booster and purchase fields are always there, -1 when never stored.
    EXPECT_EQ((*doc)["HasPurchasedUnlimitedSpeedBoost"], -1);
    EXPECT_EQ((*doc)[ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e)], -1);
    // The story quiz group: 1 + 3 + 2 + 60 + 4 + 1 fields.
    EXPECT_EQ((*doc)["HasSeenToturial"], false);
    EXPECT_EQ((*doc)["completed_3_14"], -1);
    EXPECT_EQ((*doc)["CurrentStoryLevel_0"], -1);
    EXPECT_EQ((*doc)["char_rewards_1_2"], 0);
    // Catalogue members in the document all lie before the token, quiz and booster keys aside.
    int quiz = 0;
    for (const auto& [name, value] : doc->items()) {
        // Quiz and event booster names are built from other sources and do not parse as catalogue
        // keys, so a failed parse is what counts them.
        const auto member = TryParsePrefsKey(name);
        if (!member) {
            ++quiz;
            continue;
        }
        // These are catalogue keys that the quiz and booster groups add wherever they stand in the
        // enum, so the position check leaves them out. HasSeenToturial is therefore not counted
        // either: the quiz group has 71 fields, of which 70 are counted.
        if (name == "HasSeenToturial" || name.starts_with("HasPurchasedUnlimited")) continue;
        // The enum's order decides what may be uploaded. A key moved from after Token to before it
        // would pass this check, so a secret has to stay behind Token.
        EXPECT_LT(static_cast<int>(*member), static_cast<int>(ENUM_prefsKeys::Token)) << name;
    }
    // 70 formatted quiz fields and the three event booster fields.
    EXPECT_EQ(quiz, 70 + 3);
}

TEST_F(CloudUploadTest, MergeKeepsOlderFieldsAndTheSyncStampWaitsForSuccess) {
    auto* manager = world->Object("GameManager")->AddComponent<GameManager>();
    (void)manager;
    world->Frames(1);
    // Long enough to look at the time between sending a write and its being taken. The advances of
    // 6 seconds outlast it.
    cloud->latencySeconds = 5;
    // The earlier document shares one field with the upload and has one the upload lacks, so the
    // result shows both halves of a merge: LastFreeCar goes from 3 to 7 and Older survives.
    cloud->Merge("users", "player-12345", {{"LastFreeCar", 3}, {"Older", "kept"}}, nullptr);
    world->Advance(6);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastFreeCar), 7);
    // Removed so that its presence later can only come from the upload that follows.
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LastServerUpdateTime));
    bool answered = false, ok = false;
    api->UpdateGameInfoImportant([&](bool result) { answered = true, ok = result; }, false);
    world->Frames(2);
    // Sent but not yet taken: no synced stamp yet.
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::LastServerUpdateTime)));
    EXPECT_FALSE(api->saveDone);
    world->Advance(6);
    EXPECT_TRUE(answered && ok);
    EXPECT_TRUE(api->saveDone);
    EXPECT_TRUE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::LastServerUpdateTime)));
    const auto doc = Document();
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["LastFreeCar"], 7);
    EXPECT_EQ((*doc)["Older"], "kept");

    // A failed write answers false and leaves the stamp unset.
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LastServerUpdateTime));
    cloud->failNext = true;
    // Only answered is reset. The variable ok still holds true from the first upload, so finding
    // it false below shows that the callback delivered the failure.
    answered = false;
    api->UpdateGameInfoImportant([&](bool result) { answered = true, ok = result; }, false);
    world->Advance(6);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::LastServerUpdateTime)));
}

TEST_F(CloudUploadTest, AWriteSlowerThanTheBoundClosesTheLoadingPageAndNeverAnswers) {
    // The write would land after 25 seconds. At 21 the client must already have given up and
    // closed the loading page; at 31 the late result has arrived and must still not reach the
    // callback or set saveDone.
    cloud->latencySeconds = 25;
    bool answered = false;
    api->UpdateGameInfoImportant([&](bool) { answered = true; }, false);
    world->Advance(21);
    EXPECT_TRUE(hub->checkerForLoadingStarted);
    world->Advance(10);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(api->saveDone);
}

// The booster read-back at the main scene's start takes the cloud's booster fields, except where
// the device holds a lifetime purchase or more booster time than the cloud.
TEST_F(CloudUploadTest, TheBoosterReadBackNeverLowersWhatTheDeviceHolds) {
    const std::string lifetime = Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings);
    const std::string speedLifetime = Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost);
    const std::string speedTime = ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e);
    const std::string speedSaved = ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e);
    const std::string earningTime = ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e);
    // The cloud is behind the device on the earnings purchase and on speed time, 100 against 600,
    // and ahead on the speed purchase and on earning time, which the device has never stored. One
    // read-back thus meets both directions.
    cloud->Merge(
        "users", "player-12345",
        {{lifetime, -1}, {speedLifetime, 1}, {speedTime, 100}, {speedSaved, 5000}, {earningTime, 30}},
        nullptr);
    UplayerPrefs::SetInt(lifetime, 1);
    UplayerPrefs::SetInt(speedTime, 600);
    // The remaining time and its save time belong together. Keeping 600 but taking the cloud's
    // 5000 would pair the time with a moment it was not saved at.
    UplayerPrefs::SetInt(speedSaved, 7000);
    api->StartCoroutine(api->GetPlayerInfoAndroid());
    world->Frames(2);
    EXPECT_EQ(UplayerPrefs::GetInt(lifetime, 0), 1) << "a purchase the cloud lacks stays";
    EXPECT_EQ(UplayerPrefs::GetInt(speedLifetime, 0), 1) << "a purchase from the cloud comes";
    EXPECT_EQ(UplayerPrefs::GetInt(speedTime, 0), 600) << "more time on the device stays";
    EXPECT_EQ(UplayerPrefs::GetInt(speedSaved, 0), 7000) << "with the save time it was saved with";
    EXPECT_EQ(UplayerPrefs::GetInt(earningTime, 0), 30) << "time the device lacks comes from the cloud";
}

// A segment is refused when it is empty, holds a slash or a control character, or names the parent
// folder. Merge applies the same rule and answers false at once, without any world time passing.
TEST(CloudDocumentPaths, UnsafeSegmentsAreRefused) {
    for (const char* bad : {"", "a/b", "..", "x\ny"})
        EXPECT_FALSE(platform::CloudDocuments::ValidPath(bad)) << bad;
    EXPECT_TRUE(platform::CloudDocuments::ValidPath("g12345"));
    platform::CloudDocuments cloud;
    // Starts as true, so that only a callback that really ran can make it false.
    bool ok = true;
    cloud.Merge("users", "../other", {{"a", 1}}, [&](bool result) { ok = result; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(cloud.DocumentCount("users"), 0);
}

}  // namespace
