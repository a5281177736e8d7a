#pragma once

namespace fuzz {

// The vehicle tables as their loader reads them (the object mapping, then the bare-array reader),
// then what the rows feed: the saved purchase states, every row's price and the vehicle pictures
// of the interface. Needs a runtime.
void LoadVehicleTables();

}  // namespace fuzz
