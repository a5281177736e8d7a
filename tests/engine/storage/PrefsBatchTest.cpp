/*
 * Checks when saved preferences reach the file and whether those commits are synced. A save
 * outside a batch commits at once; inside a batch it is only noted, and the outermost batch makes
 * one commit for all of them, on Commit() or when it is destroyed. Commit counts show when writing
 * happened, and opening the store again shows what was really kept. The last tests cover the two
 * ways a sync is skipped: an explicit scope, and the start-up of a run that built its own file.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/storage/Preferences.h"
#include "support/TestWorld.h"

namespace {

using engine::Preferences;
using engine::PrefsBatch;

// The preferences are one global store, so each test opens it on a folder of its own and closes it
// before that folder's object is destroyed.
class PrefsBatchTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    void SetUp() override { Preferences::Open(dir.path()); }
    void TearDown() override { Preferences::Close(); }

    // Counts for the store now open. Read it before OnDisk(), which opens the store anew.
    static uint64_t Commits() { return Preferences::Store().commitCount(); }
    // What the file holds: the store dropped, as a crash would, and read again.
    std::string OnDisk(const std::string& key) {
        // Changes that were set but not committed are lost here. The fallback text tells a missing
        // key from one holding an empty string.
        Preferences::Open(dir.path());
        return Preferences::GetString(key, "<absent>");
    }
};

TEST_F(PrefsBatchTest, SavesOutsideABatchCommitAtOnce) {
    Preferences::SetString("a", "1");
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetString("b", "2");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(Commits(), 2u);
    EXPECT_EQ(OnDisk("b"), "2");
}

TEST_F(PrefsBatchTest, SavesInsideNestedBatchesAreOneCommitAtTheOutermostEnd) {
    {
        PrefsBatch outer;
        Preferences::SetString("a", "1");
        Preferences::Save();
        {
            PrefsBatch inner;
            Preferences::SetString("b", "2");
            Preferences::Save();
            // The inner commit reports success although nothing is written yet; the count is still
            // 0 further down.
            EXPECT_TRUE(inner.Commit());
        }
        Preferences::SetString("c", "3");
        Preferences::Save();
        EXPECT_EQ(Commits(), 0u) << "nothing is written before the batch ends";
        EXPECT_TRUE(Preferences::Store().HasUnsavedChanges());
        EXPECT_TRUE(outer.Commit());
        EXPECT_EQ(Commits(), 1u);
        EXPECT_TRUE(outer.Commit()) << "a second commit of the same batch does nothing";
    }
    // The outer batch was committed by hand, so its destructor must not add a second commit.
    EXPECT_EQ(Commits(), 1u);
    EXPECT_FALSE(Preferences::InBatch());
    EXPECT_EQ(OnDisk("a"), "1");
    EXPECT_EQ(OnDisk("c"), "3");
}

TEST_F(PrefsBatchTest, ABatchLeftByAnExceptionCommitsWhatWasWritten) {
    // Unwinding destroys the batch, and its destructor makes the commit that the save asked for.
    try {
        PrefsBatch batch;
        Preferences::SetString("before", "kept");
        Preferences::Save();
        throw std::runtime_error("a saver failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Commits(), 1u);
    EXPECT_EQ(OnDisk("before"), "kept");
}

TEST_F(PrefsBatchTest, ABatchWithoutASaveCommitsNothing) {
    {
        PrefsBatch batch;
        // No save is asked for inside the batch, so its end has nothing to commit and the value is
        // lost on the next open.
        Preferences::SetString("unsaved", "x");
    }
    EXPECT_EQ(Commits(), 0u);
    EXPECT_EQ(OnDisk("unsaved"), "<absent>");
}

TEST_F(PrefsBatchTest, CommitsInsideAnUnsyncedScopeAreKeptAndTheNextOneOutsideIsSynced) {
    {
        const engine::PrefsUnsyncedCommits unsynced;
        Preferences::SetString("a", "1");
        EXPECT_TRUE(Preferences::Save());
        EXPECT_FALSE(Preferences::Store().lastCommitSynced());
        // Declared after the unsynced scope and so destroyed before it, which keeps the whole
        // batch inside that scope.
        PrefsBatch batch;
        Preferences::SetString("b", "2");
        Preferences::Save();
        EXPECT_TRUE(batch.Commit());
        EXPECT_FALSE(Preferences::Store().lastCommitSynced()) << "a batch committing in the scope";
    }
    Preferences::SetString("c", "3");
    EXPECT_TRUE(Preferences::Save());
    // The scope has ended, so this commit is synced again. It is the third: one for each of a, b
    // and c.
    EXPECT_TRUE(Preferences::Store().lastCommitSynced());
    EXPECT_EQ(Commits(), 3u);
    EXPECT_EQ(OnDisk("a"), "1");
    EXPECT_EQ(OnDisk("b"), "2");
    EXPECT_EQ(OnDisk("c"), "3");
}

}  // namespace

namespace {

// Until the board takes input, only a file this run built skips the sync: it holds nothing a
// player could lose. An earlier run's file keeps every commit synced.
TEST(PrefsStartUpTest, OnlyAFileBuiltThisRunSkipsTheSyncAndOnlyUntilTheStartUpEnds) {
    struct Case {
        const char* name;
        bool earlierFile;
        bool commitsSynced;
    };
    for (const Case c : {Case{"fresh install", false, false}, Case{"relaunch", true, true}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.earlierFile) {
            // Makes and fills the file first. The next Open() then finds it there and reports it
            // as not created, although the process is the same.
            Preferences::Open(dir.path());
            Preferences::SetString("saved", "earlier");
            ASSERT_TRUE(Preferences::Save());
        }
        Preferences::Open(dir.path());
        EXPECT_EQ(Preferences::Store().createdThisRun(), !c.earlierFile);
        // Must follow Open(), since whether the sync may be skipped depends on how the open store
        // came by its file.
        Preferences::BeginStartUp();
        Preferences::SetString("a", "1");
        EXPECT_TRUE(Preferences::Save());
        // A fresh file gives an unsynced commit here, a relaunch a synced one. Past EndStartUp()
        // both are synced.
        EXPECT_EQ(Preferences::Store().lastCommitSynced(), c.commitsSynced);
        Preferences::EndStartUp();
        Preferences::SetString("b", "2");
        EXPECT_TRUE(Preferences::Save());
        EXPECT_TRUE(Preferences::Store().lastCommitSynced()) << "after the start-up";
        Preferences::Open(dir.path());
        EXPECT_EQ(Preferences::GetString("a"), "1");
        EXPECT_EQ(Preferences::GetString("b"), "2");
        // There is no fixture here to close the global store, so each round does it before its
        // folder goes out of scope.
        Preferences::Close();
    }
}

}  // namespace
