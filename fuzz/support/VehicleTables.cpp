/*
 * Loads the car tables through a real CarRepository component and feeds the rows to their users,
 * discarding the computed prices.
 */
#include "support/VehicleTables.h"

#include "app/scenes/GameSprites.h"
#include "engine/core/GameObject.h"
#include "playfield/CarRepository.h"
#include "session/ShopManager.h"

namespace fuzz {

void LoadVehicleTables() {
    engine::GameObject::Instantiate([](engine::GameObject& object) {
        auto* repository = object.AddComponent<CarRepository>();
        repository->carAssetsUrl = "Jsons/REPO_cars";
        repository->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    });
    // The component must exist by now, since this call goes through its static instance.
    CarRepository::ins->LoadCarLatestCosts();
    for (const STRUCT_car& car : CarRepository::cars)
        (void)ShopManager::CalculateCarPrice(car.initialCost, car.beingBoughtQuantity);
    GameSprites::RegisterAll();
}

}  // namespace fuzz
