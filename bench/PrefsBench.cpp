/*
 * Measures what it costs to write a value for every preference key in three ways: through the
 * game's facade, through the enciphered store with a single save, and with plain SQLite. The first
 * two walk the same catalogue of key names and types; the third enciphers names from it in advance
 * and upserts them itself. Each benchmark creates its BenchFolder first, because that opens the
 * store and initializes the cipher the rest depends on. The round number feeds the values, so
 * consecutive rounds write different ones.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsCipherSettings.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/ZPlayerPrefs.h"

namespace {

struct Member {
    std::string name;
    // A view, not a copy: the attribute's text has to outlive the catalogue, which lasts until the
    // process ends.
    std::string_view type;
};

const std::vector<Member>& Catalogue() {
    // Built on the first call and shared by later ones.
    static const std::vector<Member> members = [] {
        std::vector<Member> all;
        for (int i = 0; i < kPrefsKeysCount; ++i) {
            // The cast needs enumerators numbered from 0 to the count minus one without gaps, and
            // the lookup below needs a type attribute on each of them.
            const auto key = static_cast<ENUM_prefsKeys>(i);
            all.push_back({ToString(key), GetTypeAttribute(key)->type});
        }
        for (int i = 0; i < kEventPrefsKeysCount; ++i) {
            const auto key = static_cast<ENUM_eventPrefsKeys>(i);
            all.push_back({ToString(key), GetTypeAttribute(key)->type});
        }
        return all;
    }();
    return members;
}

// A data folder of its own for one benchmark, removed afterwards.
class BenchFolder {
  public:
    explicit BenchFolder(const char* name)
        : path_(std::filesystem::temp_directory_path() /
                ("hangar-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
        // Leftovers are removed before the store is opened, so each benchmark starts from an empty
        // one.
        std::filesystem::remove_all(path_);
        engine::Statics::ResetAll();
        engine::Preferences::Open(path_);
        const PrefsCipherStrings strings = PrefsCipherSettings::Startup();
        // Also needed by the raw benchmark, which calls Encrypt with strPassword_new itself.
        ZPlayerPrefs::Initialize(strings.passwordOld, strings.salt, strings.passwordNew);
    }
    ~BenchFolder() {
        engine::Statics::ResetAll();
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Picks the setter by the type's exact text; another type would write nothing. Round 7 stores 7,
// 7.5, "value 7" or 8.75.
void SetThroughFacade(const Member& m, int64_t round) {
    // Limits the number to five digits, so values stay about the same size in long runs: round
    // 100000 wraps to 0.
    const int value = int(round % 100000);
    if (m.type == "int") UplayerPrefs::SetInt(m.name, value);
    if (m.type == "float") UplayerPrefs::SetFloat(m.name, float(value) + 0.5f);
    if (m.type == "string") UplayerPrefs::SetString(m.name, "value " + std::to_string(value));
    if (m.type == "double") UplayerPrefs::SetDouble(m.name, value * 1.25);
}

void SetThroughCipher(const Member& m, int64_t round) {
    const int value = int(round % 100000);
    if (m.type == "int") ZPlayerPrefs::SetInt(m.name, value);
    if (m.type == "float") ZPlayerPrefs::SetFloat(m.name, float(value) + 0.5f);
    if (m.type == "string") ZPlayerPrefs::SetString(m.name, "value " + std::to_string(value));
    // Doubles take the facade here too, so the two store benchmarks differ only in how ints,
    // floats and strings are written.
    if (m.type == "double") UplayerPrefs::SetDouble(m.name, value * 1.25);
}

// The game's way: every int, float and string setter saves the store at once.
void BM_Store_SetEveryKey_SavePerSetter(benchmark::State& state) {
    BenchFolder folder("facade");
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const Member& m : Catalogue()) SetThroughFacade(m, round);
        // Commits the doubles as well, whose setter is not among those that save at once.
        ZPlayerPrefs::Save();
    }
    state.counters["keys"] = double(Catalogue().size());
}

// Through the enciphered store with one save at the end: one transaction for all keys.
void BM_Store_SetEveryKey_OneSave(benchmark::State& state) {
    BenchFolder folder("store");
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const Member& m : Catalogue()) SetThroughCipher(m, round);
        ZPlayerPrefs::Save();
    }
    state.counters["keys"] = double(Catalogue().size());
}

// The floor: the same enciphered entries upserted with plain SQLite in one transaction.
void BM_RawSqlite_UpsertEveryKey_OneTransaction(benchmark::State& state) {
    BenchFolder folder("raw");
    std::vector<std::string> keys;
    // Names are enciphered before timing starts, so the loop pays nothing for them. Names of
    // doubles stay plain.
    for (const Member& m : Catalogue())
        keys.push_back(m.type == "double" ? m.name
                                          : ZPlayerPrefs::Encrypt(m.name, ZPlayerPrefs::strPassword_new));
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() / "raw.sqlite3").c_str(), &db);
    // In WAL mode, FULL makes SQLite sync the log at every commit, so the measured time includes
    // making the data durable.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    // The primary key is what allows the upsert's ON CONFLICT(key) clause.
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        // Enciphered once per round and shared by all keys, which keeps cipher work a small part
        // of this figure.
        const std::string value =
            ZPlayerPrefs::Encrypt("value " + std::to_string(round % 100000), ZPlayerPrefs::strPassword_new);
        // Takes the write lock at once and groups the upserts; without an open transaction each
        // step would commit on its own.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key and value
            // must stay unchanged through the step. The value dies with the round, but both
            // parameters are bound again before the next step.
            sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, value.data(), int(value.size()), SQLITE_STATIC);
            sqlite3_step(upsert);
            // A statement that has been stepped must be reset before it can take new bindings.
            sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Finalized before closing, because sqlite3_close refuses with SQLITE_BUSY while a statement
    // remains. Both happen before the folder's destructor deletes the database file.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["keys"] = double(keys.size());
}

BENCHMARK(BM_Store_SetEveryKey_SavePerSetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_SetEveryKey_OneSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite_UpsertEveryKey_OneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
