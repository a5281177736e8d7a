#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "platform/GameServer.h"
#include "platform/Store.h"
#include "support/SqliteQuery.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

uintmax_t LogBytes(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file.string() + "-wal", ec);
    return ec ? 0 : size;
}

// The store's file holds orders only: none is made before the first, and that one lasts.
TEST(DeferredFilesTest, TheStoresFileIsMadeAtTheFirstOrder) {
    test::TestWorld world;
    const fs::path file = world.dataDir() / platform::LocalStore::kFileName;
    std::string transaction;
    {
        platform::LocalStore store(file);
        EXPECT_TRUE(store.Orders(platform::StoreOrder::State::Pending).empty());
        EXPECT_FALSE(fs::exists(file));
        transaction = store.RecordPendingOrder("180diamonds").transactionId;
        EXPECT_TRUE(fs::exists(file));
    }
    platform::LocalStore again(file);
    const auto pending = again.Orders(platform::StoreOrder::State::Pending);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].transactionId, transaction);
}

// The game gives the boards at every start; the file is made at the first answer with them, and
// a start giving the same boards again writes nothing.
TEST(DeferredFilesTest, TheGameServersFileIsMadeAtTheFirstAnswerAndUnchangedBoardsAreNotWritten) {
    test::TestWorld world;
    const fs::path file = world.dataDir() / platform::LocalGameServer::kFileName;
    const std::string device = "device-0123456789";
    {
        platform::LocalGameServer server(file);
        server.ConfigureBoard("daily", platform::BoardReset::Daily);
        EXPECT_FALSE(fs::exists(file)) << "configuration alone makes no file";
        EXPECT_TRUE(
            server.AuthenticateDevice(platform::LocalGameServer::kServerKey, device, true)->outcome().value);
        ASSERT_TRUE(fs::exists(file));
    }
    EXPECT_EQ(test::QueryOne(file, "SELECT reset FROM boards WHERE id = 'daily'"),
              std::to_string(static_cast<int>(platform::BoardReset::Daily)));
    EXPECT_EQ(test::QueryOne(file, "SELECT COUNT(*) FROM accounts"), "1");

    platform::LocalGameServer server(file);
    server.ConfigureBoard("daily", platform::BoardReset::Daily);
    EXPECT_EQ(LogBytes(file), 0u) << "the same board again";
    server.ConfigureBoard("daily", platform::BoardReset::Weekly);
    EXPECT_GT(LogBytes(file), 0u) << "a changed board";
}

// A fresh preferences file skips the sync while the game starts, but a paid order found then
// is granted with a synced save: the store confirms it on the disk next.
TEST(DeferredFilesTest, APaidOrderDeliveredWhileTheGameStartsIsGrantedWithASyncedSave) {
    test::TestWorld world;
    const fs::path file = world.dataDir() / platform::LocalStore::kFileName;
    platform::LocalStore(file).RecordPendingOrder("180diamonds");
    engine::Preferences::Open(world.dataDir() / "fresh");
    engine::Preferences::BeginStartUp();
    engine::Preferences::SetString("started", "1");
    ASSERT_TRUE(engine::Preferences::Save());
    ASSERT_FALSE(engine::Preferences::Store().lastCommitSynced());

    platform::LocalStore store(file);
    std::vector<bool> grantSynced;
    platform::Store::Listener listener;
    listener.pending = [&grantSynced](const platform::StoreOrder&) {
        engine::Preferences::SetString("diamonds", "180");
        engine::Preferences::Save();
        grantSynced.push_back(engine::Preferences::Store().lastCommitSynced());
    };
    store.SetListener(listener);
    store.FetchPurchases();
    store.Update(0);
    EXPECT_EQ(grantSynced, std::vector<bool>{true});
    engine::Preferences::Close();
}

}  // namespace
