#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "PlayedBoard.h"
#include "engine/storage/Preferences.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "services/AdsCounter.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/SpeedBoosterManager.h"

namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

// Changes the session's state the way a minute of play does, so the next save has new values
// to write: currencies and their totals, level and experience, boosters, the board, its racers and
// its box queue, the catalogue's counts, and the clock that stamps the quit time and the
// local-change time. Left alike: the tutorial state and the local-change flag, which stay put
// in a minute of late play.
void PlayAMinute(bench::PlayedBoard& played, int round) {
    CoinManager::quantity += 1e18;
    for (double* total : {&CoinManager::totalCoinEarnednew, &CoinManager::totalCoinEarnedDaily,
                          &CoinManager::totalCoinEarnedWeekly, &CoinManager::totalCoinEarnedMonthly})
        *total += 1e15;
    GoldManager::quantity += 1;
    DiamondManager::quantity += 1;
    LevelManager::ins->currentXp += 1;
    SpeedBoosterManager::ins->remainingTime = 600 + round % 600;
    EarningBoosterManager::ins->remainingTime = 300 + round % 300;
    ParkingLotManager& lot = *ParkingLotManager::ins;
    const int slot = 9 + round % 3;
    lot.usedParkingLot.Set(slot, *lot.usedParkingLot.TryGet(slot) == 40 ? 39 : 40);
    if (!lot.undraggableCarsByLotIndex.Remove(8)) lot.undraggableCarsByLotIndex.Set(8, true);
    lot._areParkingCarsSaved = false;
    CarRepository::lastFreeCar = CarRepository::lastFreeCar == 40 ? 41 : 40;
    CarRepository::cars[39].beingBoughtQuantity += 1;
    CarCounter::ins->counterCentralCar[39] += 1;
    CarCounter::ins->SetCountBrantel();
    LevelManager::ins->currentLevel.index = 30 + round % 2;
    DiamondManager::lastGetDiamondTime += 60;
    RacePathManager::ins->incomePerSec += 1;
    AdsCounter::ins->watchedAds += 1;
    auto& box = BoxManager::ins->bonusBoxQueue.front();
    box.carIndex = box.carIndex == 38 ? 37 : 38;
    played.runtime().clock().Advance(60);
}

// The keys a save writes, with their values, taken from the store before it commits. A value
// set again unchanged is not written; with `everyKey` the store starts empty, so every key the
// save sets is.
Entries SaveOnce(bench::PlayedBoard& played, int round, bool everyKey = false) {
    PlayAMinute(played, round);
    engine::PrefsBatch hold;
    if (everyKey) engine::Preferences::DeleteAll();
    GameManager::ins->SaveToPrefab();
    Entries written;
    const engine::PrefsDatabase& store = engine::Preferences::Store();
    for (const std::string& key : store.unsavedKeys())
        if (const std::string* value = store.Find(key)) written[key] = *value;
    return written;
}

// The keys and value sizes a save of the busy board writes a minute after the last one: the
// keys whose values changed, as in each round of the timed save below.
const Entries& BusySaveEntries() {
    static const Entries entries = [] {
        bench::PlayedBoard played(bench::Board::Busy);
        if (!played.ready()) return Entries{};
        SaveOnce(played, 1, true);
        return SaveOnce(played, 2);
    }();
    return entries;
}

// One whole-state save of the busy board with every value changed since the last save.
void BM_SaveToPrefab_BusyBoard(benchmark::State& state) {
    bench::PlayedBoard played(bench::Board::Busy);
    if (!played.ready()) {
        state.SkipWithError(played.problem());
        return;
    }
    const Entries all = SaveOnce(played, 1, true);
    const Entries written = SaveOnce(played, 2);
    const uint64_t commitsBefore = engine::Preferences::Store().commitCount();
    int round = 3;
    for (auto _ : state) {
        PlayAMinute(played, round++);
        GameManager::ins->SaveToPrefab();
    }
    state.counters["keys"] = double(all.size());
    state.counters["changedKeys"] = double(written.size());
    state.counters["commitsPerSave"] =
        double(engine::Preferences::Store().commitCount() - commitsBefore) / double(state.iterations());
}
BENCHMARK(BM_SaveToPrefab_BusyBoard)->Unit(benchmark::kMicrosecond);

// The floor for the save above: the keys each of its rounds writes, with new values of the same
// sizes, upserted with plain SQLite in one transaction into the same table with the same pragmas.
void BM_RawSqlite_UpsertBusySaveEntries(benchmark::State& state) {
    const Entries& entries = BusySaveEntries();
    if (entries.empty()) {
        state.SkipWithError("the busy board did not come up");
        return;
    }
    bench::BenchFolder folder("raw-save");
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() / "raw.sqlite3").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    std::vector<std::pair<std::string, std::string>> rows(entries.begin(), entries.end());
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto& [key, value] : rows) {
            // A new value of the same size every round.
            if (!value.empty()) value[0] = value[0] == 'A' ? 'B' : 'A';
            sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, value.data(), int(value.size()), SQLITE_STATIC);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["keys"] = double(rows.size());
}
BENCHMARK(BM_RawSqlite_UpsertBusySaveEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
