// The parking-lot table read by the playfield's builder, in the game: the lots are built from
// its rows, a returning player's board is placed on the level's lot and a few seconds are played.
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "support/FuzzWorld.h"

namespace {

void SeedBoard() {
    engine::Runtime runtime;
    engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::currentLevelIndex), 2);
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::CarsInTheParkingLot), R"({"1":1,"2":1,"5":2})");
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), R"({"5":true})");
    engine::Preferences::Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& world = fuzz::FuzzWorld::Get();
    world.BeginInput();
    SeedBoard();
    world.Restart();
    world.ServeResource("Jsons/REPO_parkingLots", fuzz::Text(data, size));
    fuzz::PlayGame(7);
    return 0;
}
