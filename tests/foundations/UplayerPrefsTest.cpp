/*
 * Exercises the enciphered preferences over a real folder on disk. Each test works inside a
 * GameRun, and ending one run and starting another on the same folder shows which changes reached
 * the file and which were lost. Values go in and out through UplayerPrefs or PrefsKeyExtensions,
 * while engine::Preferences is used directly to look at, or plant, the raw entries beneath. The
 * last group fills the store in the former format first, so that the next creation of the
 * component has something to migrate.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FormerPrefsFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "foundations/Base64.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsCipherSettings.h"
#include "foundations/PrefsKeyExtensions.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/XXTEA.h"
#include "foundations/ZPlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

// Shared by the runs, so what one run enciphers the next can read. StoredKey and WriteFormer use
// the same strings, which is why their planted entries land where the component looks for them.
const PrefsCipherStrings kStrings{"FormerPwdTest", "SaltSaltSalt", "CurrentPasswordForTests12345ab"};

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// One run of the game on a data folder that outlives it: fresh class-level state, the store
// opened on the folder, the preferences component created first. Ending a run drops unsaved
// changes, as quitting without a save would.
struct GameRun {
    test::TestWorld world;
    UplayerPrefs* prefs = nullptr;

    explicit GameRun(const std::filesystem::path& dir) {
        // The store and the cipher strings must be ready before the component is created, because
        // creating it already reads the store: the migration tests find migrated values without
        // running a frame in between.
        engine::Preferences::Open(dir);
        PrefsCipherSettings::SetStartup(kStrings);
        prefs = world.Object("Prefs")->AddComponent<UplayerPrefs>();
    }
};

// Rebuilds the name an enciphered entry has in the raw store: XXTEA with the new password, then
// Base64. This works as a lookup because the same key and password give the same text each time.
std::string StoredKey(std::string_view key) {
    // The span only points into the given text, so that text must outlive the Encrypt call; both
    // arguments here do.
    const auto bytes = [](std::string_view s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    return Base64::Encode(XXTEA::Encrypt(bytes(key), bytes(kStrings.passwordNew)));
}

class UplayerPrefsTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Optional, so a test can end a run while the fixture and its folder stay. It is declared
    // after dir and so destroyed before it, which means the last run ends while the folder still
    // exists.
    std::optional<GameRun> run;
    void SetUp() override { run.emplace(dir.path()); }
    // Pointers taken from the old run, such as run->prefs, are invalid afterwards. A test that
    // wants its unsaved changes on the other side has to call ZPlayerPrefs::Save first.
    void Restart() {
        run.reset();
        run.emplace(dir.path());
    }
};

// Writes one value per catalogue member with the setter of its declared type, then reads them all
// back in a new run. A member with a type other than the four would be written by no branch and
// then fail the check for its enciphered entry, so a new type shows up here.
TEST_F(UplayerPrefsTest, EveryCatalogueKeyRoundTripsByItsTypeThroughTheFile) {
    struct Member {
        std::string name;
        std::string type;
        int index;
    };
    std::vector<Member> members;
    for (int i = 0; i < kPrefsKeysCount; ++i) {
        const auto key = static_cast<ENUM_prefsKeys>(i);
        members.push_back({ToString(key), std::string(GetTypeAttribute(key)->type), i});
    }
    for (int i = 0; i < kEventPrefsKeysCount; ++i) {
        const auto key = static_cast<ENUM_eventPrefsKeys>(i);
        // The offset keeps event members' values apart from those of the first catalogue while
        // that has fewer than 1000 members. Two members sharing one name would overwrite each
        // other and fail the read-back.
        members.push_back({ToString(key), std::string(GetTypeAttribute(key)->type), 1000 + i});
    }
    // Gives negative and positive values, such as -19 for index 13 and 18 for index 14. None
    // equals the default of -1, so a missing entry cannot pass for a stored one.
    const auto intOf = [](int i) { return i * 37 - 500; };
    // 0.1 has no exact binary form and EXPECT_EQ compares exactly, so the stored form must carry
    // enough digits to give back the very same float.
    const auto floatOf = [](int i) { return float(i) + 0.1f; };
    const auto doubleOf = [](int i) { return 1234.5678 * i; };
    // The escaped bytes are one non-ASCII character in UTF-8, which shows that text passes through
    // the cipher and the file byte for byte.
    const auto textOf = [](const Member& m) { return m.name + " \xe2\x9c\x88 " + std::to_string(m.index); };
    for (const Member& m : members) {
        if (m.type == "int") UplayerPrefs::SetInt(m.name, intOf(m.index));
        if (m.type == "float") UplayerPrefs::SetFloat(m.name, floatOf(m.index));
        if (m.type == "string") UplayerPrefs::SetString(m.name, textOf(m));
        if (m.type == "double") UplayerPrefs::SetDouble(m.name, doubleOf(m.index));
    }
    // The double setter does not save, so doubles set after the last int, float or string would be
    // lost in the restart without this call.
    ZPlayerPrefs::Save();
    Restart();
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        if (m.type == "int") {
            EXPECT_EQ(UplayerPrefs::GetInt(m.name, -1), intOf(m.index));
        } else if (m.type == "float") {
            EXPECT_EQ(UplayerPrefs::GetFloat(m.name, -1), floatOf(m.index));
        } else if (m.type == "string") {
            EXPECT_EQ(UplayerPrefs::GetString(m.name, "-1"), textOf(m));
        }
        // Besides the value, this checks where the entry lies: a double under its readable name in
        // the raw store, the other types only under the enciphered name.
        if (m.type == "double") {
            EXPECT_EQ(UplayerPrefs::GetDouble(m.name, -1), doubleOf(m.index));
            EXPECT_FALSE(UplayerPrefs::HasKey(m.name)) << "doubles live under the plain key";
            EXPECT_TRUE(engine::Preferences::HasKey(m.name));
        } else {
            EXPECT_FALSE(engine::Preferences::HasKey(m.name)) << "enciphered entries hide their key";
            EXPECT_TRUE(engine::Preferences::HasKey(StoredKey(m.name)));
        }
    }
}

// There is no explicit Save here, so whatever survives the restart was written by a setter. Order
// matters: TotalTimePlayed is set before the int and goes out with its save, which writes the
// whole store, while TodayPlayTime follows the last saving setter.
TEST_F(UplayerPrefsTest, IntFloatStringSaveAtOnceDoublesWaitForTheNextSave) {
    UplayerPrefs::SetDouble("TotalTimePlayed", 10.25);
    UplayerPrefs::SetInt("coinsText", -42);
    UplayerPrefs::SetFloat("RemainingTime", 1.7e9f);
    UplayerPrefs::SetString("userName", "Pilot");
    UplayerPrefs::SetDouble("TodayPlayTime", 3.5);
    Restart();
    EXPECT_EQ(UplayerPrefs::GetInt("coinsText", -1), -42);
    // An int is kept as its decimal text, so the string getter can read it too.
    EXPECT_EQ(UplayerPrefs::GetString("coinsText", "-1"), "-42");
    EXPECT_EQ(UplayerPrefs::GetFloat("RemainingTime", -1), 1.7e9f);
    EXPECT_EQ(UplayerPrefs::GetString("userName", "-1"), "Pilot");
    EXPECT_EQ(UplayerPrefs::GetDouble("TotalTimePlayed", -1), 10.25) << "saved by the int setter after it";
    EXPECT_EQ(UplayerPrefs::GetDouble("TodayPlayTime", -1), -1) << "set after the last save";

    UplayerPrefs::DeleteByKey("userName");
    EXPECT_FALSE(UplayerPrefs::HasKey("userName"));
    EXPECT_EQ(UplayerPrefs::GetString("userName", "-1"), "-1");
    Restart();
    EXPECT_EQ(UplayerPrefs::GetString("userName", "-1"), "Pilot") << "a removal waits for the next save";
}

// The default of -1 tells two cases apart: a missing key returns it, while an existing entry that
// is not a number returns 0.
TEST_F(UplayerPrefsTest, AbsentKeysGiveTheDefaultUnparsableTextGivesZero) {
    EXPECT_EQ(UplayerPrefs::GetInt("absent", -1), -1);
    EXPECT_EQ(UplayerPrefs::GetFloat("absent", -1.5f), -1.5f);
    EXPECT_EQ(UplayerPrefs::GetString("absent", "-1"), "-1");
    EXPECT_EQ(UplayerPrefs::GetDouble("absent", 2.5), 2.5);

    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    };
    // The int reader takes a whole number with an optional sign and outer spaces. "12.5" and
    // "1E+09" therefore give 0 as int though they read well as float, and "99999999999" gives 0
    // because it exceeds 2147483647, rather than wrapping. Hexadecimal is read by neither.
    const Case cases[] = {
        {"abc", 0, 0},
        {"", 0, 0},
        {"12.5", 0, 12.5f},
        {"-1", -1, -1},
        {" 42 ", 42, 42},
        {"+7", 7, 7},
        {"99999999999", 0, 99999999999.f},
        {"1E+09", 0, 1e9f},
        {"0x10", 0, 0},
    };
    for (const Case& c : cases) {
        UplayerPrefs::SetString("text", c.text);
        EXPECT_EQ(UplayerPrefs::GetInt("text", -1), c.asInt) << c.text;
        EXPECT_EQ(UplayerPrefs::GetFloat("text", -1), c.asFloat) << c.text;
    }
    // An empty text is still an entry: the key exists and the getter returns "" instead of the
    // default.
    UplayerPrefs::SetString("empty", "");
    EXPECT_TRUE(UplayerPrefs::HasKey("empty"));
    EXPECT_EQ(UplayerPrefs::GetString("empty", "-1"), "");

    // Doubles differ from the other numbers: text that cannot be parsed gives the caller's
    // default, here 7, and not 0. The value is planted under the plain key, where doubles are read
    // from.
    engine::Preferences::SetString("TodayPlayTime", "not a number");
    EXPECT_EQ(UplayerPrefs::GetDouble("TodayPlayTime", 7.0), 7.0);
}

TEST_F(UplayerPrefsTest, GarbageStoredValueIsWarnedAndTheRestIsUntouched) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::DiamondQuantity), "250");
    // The two planted values fail at different steps: this one is not Base64, the next one is but
    // is refused by XXTEA. In both cases the getter falls back to the raw stored text, which as an
    // int then reads as 0.
    engine::Preferences::SetString(StoredKey(Key(ENUM_prefsKeys::currentLevelIndex)), "%%garbage%%");
    engine::Preferences::SetString(StoredKey(Key(ENUM_prefsKeys::userName)), "QUFBQUFBQUE=");
    ZPlayerPrefs::Save();
    engine::LogCapture log;
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::currentLevelIndex), -1), 0);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), "-1"), "QUFBQUFBQUE=");
    EXPECT_TRUE(log.Contains("Decrypt Exception: Base64"));
    EXPECT_TRUE(log.Contains("Decrypt Exception: XXTEA"));
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::DiamondQuantity), "-1"), "250");
    // This setter saves the whole store, so the raw check after the restart shows that an
    // undecipherable entry is written back as it was, neither dropped nor replaced.
    UplayerPrefs::SetInt("somethingElse", 1);
    Restart();
    EXPECT_EQ(engine::Preferences::GetString(StoredKey(Key(ENUM_prefsKeys::currentLevelIndex))),
              "%%garbage%%");
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::DiamondQuantity), "-1"), "250");
}

TEST_F(UplayerPrefsTest, DamagedFileStartsEmptyAndKeepsTheOldFileAside) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::coinQuantity), "1000");
    // The run ends before the file is overwritten, and the log capture starts before the next run,
    // because the damage is reported while the store is being opened.
    run.reset();
    std::ofstream(dir.path() / "prefs.sqlite3", std::ios::binary | std::ios::trunc) << "garbage";
    engine::LogCapture log;
    run.emplace(dir.path());
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::coinQuantity), "-1"), "-1");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::coinQuantity), "5");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3.unreadable.1"));
    Restart();
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::coinQuantity), "-1"), "5");
}

TEST_F(UplayerPrefsTest, DeleteAllErasesEveryEntryPlainOnesToo) {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::Brantel), 3);
    UplayerPrefs::SetDouble(Key(ENUM_prefsKeys::TotalTimePlayed), 8);
    // Planted straight in the raw store under a readable key, to show that DeleteAll clears the
    // whole store and not just entries written through UplayerPrefs.
    engine::Preferences::SetString("tutorial_step", "4");
    ZPlayerPrefs::Save();
    UplayerPrefs::DeleteAll();
    EXPECT_FALSE(UplayerPrefs::HasKey(Key(ENUM_prefsKeys::Brantel)));
    EXPECT_EQ(UplayerPrefs::GetDouble(Key(ENUM_prefsKeys::TotalTimePlayed), -1), -1);
    EXPECT_FALSE(engine::Preferences::HasKey("tutorial_step"));
    EXPECT_EQ(engine::Preferences::Store().size(), 0u);
    // Without this save the restart would bring back the entries saved before DeleteAll. The
    // marker was erased as well, so the next start migrates again, finds no former entries and
    // leaves one entry.
    ZPlayerPrefs::Save();
    Restart();
    EXPECT_EQ(engine::Preferences::Store().size(), 1u)
        << "an erased store starts over: only the migration marker";
}

TEST_F(UplayerPrefsTest, FormattedKeysAndBareNamesAreDistinctEntries) {
    // The value comes first and the format arguments last, so this stores 5 under "retry_2_7".
    // Argument order is part of the key, and the getter takes its default where the setter takes
    // the value.
    PrefsKeyExtensions::SetInt(ENUM_prefsKeys::Retry, 5, 2, 7);
    EXPECT_EQ(UplayerPrefs::GetInt("retry_2_7", -1), 5);
    EXPECT_TRUE(PrefsKeyExtensions::HasKey(ENUM_prefsKeys::Retry, 2, 7));
    EXPECT_FALSE(PrefsKeyExtensions::HasKey(ENUM_prefsKeys::Retry, 7, 2));
    EXPECT_FALSE(UplayerPrefs::HasKey("Retry"));
    UplayerPrefs::SetInt("Retry", 9);
    EXPECT_EQ(PrefsKeyExtensions::GetInt(ENUM_prefsKeys::Retry, -1, 2, 7), 5);
    PrefsKeyExtensions::SetString(ENUM_prefsKeys::DuriRarLanguage, "de");
    EXPECT_EQ(UplayerPrefs::GetString("DuriRarLanguage", "-1"), "de");
    PrefsKeyExtensions::Delete(ENUM_prefsKeys::Retry, 2, 7);
    EXPECT_EQ(PrefsKeyExtensions::GetInt(ENUM_prefsKeys::Retry, -1, 2, 7), -1);
    EXPECT_EQ(UplayerPrefs::GetInt("Retry", -1), 9);
}

// Creates an object with its own UplayerPrefs during Update. The flag limits this to one object,
// although Update runs again in later frames.
struct SpawnsInUpdate : engine::Component {
    explicit SpawnsInUpdate(std::string name) : objectName(std::move(name)) {}
    void Update() override {
        if (spawned) return;
        spawned = true;
        engine::GameObject::Create(objectName)->AddComponent<UplayerPrefs>();
    }
    std::string objectName;
    bool spawned = false;
};

TEST_F(UplayerPrefsTest, FirstInstanceWinsAndALaterSceneInitialisesAgain) {
    UplayerPrefs* first = run->prefs;
    EXPECT_EQ(UplayerPrefs::ins, first);
    // Inside a frame, as a scene load creates it.
    run->world.Object("Spawner")->AddComponent<SpawnsInUpdate>("Copy");
    run->world.Frames(1);
    EXPECT_EQ(UplayerPrefs::ins, first);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);

    // Once the frame has run, the first component is gone and the pointer must not be used again;
    // ins is back to null, which lets the next instance take over.
    engine::GameObject::Destroy(&first->gameObject());
    run->world.Frames(1);
    EXPECT_EQ(UplayerPrefs::ins, nullptr);
    // A wrong password is put in on purpose: only a full new initialisation by the next instance
    // can bring back the one from kStrings.
    ZPlayerPrefs::strPassword_new = "changed in between, 16+ bytes";
    run->world.Object("Spawner")->AddComponent<SpawnsInUpdate>("Next");
    run->world.Frames(1);
    ASSERT_NE(engine::GameObject::Find("Next"), nullptr);
    EXPECT_EQ(UplayerPrefs::ins, engine::GameObject::Find("Next")->GetComponent<UplayerPrefs>());
    EXPECT_EQ(ZPlayerPrefs::strPassword_new, kStrings.passwordNew);
}

// --- The former format ----------------------------------------------------------------------

class FormerFormatMigration : public UplayerPrefsTest {
  protected:
    // Does not call the base SetUp, which would start a run before the former entries exist. The
    // inner world has no UplayerPrefs, so nothing is migrated until the run at the end.
    void SetUp() override {
        // A store as the former build left it, then the current build's first start.
        {
            test::TestWorld world;
            engine::Preferences::Open(dir.path());
            for (const auto& [key, value] : former) WriteFormer(key, value);
            engine::Preferences::SetString("tutorial_step", "12");
            ASSERT_TRUE(engine::Preferences::Save());
        }
        run.emplace(dir.path());
    }

    // Enciphers both key and value with the old password and salt. It needs an open store and does
    // not save, so callers do that themselves.
    static void WriteFormer(std::string_view key, std::string_view value) {
        engine::Preferences::SetString(test::FormerEncrypt(key, kStrings.passwordOld, kStrings.salt),
                                       test::FormerEncrypt(value, kStrings.passwordOld, kStrings.salt));
    }

    // Chosen to cover the migration's branches: string, int and float members, an int that does
    // not parse, a double, a formatted member, event members and a key outside the catalogue.
    const std::vector<std::pair<std::string, std::string>> former = {
        {"currentLevelIndex", "12"},  {"coinQuantity", "123456789"}, {"RemainingTime", "1.5"},
        {"LastFreeCar", "oops"},      {"TotalTimePlayed", "99.5"},   {"Retry", "4"},
        {"coinQuantity_e", "77"},     {"BonusBoxInQueue_e", "3"},    {"CurrentEventId", "9"},
        {"BonusBoxInQueue", "[1,2]"}, {"ownerid", "someone"},        {"MemberShipBuyStatus", "1"},
    };
};

TEST_F(FormerFormatMigration, RewritesCatalogueValuesByTypeAndSetsTheMarker) {
    EXPECT_EQ(UplayerPrefs::GetInt("currentLevelIndex", -1), 12);
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "-1"), "123456789");
    EXPECT_EQ(UplayerPrefs::GetFloat("RemainingTime", -1), 1.5f);
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar", -1), 0) << "unparsable int migrates as 0";
    EXPECT_EQ(UplayerPrefs::GetInt("Retry", -1), 4) << "formatted members migrate under their bare name";
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity_e", "-1"), "77");
    EXPECT_EQ(UplayerPrefs::GetInt("BonusBoxInQueue_e", -1), 3);
    EXPECT_EQ(UplayerPrefs::GetInt("CurrentEventId", -1), 9);
    EXPECT_EQ(UplayerPrefs::GetString("BonusBoxInQueue", "-1"), "[1,2]");
    EXPECT_EQ(UplayerPrefs::GetInt("MemberShipBuyStatus", -1), 1) << "the last member is included";
    EXPECT_FALSE(UplayerPrefs::HasKey("TotalTimePlayed")) << "doubles are not migrated";
    EXPECT_EQ(UplayerPrefs::GetDouble("TotalTimePlayed", -1), -1);
    EXPECT_FALSE(UplayerPrefs::HasKey("ownerid")) << "keys outside the catalogue are not migrated";
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::IsUsingNewEncryption), -1), 1);
    EXPECT_TRUE(ZPlayerPrefs::HasKey_old("coinQuantity")) << "former entries stay";
    EXPECT_EQ(ZPlayerPrefs::GetString_old("coinQuantity"), "123456789");
    EXPECT_EQ(engine::Preferences::GetString("tutorial_step"), "12");
    // This holds only because the test has used nothing but getters so far; an int, float or
    // string setter would have saved the store.
    EXPECT_TRUE(engine::Preferences::Store().HasUnsavedChanges()) << "the migration itself does not save";
}

TEST_F(FormerFormatMigration, RunsOnceTheMarkerIsSaved) {
    UplayerPrefs::SetString("coinQuantity", "500");  // saves the whole store, marker included
    run.reset();
    {
        // This world has no UplayerPrefs, so former entries can be planted without being migrated.
        // If the next run migrated again, coinQuantity would read "999" and DiamondQuantity would
        // exist.
        test::TestWorld world;
        engine::Preferences::Open(dir.path());
        WriteFormer("coinQuantity", "999");
        WriteFormer("DiamondQuantity", "40");
        engine::Preferences::Save();
    }
    run.emplace(dir.path());
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "-1"), "500");
    EXPECT_FALSE(UplayerPrefs::HasKey("DiamondQuantity"));
    EXPECT_EQ(UplayerPrefs::GetInt("currentLevelIndex", -1), 12);
}

TEST_F(FormerFormatMigration, AnUnsavedMigrationRunsAgainAtTheNextStart) {
    // SetUp's run migrated in memory only, so the restart drops the new entries together with the
    // marker. The next start can repeat the work because the former entries were left in place.
    Restart();
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "-1"), "123456789");
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::IsUsingNewEncryption), -1), 1);
}

}  // namespace
