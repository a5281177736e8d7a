/*
 * Holds the one preferences store of the process and decides when its changes are committed and
 * whether a commit waits for the disk. Reads and writes go straight to the store, which is opened
 * on first use. Save commits at once unless a PrefsBatch is open; then it only sets saveAsked, and
 * the batch that brings batchDepth back to zero makes the commit. The start-up batch is an
 * ordinary batch kept in a static, so it nests with the others.
 */
#include "engine/storage/Preferences.h"

#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

std::unique_ptr<PrefsDatabase> store;
int batchDepth = 0;
bool saveAsked = false;
int unsyncedDepth = 0;
bool startingUp = false;
std::optional<PrefsBatch> startUpBatch;
StaticReset reset([] {
    startingUp = false;
    store.reset();
    batchDepth = 0;
    saveAsked = false;
    unsyncedDepth = 0;
    // Closed with nothing asked for: it commits nothing.
    startUpBatch.reset();
});

}  // namespace

void Preferences::Open(const std::filesystem::path& folder) {
    // The old store closes its connection before the new one opens, as both may use the same file.
    store.reset();
    saveAsked = false;
    store = std::make_unique<PrefsDatabase>(folder);
}

void Preferences::Close() {
    store.reset();
    // Forgetting the request keeps a batch still open from opening the store again just to save
    // it.
    saveAsked = false;
}

PrefsDatabase& Preferences::Store() {
    if (!store) Open(Application::persistentDataPath());
    return *store;
}

bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Store().Find(key);
    return value ? *value : std::string(fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    Store().Delete(key);
}

void Preferences::DeleteAll() {
    Store().DeleteAll();
}

bool Preferences::Save() {
    if (batchDepth > 0) {
        saveAsked = true;
        // True here means that the request was noted; the batch's Commit returns the real outcome.
        return true;
    }
    return Store().Save(CommitsSynced());
}

bool Preferences::InBatch() {
    return batchDepth > 0;
}

void Preferences::BeginStartUp() {
    startingUp = true;
}

void Preferences::EndStartUp() {
    startingUp = false;
    EndStartUpBatch();
}

bool Preferences::StartingUp() {
    return startingUp;
}

void Preferences::BeginStartUpBatch() {
    if (!startUpBatch) startUpBatch.emplace();
}

bool Preferences::EndStartUpBatch() {
    if (!startUpBatch) return true;
    const bool saved = startUpBatch->Commit();
    startUpBatch.reset();
    return saved;
}

bool Preferences::CommitsSynced() {
    // The store is looked at, and so opened if need be, only while starting up with no unsynced
    // scope alive.
    return unsyncedDepth == 0 && !(startingUp && Store().createdThisRun());
}

PrefsBatch::PrefsBatch() {
    ++batchDepth;
}

PrefsBatch::~PrefsBatch() {
    Commit();
}

// With two nested batches the depth is 2: the inner end lowers it to 1 and commits nothing, the
// outer end reaches 0 and saves if either asked.
bool PrefsBatch::Commit() {
    if (!open_) return result_;
    open_ = false;
    // A statics reset while the batch was open has already closed it.
    if (batchDepth > 0) --batchDepth;
    if (batchDepth > 0 || !saveAsked) return result_;
    // Cleared before the save, so a failed one is not repeated until someone asks again; the store
    // keeps its changes.
    saveAsked = false;
    result_ = Preferences::Store().Save(Preferences::CommitsSynced());
    return result_;
}

PrefsUnsyncedCommits::PrefsUnsyncedCommits() {
    ++unsyncedDepth;
}

PrefsUnsyncedCommits::~PrefsUnsyncedCommits() {
    // A statics reset may have zeroed the count while this scope was alive; it must not go below
    // zero.
    if (unsyncedDepth > 0) --unsyncedDepth;
}

}  // namespace engine
