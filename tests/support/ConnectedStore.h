#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Store.h"
#include "store/IAPManager.h"
#include "support/TestWorld.h"

namespace test {

// The stand-in store with its orders in memory (or in `file`), and a purchase manager connected
// to it with every product fetched.
struct ConnectedStore {
    std::shared_ptr<platform::LocalStore> store;
    IAPManager* iap = nullptr;

    explicit ConnectedStore(TestWorld& world, const std::filesystem::path& file = {})
        : store(std::make_shared<platform::LocalStore>(file)) {
        platform::Store::Install(store);
        iap = world.Object("IAPManager")->AddComponent<IAPManager>();
        world.Frames(6);
    }

    // The product of the sheet on screen, empty without one.
    std::string SheetProduct() const { return store->Showing() ? store->Showing()->productId : ""; }
};

}  // namespace test
