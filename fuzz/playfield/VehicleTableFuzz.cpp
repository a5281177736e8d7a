// The vehicle table served in place of the shipped one, through its loader and the rows' users.
#include <cstddef>
#include <cstdint>

#include "engine/core/Runtime.h"
#include "support/FuzzWorld.h"
#include "support/VehicleTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get().BeginInput();
    fuzz::FuzzWorld::Get().ServeResource("Jsons/REPO_cars", fuzz::Text(data, size));
    engine::Runtime runtime;
    fuzz::LoadVehicleTables();
    return 0;
}
